/*
 * Computes easing curves from t alone, with no shared state. The in-out curves squeeze an in half
 * and an out half together, and several curves fix their end values by hand where the formula
 * would miss them.
 */
#include "engine/action/Ease.h"

#include <cmath>

namespace engine::ease {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
}  // namespace

float linear(float t) { return t; }

float easeIn(float t, float rate) { return std::pow(t, rate); }
// The rate is divided by here, so it must not be 0. Rate 2 at t = 0.5 gives about 0.71.
float easeOut(float t, float rate) { return std::pow(t, 1.0f / rate); }
// Both halves meet at 0.5. With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float easeInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

float sineIn(float t) { return 1.0f - std::cos(t * kPi / 2); }
float sineOut(float t) { return std::sin(t * kPi / 2); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.0f); }

// The formula alone gives 2^-10, about 0.001, at 0, so that end is set by hand.
float exponentialIn(float t) { return t == 0 ? 0 : std::pow(2.0f, 10.0f * (t - 1.0f)); }
float exponentialOut(float t) { return t == 1 ? 1 : 1.0f - std::pow(2.0f, -10.0f * t); }

float backIn(float t) { return t * t * ((kBack + 1) * t - kBack); }
float backOut(float t) {
    t -= 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}
float backInOut(float t) {
    // The larger factor makes up for the halved height, so the overshoot stays near 10 percent.
    const float s = kBack * 1.525f;
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s)) + 1;
}

float elasticIn(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // A quarter period of shift puts the sine at its peak at t = 1, where the curve must reach 1.
    float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2 * kPi / period);
}

float elasticOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    float s = period / 4;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

float elasticInOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // Avoids dividing by a zero period.
    if (period <= 0) period = 0.3f * 1.5f;
    float s = period / 4;
    t = t * 2 - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2 * kPi / period);
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2 * kPi / period) * 0.5f + 1;
}

// Four parabolas, each with t moved to the middle of its arc. The first hits 1 at t = 1 / 2.75,
// and the later ones dip to 0.75, 0.9375 and 0.984375.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceIn(float t) { return 1 - bounceOut(1 - t); }

}  // namespace engine::ease
