/*
 * Draws the lamp pattern by mode weights and tests 16 random bits for the butterfly lamps.
 */
#include "machine/Flash.h"

#include "platform/Random.h"

namespace machine {

int Flash::getPattern(int mode) {
    const auto w = weights(mode);
    return PerDrawing::choose(w);
}

bool Flash::ChoLampFlash(int mode) {
    if (mode != kButterflyMode) return false;
    return (platform::random32() & 0xFFFFu) <= kButterflyMax;
}

}  // namespace machine
