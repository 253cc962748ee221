/*
 * Loads, saves and resets the lifetime figures through one table that pairs a file key with a
 * member. The first getIns leads to init, which writes a zeroed file when the probe fails and then
 * loads. Later changes stay in memory until Save, which saveLoginDay and Reset call themselves.
 */
#include "data/HistoryData.h"

#include "platform/Clock.h"

namespace {
constexpr const char* kProbeKey = "data_0";
}  // namespace

// The file layout: record "data_0" with these twelve integers. "ALLLKADOU" has three L's.
const HistoryData::Entry HistoryData::kEntries[] = {
    {"ALLLKADOU", &HistoryData::AllKadou},
    {"ALLGAME", &HistoryData::AllGame},
    {"ALLBIG", &HistoryData::AllBig},
    {"ALLREG", &HistoryData::AllReg},
    {"ONERENCHAN", &HistoryData::OneRenchan},
    {"MAXRENCHAN", &HistoryData::MaxRenchan},
    {"RENCHANWITH32", &HistoryData::RenchanWithin32},
    {"MAXSAMAI", &HistoryData::MaxSamai},
    {"MINSAMAI", &HistoryData::MinSamai},
    {"TOTALSHUSHI", &HistoryData::TotalShushi},
    {"ALLLOGINDAYS", &HistoryData::AllLoginDays},
    {"LOGINDAY", &HistoryData::LoginDay},
};

HistoryData* HistoryData::createIns() {
    if (!s_instance) {
        // The pointer is set before init runs, so a getIns reached during init would find this
        // object instead of building a second one.
        s_instance = new HistoryData();
        s_instance->init();
    }
    return s_instance;
}

void HistoryData::destroyInstanceForTesting() {
    delete s_instance;
    s_instance = nullptr;
}

bool HistoryData::init() {
    if (!canOpenPlist()) CreateNewData();
    Load();
    return true;
}

bool HistoryData::canOpenPlist() { return file_.probe(kProbeKey); }

void HistoryData::CreateNewData() { Reset(); }

void HistoryData::Reset() {
    for (const auto& e : kEntries) this->*e.field = 0;
    Save();
}

void HistoryData::Load() {
    auto root = file_.read();
    // A failed read leaves the figures as they stand.
    if (!root) return;
    std::vector<engine::ValueMap> records = datastore::readRecords(*root);
    // Without a record the fields are read from an empty map, since records[0] would not exist.
    const engine::ValueMap record = records.empty() ? engine::ValueMap{} : records[0];
    for (const auto& e : kEntries) this->*e.field = datastore::readInt(record, e.key);
}

void HistoryData::Save() {
    engine::ValueMap record;
    for (const auto& e : kEntries) record[e.key] = engine::Value(this->*e.field);
    file_.write(datastore::writeRecords({record}));
}

void HistoryData::setMaxRenchan(int n) {
    if (n > MaxRenchan) MaxRenchan = n;
}

void HistoryData::setMaxSamai(int n) {
    if (n > MaxSamai) MaxSamai = n;
}

// Starting from 0, only a negative figure is kept: 500 changes nothing, -300 is stored, and a
// later -200 is dropped.
void HistoryData::setMinSamai(int n) {
    if (n < MinSamai) MinSamai = n;
}

void HistoryData::saveLoginDay() {
    // The game's clock, the one the daily check reads, so a hand-set clock stamps its own day.
    LoginDay = static_cast<int>(platform::nowSeconds());
    datastore::satAdd(AllLoginDays, 1);
    Save();
}
