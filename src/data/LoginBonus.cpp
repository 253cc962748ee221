/*
 * Compares local dates to see whether the bonus is due, then books the grant and the day together.
 */
#include "data/LoginBonus.h"

#include <tuple>

#include "data/HistoryData.h"
#include "data/RootData.h"
#include "platform/Clock.h"

bool LoginBonus::isOneDayCourse(long last) { return isOneDayCourse(static_cast<int64_t>(last), platform::nowSeconds()); }

bool LoginBonus::isOneDayCourse(int64_t last, int64_t now) {
    const engine::CalendarDate today = platform::localDate(now);
    const engine::CalendarDate before = platform::localDate(last);
    // The year is compared first, so 1 January beats the 31 December before it although its month
    // and day are smaller.
    return std::tie(today.year, today.month, today.day) > std::tie(before.year, before.month, before.day);
}

bool LoginBonus::grantIfDue() {
    HistoryData* history = HistoryData::getIns();
    if (!isOneDayCourse(static_cast<long>(history->getLoginDay()))) return false;
    datastore::SavePoint set;
    RootData::getIns()->addAutoTurbo(kAutoTurboGrant);
    // Moving LoginDay to now makes a second call on the same day return false.
    history->saveLoginDay();
    return true;
}
