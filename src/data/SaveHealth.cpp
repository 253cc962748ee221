/*
 * Keeps one shared record of save results, updated by the report functions and read through
 * saveHealth().
 */
#include "data/SaveHealth.h"

#include <algorithm>

namespace datastore {

namespace {
SaveHealth& health() {
    static SaveHealth h;
    return h;
}
}  // namespace

const SaveHealth& saveHealth() { return health(); }

void reportSave(bool ok) {
    SaveHealth& h = health();
    h.failing = !ok;
    if (ok) ++h.successes;
    else ++h.failures;
}

void reportUnreadable(const std::string& fileName) {
    auto& u = health().unreadable;
    if (std::find(u.begin(), u.end(), fileName) == u.end()) u.push_back(fileName);
}

void resetSaveHealthForTesting() {
    // Taken before the record is replaced, which sets session back to 0; session 4 is thus
    // followed by 5.
    const int session = health().session;
    health() = SaveHealth{};
    health().session = session + 1;
}

}  // namespace datastore
