#include "engine/sdl/SdlRunner.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(Runner, WindowFitsTheDisplayAtTheDesignAspect) {
    int w = 0, h = 0;
    engine::sdl::defaultWindowSize(1280, 1024, &w, &h);
    EXPECT_EQ(h, 870);
    EXPECT_EQ(w, 653);
    // A short wide display: the height decides. A narrow tall one: the width caps it.
    engine::sdl::defaultWindowSize(1920, 1040, &w, &h);
    EXPECT_EQ(h, 884);
    engine::sdl::defaultWindowSize(600, 2000, &w, &h);
    EXPECT_LE(w, 570);
    EXPECT_NEAR(static_cast<double>(w) / h, 0.75, 0.01);
}

TEST(Runner, VibrationShakeStaysSmallAndDiesOut) {
    float biggest = 0;
    for (int i = 0; i < 400; ++i) {
        engine::Vec2 o = engine::sdl::shakeOffset(i / 1000.0, 0.4);
        biggest = std::max(biggest, o.length());
        EXPECT_LE(o.length(), 6.01f);
    }
    EXPECT_GT(biggest, 2.0f);  // it is felt
    const float late = engine::sdl::shakeOffset(0.39, 0.4).length();
    EXPECT_LT(late, 0.05f);  // and decays to nothing
    for (double t : {-0.1, 0.4, 1.0}) EXPECT_EQ(engine::sdl::shakeOffset(t, 0.4), (engine::Vec2{0, 0}));
    EXPECT_EQ(engine::sdl::shakeOffset(0.1, 0), (engine::Vec2{0, 0}));
}
