#pragma once
// The game's clock and calendar: the engine's clock, so scripted runs and tests that set
// the time by hand move the daily login as well.
#include <cstdint>

#include "engine/base/Clock.h"

namespace platform {

// Now, in seconds since 1970-01-01 UTC.
inline int64_t nowSeconds() { return engine::Clock::unixTime(); }

// The local calendar date of a moment (seconds since the epoch).
inline engine::CalendarDate localDate(int64_t unixTime) { return engine::Clock::localDate(unixTime); }
inline engine::CalendarDate today() { return localDate(nowSeconds()); }

}  // namespace platform
