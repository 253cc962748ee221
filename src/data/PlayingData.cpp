/*
 * Keeps the figures of the current visit in memory and moves them to and from one plist file
 * through the table kIntEntries. The first getIns() creates the instance and runs init, which
 * probes the file, writes fresh values if it is not usable, then loads. Later changes stay in
 * memory until Save is called.
 */
#include "data/PlayingData.h"

namespace {
constexpr const char* kProbeKey = "Settei";
constexpr int kNoCeiling = 999;
}  // namespace

// The file layout: every integer entry and its field. "stayBonus" is the one flag.
const PlayingData::IntEntry PlayingData::kIntEntries[] = {
    {"Settei", &PlayingData::Settei},
    {"Mode", &PlayingData::Mode},
    {"Tenzyo", &PlayingData::Tenzyo},
    {"Total_Num", &PlayingData::Total_Num},
    {"Game", &PlayingData::Game},
    {"Big", &PlayingData::Big},
    {"Reg", &PlayingData::Reg},
    {"Medal", &PlayingData::Medal},
    {"Toshigaku", &PlayingData::Toshigaku},
    {"MedalShoji", &PlayingData::MedalShoji},
    {"PayOut", &PlayingData::PayOut},
    {"MedalMAX", &PlayingData::MedalMAX},
    {"MedalMIN", &PlayingData::MedalMIN},
    {"Renchan", &PlayingData::Renchan},
    {"RenchanMAX", &PlayingData::RenchanMAX},
    {"Within32G", &PlayingData::Within32G},
    {"Bell", &PlayingData::Bell},
    {"Rep", &PlayingData::Rep},
    {"Sui", &PlayingData::Sui},
    {"CheN", &PlayingData::CheN},
    {"CheK", &PlayingData::CheK},
    {"CheC", &PlayingData::CheC},
    {"Rea", &PlayingData::Rea},
    {"Nil", &PlayingData::Nil},
    {"BonusG", &PlayingData::BonusG},
    {"Stock", &PlayingData::Stock},
};
const char* const PlayingData::kStayBonusKey = "stayBonus";

PlayingData* PlayingData::createIns() {
    if (!s_instance) {
        // Recorded before init() so a store reached again from inside init gets this one.
        s_instance = new PlayingData();
        s_instance->init();
    }
    return s_instance;
}

void PlayingData::destroyInstanceForTesting() {
    delete s_instance;
    s_instance = nullptr;
}

bool PlayingData::init() {
    // When read() yields nothing, Load leaves the fields alone, so the values set by Reset stay in
    // force.
    if (!canOpenPlist()) CreateNewData();
    Load();
    return true;
}

bool PlayingData::canOpenPlist() { return file_.probe(kProbeKey); }

void PlayingData::CreateNewData() { Reset(); }

void PlayingData::Reset() {
    for (const auto& e : kIntEntries) this->*e.field = 0;
    // Has to follow the loop, which also zeroes Tenzyo.
    Tenzyo = kNoCeiling;
    stayBonus = false;
    Debug = false;
    Save();
}

void PlayingData::Load() {
    auto root = file_.read();
    if (root) {
        // A missing key reads as 0, and a stored 2147483647 comes in as 67108864, the limit of
        // visitFigure.
        for (const auto& e : kIntEntries) this->*e.field = datastore::visitFigure(datastore::readInt(*root, e.key));
        stayBonus = datastore::readBool(*root, kStayBonusKey);
    }
    Debug = false;
}

void PlayingData::Save() {
    engine::ValueMap root;
    for (const auto& e : kIntEntries) root[e.key] = engine::Value(this->*e.field);
    root[kStayBonusKey] = engine::Value(stayBonus);
    file_.write(root);
}

void PlayingData::setSettei(int s) {
    // With Settei at 3, a call with 5 changes nothing; a call with 0 and then one with 5 gives 5.
    if (s == 0 || Settei == 0) Settei = s;
}

void PlayingData::addRenchan() {
    datastore::satAdd(Renchan, 1);
    // With both at 4, one call makes both 5; ResetRenchan clears only Renchan, so the maximum
    // survives.
    if (Renchan > RenchanMAX) RenchanMAX = Renchan;
}
