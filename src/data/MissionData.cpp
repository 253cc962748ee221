/*
 * Keeps the cleared missions as bit flags, saved as one boolean per mission, beside a catalogue
 * read from the resources. Clearing a mission adds its STAR figure to RootData, queues the mission
 * for announcement and sets its flag. Save writes the flags but not the queue. Mission numbers
 * start at 1, flag indexes and file keys at 0.
 */
#include "data/MissionData.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "data/RootData.h"
#include "engine/Log.h"
#include "engine/files/FileUtils.h"

namespace {
constexpr const char* kProbeKey = "000";
constexpr const char* kStar = "STAR";

// The padding is part of the key: 7 must become "M007" to be found.
std::string catalogueKey(int n) {  // "M001" .. "M100"
    char buf[16];
    std::snprintf(buf, sizeof buf, "M%03d", n);
    return buf;
}
}  // namespace

MissionData* MissionData::createIns() {
    if (!s_instance) {
        s_instance = new MissionData();
        s_instance->init();
    }
    return s_instance;
}

void MissionData::destroyInstanceForTesting() {
    delete s_instance;
    s_instance = nullptr;
}

bool MissionData::init() {
    loadCatalogue();
    if (!canOpenPlist()) CreateNewData();
    Load();
    return true;
}

void MissionData::loadCatalogue() {
    auto* fu = engine::FileUtils::getInstance();
    const std::string full = fu->fullPathForFilename(kCatalogueFile);
    if (full.empty()) {
        engine::logMissing("missing mission catalogue '%s' (is the resources dir on the search path?)",
                           kCatalogueFile);
        catalogue_.clear();
        return;
    }
    // Read at the found path as it is: resolving it again fails for a relative resource root.
    auto text = fu->readFile(full);
    auto map = text ? engine::parsePlistDictionary(*text) : std::nullopt;
    if (!map) {
        engine::log("mission catalogue '%s' is not a readable property list", full.c_str());
        catalogue_.clear();
        return;
    }
    catalogue_ = std::move(*map);
}

bool MissionData::canOpenPlist() { return file_.probe(kProbeKey); }

void MissionData::CreateNewData() { Reset(); }

void MissionData::Reset() {
    clearFlags();
    Save();
}

void MissionData::Load() {
    auto root = file_.read();
    if (!root) return;
    // Always 100 flags, so a short file cannot leave a mission without one.
    clearFlags();
    // A file of 60 entries fills "000" to "059" and leaves missions 61 to 100 uncleared; entries
    // past 100 are ignored.
    const int n = std::min(static_cast<int>(root->size()), kMissionCount);
    for (int i = 0; i < n; ++i)
        if (datastore::readBool(*root, datastore::indexKey(i).c_str())) setFlag(i);
}

void MissionData::Save() {
    engine::ValueMap root;
    for (int i = 0; i < kMissionCount; ++i) root[datastore::indexKey(i)] = engine::Value(flag(i));
    file_.write(root);
}

// Expects a mission that is not yet cleared: the flag is not looked at here, so a second call
// would add the STAR figure again and queue the number twice.
void MissionData::clearNew(int n) {
    RootData::getIns()->addKeihin(datastore::readInt(getMissionList(n), kStar));
    pending_.push_back(n);
    setFlag(n - 1);
}

// The set bits are the cleared missions, which holds only while the bits beyond the 100 flags stay
// zero.
int MissionData::getAchievement() const { return std::popcount(bits_[0]) + std::popcount(bits_[1]); }

engine::ValueMap MissionData::getMissionList(int n) const {
    auto it = catalogue_.find(catalogueKey(n));
    if (it == catalogue_.end()) return {};
    return it->second.asValueMap();
}

void MissionData::eraseStock() {
    // The front is the mission that was queued earliest; popping an empty queue would be
    // undefined.
    if (!pending_.empty()) pending_.pop_front();
}
