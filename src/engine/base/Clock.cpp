/*
 * Answers time queries from the system clocks or, in manual mode, from numbers that move only
 * through advance() and setUnixTime(). The launch time is kept once for each mode, so switching
 * modes does not mix the two scales.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {
struct ManualClock {
    bool on = false;
    double monotonic = 0;
    int64_t unixBase = 1767225600;  // 2026-01-01 00:00 UTC
    double advanced = 0;
};
// A local static, so it is ready even when another static's initializer asks for the time.
ManualClock& manual() {
    static ManualClock m;
    return m;
}
double steadyNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
// Taken while the program is loaded, before main: what a runner knows no better than.
double g_launch = steadyNow();
// The launch on the manual clock while that runs (its time starts with the first scene).
double g_manualLaunch = 0;
}  // namespace

double Clock::monotonicSeconds() {
    if (manual().on) return manual().monotonic;
    return steadyNow();
}

double Clock::secondsSinceLaunch() {
    const double since = manual().on ? manual().monotonic - g_manualLaunch : steadyNow() - g_launch;
    return since > 0 ? since : 0;
}

void Clock::setLaunchTime(double monotonic) { (manual().on ? g_manualLaunch : g_launch) = monotonic; }

int64_t Clock::unixTime() {
    // The sum is truncated, not each step: four advances of 0.25 s move the wall clock by 1 s.
    if (manual().on) return manual().unixBase + static_cast<int64_t>(manual().advanced);
    return static_cast<int64_t>(std::time(nullptr));
}

CalendarDate Clock::localDate(int64_t t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    CalendarDate d;
    // tm counts years from 1900 and months from 0, so 126 and 0 mean January 2026.
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.weekday = tm.tm_wday;
    return d;
}

void Clock::setManual(bool on) {
    // advance() also works before the switch, so launch is where the manual clock stands, not 0.
    // Switching on twice keeps the first launch.
    if (on && !manual().on) g_manualLaunch = manual().monotonic;
    manual().on = on;
    if (!on) {
        manual().monotonic = 0;
        manual().advanced = 0;
    }
}
bool Clock::isManual() { return manual().on; }
void Clock::advance(double s) {
    // Ignoring negative steps keeps the monotonic clock from going back.
    if (s <= 0) return;
    manual().monotonic += s;
    manual().advanced += s;
}
void Clock::setUnixTime(int64_t t) {
    manual().unixBase = t;
    manual().advanced = 0;
}

}  // namespace engine
