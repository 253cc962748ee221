/*
 * Scans the directory for the highest number in use, so gaps left by deleted shots are not
 * refilled. The caller's counter also takes part and moves on with each name given.
 */
#include "engine/host/Screenshots.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace engine::host {

namespace {

// N of "screenshot-N.png" (digits only); false for other names and numbers past 64 bits,
// which this numbering never writes.
bool shotNumber(const std::string& name, int64_t* n) {
    static const std::string head = "screenshot-", tail = ".png";
    // The <= demands at least one digit: "screenshot-.png" is exactly 11 + 4 characters and fails
    // here.
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtoll leaves errno alone on success, so a stale ERANGE would reject a good number.
    errno = 0;
    const long long v = std::strtoll(digits.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    *n = v;
    return true;
}

}  // namespace

std::string nextScreenshotPath(const std::string& dir, int64_t* last) {
    int64_t highest = last ? *last : 0;
    std::error_code ec;
    // With ec, a directory that cannot be opened yields no entries instead of throwing; numbering
    // then follows last alone.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        int64_t n = 0;
        if (shotNumber(entry.path().filename().string(), &n)) highest = std::max(highest, n);
    }
    if (highest == std::numeric_limits<int64_t>::max()) return {};
    const int64_t next = highest + 1;
    if (last) *last = next;
    char file[48];
    std::snprintf(file, sizeof file, "screenshot-%04" PRId64 ".png", next);
    std::string d = dir;
    if (!d.empty() && d.back() != '/') d += '/';
    return d + file;
}

}  // namespace engine::host
