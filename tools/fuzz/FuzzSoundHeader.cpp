// The WAV and Ogg header readers. The input is the file's head; its tail for the Ogg
// reader is the input's last bytes; the claimed file size comes from the first 8 bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "engine/audio/SoundHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint64_t claimed = size;
    if (size >= 8 && (data[0] & 0x80)) std::memcpy(&claimed, data, 8);
    engine::sound::wavDuration(data, size, claimed);
    engine::sound::wavDuration(data, size, size);
    const size_t tail = size > 65536 ? 65536 : size;
    engine::sound::oggDuration(data, size, data + size - tail, tail);
    return 0;
}
