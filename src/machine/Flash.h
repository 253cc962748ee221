#pragma once
// The lamp announcement of a won bonus: which of the six hibiscus patterns flashes, and
// whether the butterfly lamps light as well.
#include <array>
#include <cstdint>

#include "machine/Mode.h"
#include "machine/PerDrawing.h"

namespace machine {

inline constexpr int kFlashPatterns = 6;

// Weights of the patterns per mode. Columns: 0 alternating, 1 blink rhythm, 2 right lamp
// alone, 3 left lamp alone, 4 without petals, 5 rainbow.
inline constexpr float kFlashWeights[kModeCount][kFlashPatterns] = {
    //  0      1     2     3     4    5
    {97.7f, 2.3f, 0.0f, 0.0f, 0.0f, 0.0f},  // mode 0
    {98.4f, 1.6f, 0.0f, 0.0f, 0.0f, 0.0f},  // mode 1
    {97.7f, 2.3f, 0.0f, 0.0f, 0.0f, 0.0f},  // mode 2
    {90.5f, 9.5f, 0.0f, 0.0f, 0.0f, 0.0f},  // mode 3
    {90.3f, 6.7f, 0.0f, 0.0f, 3.0f, 0.0f},  // mode 4
    {93.0f, 1.7f, 2.3f, 0.0f, 3.0f, 0.0f},  // mode 5
    {87.6f, 2.4f, 2.5f, 1.5f, 3.0f, 3.0f},  // mode 6
    {88.1f, 3.0f, 2.7f, 1.6f, 3.0f, 1.6f},  // mode 7
};

class Flash {
public:
    // The butterfly lamps light only in mode 7 ("蝶わくわく"), for low 16 bits up to this.
    static constexpr int kButterflyMode = 7;
    static constexpr uint32_t kButterflyMax = 3210;  // 3211 values of 65536

    // The whole-number weights of a mode's row. A mode outside 0..7 (a damaged save) uses
    // the row of the start mode.
    static constexpr std::array<uint32_t, kFlashPatterns> weights(int mode) {
        std::array<uint32_t, kFlashPatterns> w{};
        for (int i = 0; i < kFlashPatterns; ++i) w[i] = PerDrawing::threshold(kFlashWeights[modeRow(mode)][i]);
        return w;
    }

    // Pattern 0..5 for the mode: one random number modulo the row's sum.
    static int getPattern(int mode);
    // True when the butterfly lamps light; draws a random number only in mode 7.
    static bool ChoLampFlash(int mode);
};

}  // namespace machine
