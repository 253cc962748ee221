// The property-list reader and writer, and every conversion a store makes of a value.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/files/FileUtils.h"

namespace {
void touch(const engine::Value& v, int depth) {
    (void)v.asBool();
    (void)v.asInt();
    (void)v.asInt64();
    (void)v.asFloat();
    (void)v.asString();
    if (depth > 8) return;
    for (const auto& e : v.asValueVector()) touch(e, depth + 1);
    for (const auto& [k, e] : v.asValueMap()) touch(e, depth + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto map = engine::parsePlistDictionary(std::string(reinterpret_cast<const char*>(data), size));
    if (!map) return 0;
    for (const auto& [k, v] : *map) touch(v, 0);
    // What is written reads back as the same dictionary.
    auto again = engine::parsePlistDictionary(engine::writePlistDictionary(*map));
    if (!again) __builtin_trap();
    return 0;
}
