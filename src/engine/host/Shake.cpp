/*
 * Builds the offset from a sine and a cosine of different frequencies under one fading amplitude.
 */
#include "engine/host/Shake.h"

#include <cmath>

namespace engine::host {

namespace {
constexpr double kPi = 3.141592653589793;
}  // namespace

Vec2 shakeOffset(double t, double length) {
    constexpr double kPoints = 6;  // amplitude at the start: felt, not disorienting
    if (length <= 0 || t < 0 || t >= length) return {0, 0};
    const double k = 1.0 - t / length;
    // Halfway through, k is 0.5 and amp is 6 * 0.25 = 1.5.
    const double amp = kPoints * k * k;
    return {static_cast<float>(amp * std::sin(t * 2 * kPi * 21)),
            static_cast<float>(amp * 0.6 * std::cos(t * 2 * kPi * 27))};
}

}  // namespace engine::host
