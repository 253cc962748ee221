#pragma once
// Shared by the fuzz targets: a scratch directory of the process's own, and quiet logs.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/Log.h"

namespace fuzzsupport {

// Log lines by the thousand a second would drown the fuzzer's own output.
inline const bool kQuiet = (engine::setLogEcho(false), true);

inline const std::string& scratchDir() {
    static const std::string dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/palmora-fuzz-XXXXXX";
        const char* made = ::mkdtemp(tmpl.data());
        return std::string(made ? made : "/tmp") + "/";
    }();
    return dir;
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                    static_cast<std::streamsize>(size));
}

}  // namespace fuzzsupport
