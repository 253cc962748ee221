#pragma once
// CRC-32 (the IEEE polynomial of zlib and PNG), for the PNG writer and the save file.
#include <cstddef>
#include <cstdint>

namespace engine::files {

// Continues crc over n bytes; start with 0.
uint32_t crc32(const void* data, size_t n, uint32_t crc = 0);

}  // namespace engine::files
