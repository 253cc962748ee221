// The sprite-atlas reader: a property list of frames in any of the four formats.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto dict = engine::parsePlistDictionary(std::string(reinterpret_cast<const char*>(data), size));
    if (!dict) return 0;
    auto* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithDictionary(*dict, nullptr, "fuzz.plist");
    cache->removeSpriteFrames();
    return 0;
}
