// Ease curves at sample points, and the ends every curve must hit.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/action/Ease.h"

namespace ease = engine::ease;

namespace {

// One curve with its expected values. The entries of `at` pair by index with kT, so the two arrays
// must keep the same length and order.
struct Curve {
    std::string name;
    std::function<float(float)> f;
    // values at t = 0.1, 0.25, 0.5, 0.75, 0.9
    float at[5];
};

const float kT[5] = {0.1f, 0.25f, 0.5f, 0.75f, 0.9f};

// The values can be worked out by hand. For easeOut 0.8 at t = 0.1, 0.1^(1/0.8) = 0.056234; for
// elasticOut 0.8 at the same t, 1 + 2^-1 * sin(-pi/4) = 0.646447. Values below 0 or above 1 are
// intended for the back and elastic curves.
const Curve kCurves[] = {
    {"elasticOut 0.8", [](float t) { return ease::elasticOut(t, 0.8f); },
     {0.646447f, 1.067650f, 1.022097f, 0.994896f, 0.998619f}},
    {"elasticOut 0.64", [](float t) { return ease::elasticOut(t, 0.64f); },
     {0.722215f, 1.136650f, 0.993903f, 0.997396f, 1.001624f}},
    {"elasticInOut 0.3", [](float t) { return ease::elasticInOut(t, 0.3f); },
     {-0.000977f, -0.007813f, 0.5f, 1.007812f, 1.000977f}},
    {"backIn", ease::backIn, {-0.014314f, -0.064137f, -0.087698f, 0.182590f, 0.591172f}},
    {"backOut", ease::backOut, {0.408828f, 0.817410f, 1.087697f, 1.064137f, 1.014314f}},
    {"sineIn", ease::sineIn, {0.012312f, 0.076120f, 0.292893f, 0.617317f, 0.843566f}},
    {"easeIn 2", [](float t) { return ease::easeIn(t, 2); }, {0.01f, 0.0625f, 0.25f, 0.5625f, 0.81f}},
    {"easeOut 0.8", [](float t) { return ease::easeOut(t, 0.8f); },
     {0.056234f, 0.176777f, 0.420448f, 0.697954f, 0.876603f}},
    {"easeInOut 0.64", [](float t) { return ease::easeInOut(t, 0.64f); },
     {0.178496f, 0.320856f, 0.5f, 0.679144f, 0.821504f}},
};

TEST(Ease, SamplePoints) {
    for (const Curve& c : kCurves) {
        // The table is rounded to six decimals, so the tolerance of 1e-5 leaves room for that and
        // for float error.
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(c.f(kT[i]), c.at[i], 1e-5) << c.name << " at " << kT[i];
    }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // std::function lets plain functions stand beside lambdas that fix the extra exponent or
    // period, so one loop can check them all.
    std::pair<const char*, std::function<float(float)>> all[] = {
        {"linear", ease::linear},
        {"easeIn", [](float t) { return ease::easeIn(t, 3); }},
        {"easeOut", [](float t) { return ease::easeOut(t, 3); }},
        {"easeInOut", [](float t) { return ease::easeInOut(t, 3); }},
        {"sineIn", ease::sineIn},
        {"sineOut", ease::sineOut},
        {"sineInOut", ease::sineInOut},
        {"exponentialIn", ease::exponentialIn},
        {"exponentialOut", ease::exponentialOut},
        {"backIn", ease::backIn},
        {"backOut", ease::backOut},
        {"backInOut", ease::backInOut},
        {"elasticIn", [](float t) { return ease::elasticIn(t, 0.3f); }},
        {"elasticOut", [](float t) { return ease::elasticOut(t, 0.3f); }},
        {"elasticInOut", [](float t) { return ease::elasticInOut(t, 0.45f); }},
        {"bounceIn", ease::bounceIn},
        {"bounceOut", ease::bounceOut},
    };
    for (auto& [name, f] : all) {
        // The tolerance is tight enough to need exact ends. A bare 2^(10(t-1)), for example, gives
        // 1/1024, about 0.00098, at t = 0 and would fail.
        EXPECT_NEAR(f(0), 0, 1e-6) << name;
        EXPECT_NEAR(f(1), 1, 1e-6) << name;
    }
}

TEST(Ease, ElasticOutOvershootsAndSettles) {
    // The bounce of a dropped reel symbol: above 1 early, within a hair of 1 late.
    EXPECT_GT(ease::elasticOut(0.25f, 0.8f), 1.05f);
    // By t = 0.98 the decay factor 2^(-10t) is about 0.0011, so whatever the phase of the
    // oscillation, the curve lies well inside 0.01 of its end.
    EXPECT_NEAR(ease::elasticOut(0.98f, 0.8f), 1.0f, 0.01f);
}

}  // namespace
