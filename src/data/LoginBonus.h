#pragma once
// The daily login bonus: once per local calendar day the first title screen grants
// auto-turbo games. The grant and the day are booked (and saved) before anything is shown,
// so leaving the app while the announcement is open neither loses it nor grants it twice.
#include <cstdint>

class LoginBonus {
public:
    static constexpr int kAutoTurboGrant = 500;

    // Is today's local date later than the local date of `last` (seconds since the epoch)?
    // Dates only: the bonus falls due at local midnight; a clock set back before the stored
    // day gives nothing until the date has passed it again.
    static bool isOneDayCourse(long last);
    static bool isOneDayCourse(int64_t last, int64_t now);

    // When due: RootData::addAutoTurbo(500) and HistoryData::saveLoginDay() (both save, as
    // one save point). True when the bonus was granted, so the caller shows the login view;
    // when that save point fails the grant is taken back and it stays due.
    static bool grantIfDue();
};
