#pragma once
// The flash sound of a won bonus. One draw picks the sound and the mission it clears.
// The machine code has no audio: the game installs a sound sink at start-up, and without
// one (the simulator, most tests) the mission is still cleared and nothing is heard.
#include <cstdint>
#include <functional>
#include <string_view>

namespace machine {

class FlashSE {
public:
    struct Choice {
        std::string_view sound;  // empty: no sound
        int mission;
    };
    static constexpr uint32_t kDraws = 50;

    // The flash sound table: 0..3 the four rare sounds, 4 silence, 5..49 the usual sound.
    static constexpr Choice choose(uint32_t r) {
        switch (r % kDraws) {
            case 0: return {"SE_FLASH_001", 86};
            case 1: return {"SE_FLASH_002", 87};
            case 2: return {"SE_FLASH_003", 88};
            case 3: return {"SE_FLASH_004", 89};
            case 4: return {{}, 90};
            default: return {"SE_FLASH_DEF", 85};
        }
    }

    // Plays an effect by audio key at the given volume (0..1).
    using SoundSink = std::function<void(std::string_view key, float volume)>;
    static void setSoundSink(SoundSink sink);

    // Draws the sound, clears its mission and plays it at the effect step volume.
    static void PlaySE();
};

}  // namespace machine
