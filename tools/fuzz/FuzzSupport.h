#pragma once
// Shared by the fuzz targets: a scratch directory of the process's own, and quiet logs.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"

namespace fuzzsupport {

// Log lines by the thousand a second would drown the fuzzer's own output.
inline const bool kQuiet = (engine::setLogEcho(false), true);

// Removed when the process exits (kept alive past static destruction for that).
inline const std::string& scratchDir() {
    static const std::string* dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/palmora-fuzz-XXXXXX";
        if (!::mkdtemp(tmpl.data())) std::abort();
        auto* d = new std::string(tmpl + "/");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDir(), ec);
        });
        return d;
    }();
    return *dir;
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                    static_cast<std::streamsize>(size));
}

}  // namespace fuzzsupport
