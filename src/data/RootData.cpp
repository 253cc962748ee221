/*
 * Holds what lasts across visits and stores it as three records in one plist: single values, lever
 * flags and setting flags. The first getIns() runs init, which probes, writes first-run values if
 * needed, and loads. Save and Load must agree on the record numbers and keys. Unlocking a lever
 * also queues it in memory, where MissionAnnouncer picks it up.
 */
#include "data/RootData.h"

#include <algorithm>
#include <cstdio>

#include "engine/Log.h"

namespace {

// The file layout: three records.
constexpr int kRecordMain = 0;    // "data_0"
constexpr int kRecordLevers = 1;  // "data_1"
constexpr int kRecordModes = 2;   // "data_2"
constexpr int kRecordCount = 3;
constexpr const char* kProbeKey = "data_0";
constexpr const char* kIte = "ITE";
constexpr const char* kAutoTurbo = "AUTOTURBO";
constexpr const char* kGodEyeMode = "GODEYEMODE";
constexpr const char* kKeihin = "KEIHIN";
constexpr const char* kDaiKey = "DAIKEY";

std::string leverKey(int kind) {  // "LEVER01" .. "LEVER06"
    char buf[16];
    std::snprintf(buf, sizeof buf, "LEVER%02d", kind);
    return buf;
}
std::string modeKey(int setting) {  // "MODE01" .. "MODE06"
    char buf[16];
    std::snprintf(buf, sizeof buf, "MODE%02d", setting);
    return buf;
}

constexpr int kFirstLeverIte = 5;  // the auto-turbo lever
constexpr RootData::LeverLevels kFirstLevers = {1, 0, 0, 0, 0, 1};
}  // namespace

RootData* RootData::createIns() {
    if (!s_instance) {
        s_instance = new RootData();
        s_instance->init();
    }
    return s_instance;
}

void RootData::destroyInstanceForTesting() {
    delete s_instance;
    s_instance = nullptr;
}

bool RootData::init() {
    // Creation comes before Load because Load keeps the present fields when nothing can be read;
    // the first-run values then remain.
    if (!canOpenPlist()) CreateNewData();
    Load();
    return true;
}

bool RootData::canOpenPlist() { return file_.probe(kProbeKey); }

void RootData::setFirstRunValues() {
    LeverIte = kFirstLeverIte;
    AutoTurbo = 0;
    GodEye_Mode = false;
    Keihin = 0;
    CanBasicMode = false;
    levers_ = kFirstLevers;
    modeAry_.fill(true);
}

void RootData::CreateNewData() {
    setFirstRunValues();
    Save();
}

void RootData::Load() {
    auto root = file_.read();
    // Nothing is reset here, so a failed read leaves the earlier values whole.
    if (!root) return;
    std::vector<engine::ValueMap> records = datastore::readRecords(*root);
    // A file with fewer records reads the missing ones as empty.
    records.resize(std::max<size_t>(records.size(), kRecordCount));
    const auto& main = records[kRecordMain];
    LeverIte = datastore::readInt(main, kIte);
    AutoTurbo = datastore::readInt(main, kAutoTurbo);
    GodEye_Mode = datastore::readBool(main, kGodEyeMode);
    Keihin = datastore::readInt(main, kKeihin);
    CanBasicMode = datastore::readBool(main, kDaiKey);
    // Kinds and settings count from 1 in the keys but from 0 in the arrays: k = 0 reads "LEVER01"
    // into levers_[0].
    for (int k = 0; k < kLeverKinds; ++k)
        levers_[k] = datastore::readInt(records[kRecordLevers], leverKey(k + 1).c_str());
    for (int s = 0; s < kSettings; ++s)
        modeAry_[s] = datastore::readBool(records[kRecordModes], modeKey(s + 1).c_str());
    // The selection never closes with every setting off, so six off is a damaged file;
    // kept, it would lock the selection and with it the start of every visit.
    if (std::none_of(modeAry_.begin(), modeAry_.end(), [](bool on) { return on; })) {
        // Missing keys read as false, so a file without "data_2" also arrives here. The correction
        // is made in memory and reaches the file with the next Save.
        engine::log("%s: no setting enabled; enabling all six", file_.fileName());
        modeAry_.fill(true);
    }
}

void RootData::Save() {
    // All three records are written each time, so "data_0", the key the probe looks for, is
    // present in the result.
    std::vector<engine::ValueMap> records(kRecordCount);
    auto& main = records[kRecordMain];
    main[kIte] = engine::Value(LeverIte);
    main[kAutoTurbo] = engine::Value(AutoTurbo);
    main[kGodEyeMode] = engine::Value(GodEye_Mode);
    main[kKeihin] = engine::Value(Keihin);
    main[kDaiKey] = engine::Value(CanBasicMode);
    for (int k = 0; k < kLeverKinds; ++k) records[kRecordLevers][leverKey(k + 1)] = engine::Value(levers_[k]);
    for (int s = 0; s < kSettings; ++s) records[kRecordModes][modeKey(s + 1)] = engine::Value(bool(modeAry_[s]));
    file_.write(datastore::writeRecords(records));
}

void RootData::addAutoTurbo(int n) {
    datastore::satAdd(AutoTurbo, n);
    Save();
}

void RootData::setLeverKaiho(int kind) {
    // The range check protects the index below: kind 0 would give -1 and kind 7 would give 6, both
    // outside the array.
    if (kind < 1 || kind > kLeverKinds) return;
    int& flag = levers_[kind - 1];
    // An unlocked lever is neither queued nor saved again, so each unlock is announced at most
    // once.
    if (flag != 0) return;
    pendingLevers_.push_back(kind);
    flag = 1;
    Save();
}

void RootData::eraseStock() {
    // pop_front on an empty deque is undefined, hence the test.
    if (!pendingLevers_.empty()) pendingLevers_.pop_front();
}
