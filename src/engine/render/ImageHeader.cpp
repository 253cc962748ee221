/*
 * Takes a PNG's width and height from the first 24 bytes of its file. Both path functions read
 * through readHeader and parse with pngSize, but differ on a short or non-PNG file:
 * readPngFileSize returns false, imageFitsLimit true. Only the set of refused paths outlives a
 * call, under a mutex.
 */
#include "engine/render/ImageHeader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>

#include "engine/Log.h"

namespace engine {

bool pngSize(const unsigned char* b, size_t n, int& w, int& h) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The length test comes first, so neither memcmp reads past the buffer.
    if (n < kPngHeaderBytes || std::memcmp(b, sig, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    auto be = [](const unsigned char* p) {
        // Widened before shifting, since a top byte of 0x80 or more would overflow int. Bytes 00
        // 00 0E 12 give 3602.
        return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
               (static_cast<uint32_t>(p[2]) << 8) | p[3];
    };
    const uint32_t bw = be(b + 16), bh = be(b + 20);
    // Larger values would not fit the int results; w and h stay untouched on failure.
    if (bw == 0 || bh == 0 || bw > 0x7FFFFFFFu || bh > 0x7FFFFFFFu) return false;
    w = static_cast<int>(bw);
    h = static_cast<int>(bh);
    return true;
}

namespace {

// The first bytes of a plain file; false for anything else or a shorter file.
bool readHeader(const std::string& path, unsigned char* b, size_t n) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    size_t got = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        while (got < n) {
            const ssize_t r = ::read(fd, b + got, n - got);
            if (r < 0 && errno == EINTR) continue;
            // End of file or an error leaves got short, so the result is false.
            if (r <= 0) break;
            got += static_cast<size_t>(r);
        }
    }
    ::close(fd);
    return got == n;
}

}  // namespace

bool readPngFileSize(const std::string& path, int& w, int& h) {
    unsigned char b[kPngHeaderBytes];
    return readHeader(path, b, sizeof b) && pngSize(b, sizeof b, w, h);
}

bool imageFitsLimit(const std::string& path) {
    unsigned char b[kPngHeaderBytes];
    int w = 0, h = 0;
    // Four signature bytes suffice here, so a PNG damaged further on is refused below.
    if (!readHeader(path, b, sizeof b) || std::memcmp(b, "\x89PNG", 4) != 0) return true;
    const bool sane = pngSize(b, sizeof b, w, h);
    if (sane && w <= kMaxImageSide && h <= kMaxImageSide) return true;
    static std::mutex m;
    static std::set<std::string> told;  // each refused file is named once
    std::lock_guard<std::mutex> lock(m);
    if (!told.insert(path).second) return false;
    if (!sane)
        log("image '%s' has a damaged header: not loaded", path.c_str());
    else
        log("image '%s' claims %d x %d pixels, more than any image of the game (%d a side): not loaded",
            path.c_str(), w, h, kMaxImageSide);
    return false;
}

}  // namespace engine
