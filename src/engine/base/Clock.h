#pragma once
// Time sources. The monotonic clock measures durations (gestures, frame pacing); the wall
// clock gives the date (the daily login). Both can be driven by hand for tests and
// scripted runs.
#include <cstdint>

namespace engine {

struct CalendarDate {
    int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;                       // 0 Sunday
};

class Clock {
public:
    // Seconds since an arbitrary start, never going back.
    static double monotonicSeconds();
    // Seconds since the program was launched: from the moment the runner names with
    // setLaunchTime (a monotonicSeconds value), by default from when this library was
    // loaded. In manual mode from when it was switched on (scripted time starts with the
    // first scene), or from what setLaunchTime named on the manual clock.
    static double secondsSinceLaunch();
    static void setLaunchTime(double monotonic);
    // Seconds since 1970-01-01 UTC.
    static int64_t unixTime();
    // The local calendar date of a unix time.
    static CalendarDate localDate(int64_t unixTime);

    // Manual mode: monotonicSeconds only moves with advance(); the wall clock is fixed at
    // setUnixTime() plus the time advanced.
    static void setManual(bool manual);
    static bool isManual();
    static void advance(double seconds);
    static void setUnixTime(int64_t t);
};

}  // namespace engine
