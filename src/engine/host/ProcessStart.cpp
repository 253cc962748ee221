#include "engine/host/ProcessStart.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/Clock.h"

namespace engine::host {

bool processStartMonotonic(double* seconds) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // /proc/self/stat's 22nd field: the start in clock ticks since boot. Its name (field 2)
    // is in parentheses and may hold spaces, so the count starts after the last ')'.
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return false;
    char buf[1024];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    const char* p = std::strrchr(buf, ')');
    if (!p) return false;
    unsigned long long ticks = 0;
    // fields 3..21 skipped, then 22
    if (std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &ticks) != 1)
        return false;
    const long hz = sysconf(_SC_CLK_TCK);
    timespec boot{};
    if (hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return false;
    const double age = static_cast<double>(boot.tv_sec) + boot.tv_nsec * 1e-9 - static_cast<double>(ticks) / hz;
    // A process seconds old at most, or the clocks disagree (a container's boot time).
    if (age < 0 || age > 60) return false;
    *seconds = Clock::monotonicSeconds() - age;
    return true;
#else
    (void)seconds;
    return false;
#endif
}

}  // namespace engine::host
