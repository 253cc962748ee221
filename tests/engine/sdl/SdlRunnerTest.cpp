#include "engine/sdl/SdlRunner.h"

#include <gtest/gtest.h>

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
