// The PNG size reader the headless backend loads textures with.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/render/ImageHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int w = 0, h = 0;
    if (engine::pngSize(data, size, w, h) && (w <= 0 || h <= 0)) __builtin_trap();
    return 0;
}
