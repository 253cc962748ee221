/*
 * Keeps four flags in one flat dictionary on disk, with the table kEntries driving reset, load and
 * save so that the three agree on the keys. The first getIns() creates the instance and probes the
 * file; if the probe fails, a full set of true flags is written before the load.
 */
#include "data/TrickData.h"

namespace {
TrickData* s_instance = nullptr;
constexpr const char* kProbeKey = "YOYAKU";
}  // namespace

// The file layout: four flags, true while the reward can still be collected.
const TrickData::Entry TrickData::kEntries[] = {
    {"YOYAKU", &TrickData::Yoyaku},
    {"TW001", &TrickData::TW001},
    {"TW002", &TrickData::TW002},
    {"TW003", &TrickData::TW003},
};

TrickData* TrickData::getIns() {
    if (!s_instance) {
        s_instance = new TrickData();
        s_instance->init();
    }
    return s_instance;
}

void TrickData::destroyInstanceForTesting() {
    delete s_instance;
    s_instance = nullptr;
}

bool TrickData::init() {
    if (!canOpenPlist()) CreateNewData();
    Load();
    return true;
}

bool TrickData::canOpenPlist() { return file_.probe(kProbeKey); }

void TrickData::CreateNewData() { Reset(); }

void TrickData::Reset() {
    for (const auto& e : kEntries) this->*e.field = true;
    Save();
}

void TrickData::Load() {
    auto root = file_.read();
    // With nothing to read, as in memory-only mode, the flags set by Reset() stay true.
    if (!root) return;
    for (const auto& e : kEntries) this->*e.field = datastore::readBool(*root, e.key);
}

void TrickData::Save() {
    engine::ValueMap root;
    for (const auto& e : kEntries) root[e.key] = engine::Value(this->*e.field);
    file_.write(root);
}
