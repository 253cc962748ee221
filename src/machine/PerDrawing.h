#pragma once
// The percent test and the weighted choice that every lottery of the machine shares.
// A percent x becomes the whole number x * 655.36 (x single precision, the product in
// double, rounded half away from zero) and is held against the low 16 bits of a random
// number. The conversion is constexpr so the fixed tables are turned into whole numbers
// at compile time by the very same rule the runtime calls use.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Random.h"

namespace machine {

class PerDrawing {
public:
    // Whole-number threshold of a percent (also the whole-number form of a weight).
    static constexpr uint32_t threshold(float percent) {
        double t = static_cast<double>(percent) * 655.36;
        if (t <= 0.0) return 0;  // no lottery takes negative chances
        auto whole = static_cast<uint64_t>(t);
        if (t - static_cast<double>(whole) >= 0.5) ++whole;
        return static_cast<uint32_t>(whole);
    }

    // Passes for threshold(x) of the 65536 low-16-bit values: 0 never, 100 always.
    static bool Rateof(float percent) { return passes(threshold(percent)); }
    static bool passes(uint32_t t) {
        const uint32_t v = platform::random32() & 0xFFFFu;
        return v < t;  // never for t == 0
    }

    // One random number modulo the sum of the whole-number weights; the first index whose
    // interval holds it. A weight of 0 is never chosen; all zero (or nothing matching) gives 0.
    static int choose(std::span<const uint32_t> weights, uint32_t sum) {
        if (sum == 0) return 0;
        const uint32_t v = platform::random32() % sum;
        uint32_t upper = 0;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            upper += weights[i];
            if (v < upper) return static_cast<int>(i);
        }
        return 0;
    }
    static int choose(std::span<const uint32_t> weights) {
        uint32_t sum = 0;
        for (uint32_t w : weights) sum += w;
        return choose(weights, sum);
    }
};

}  // namespace machine
