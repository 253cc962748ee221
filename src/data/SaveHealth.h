#pragma once
// How saving goes this session, for the notice that tells the player and for tools that
// must fail when their saves did. Fed by the store files and by every save point.
#include <string>
#include <vector>

namespace datastore {

struct SaveHealth {
    bool failing = false;   // the last save attempt failed
    int failures = 0;       // failed save attempts this session
    int successes = 0;      // saves that reached the disk
    // Save files that are there but could not be read; they are left as they are and
    // their stores are not saved over them this session.
    std::vector<std::string> unreadable;
    int session = 0;  // a new number after each reset, for whoever keeps state beside this
};

const SaveHealth& saveHealth();
void reportSave(bool ok);
void reportUnreadable(const std::string& fileName);
void resetSaveHealthForTesting();

}  // namespace datastore
