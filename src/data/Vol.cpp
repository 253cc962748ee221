/*
 * Holds volume steps and a vibration flag in memory, mirrors them to a record file, and passes
 * accepted volume changes on through optional hooks. The first getIns() probes the file, writes
 * first-run values if the probe fails, then loads. Setters leave the file alone, so Save() has to
 * follow them.
 */
#include "data/Vol.h"

#include <algorithm>

namespace {

// Entries of record "data_0".
constexpr const char* kProbeKey = "data_0";
constexpr const char* kVive = "Vive";
constexpr const char* kBGM = "BGM";
constexpr const char* kSE = "SE";

Vol* s_instance = nullptr;

Vol::AudioHooks& hooks() {
    // Built on first use, so hooks can be set before any Vol exists.
    static Vol::AudioHooks h;
    return h;
}

bool inRange(int step) { return step >= Vol::kMinStep && step <= Vol::kMaxStep; }

}  // namespace

Vol* Vol::getIns() {
    if (!s_instance) {
        // Recorded before init so a getIns() reached from inside init gets this instance.
        s_instance = new Vol();
        s_instance->init();
    }
    return s_instance;
}

void Vol::destroyInstanceForTesting() {
    delete s_instance;
    s_instance = nullptr;
}

void Vol::setAudioHooks(AudioHooks h) { hooks() = std::move(h); }

bool Vol::init() {
    if (!canOpenPlist()) CreateNewData();
    Load();
    return true;
}

bool Vol::canOpenPlist() { return file_.probe(kProbeKey); }

// Writes to the file only; the fields change when Load() reads it back.
void Vol::CreateNewData() {
    engine::ValueMap record{{kVive, engine::Value(true)},
                            {kBGM, engine::Value(kFirstRunStep)},
                            {kSE, engine::Value(kFirstRunStep)}};
    file_.write(datastore::writeRecords({record}));
}

void Vol::Load() {
    auto root = file_.read();
    if (!root) return;  // unreadable: keep what is in memory
    records_ = datastore::readRecords(*root);
    const engine::ValueMap empty;
    const engine::ValueMap& r = records_.empty() ? empty : records_[0];
    VolVive = datastore::readBool(r, kVive);
    // A hand-edited step beyond the range would play louder than full volume.
    VolBGM = std::clamp(datastore::readInt(r, kBGM), kMinStep, kMaxStep);
    // Both volumes are clamped: a stored 14 loads as 10, and -3 as 0.
    VolSE = std::clamp(datastore::readInt(r, kSE), kMinStep, kMaxStep);
}

void Vol::Save() {
    // Only three entries of record 0 are replaced, so other entries and records that were loaded
    // are written back unchanged.
    if (records_.empty()) records_.emplace_back();
    engine::ValueMap& r = records_[0];
    r[kVive] = engine::Value(VolVive);
    r[kBGM] = engine::Value(VolBGM);
    r[kSE] = engine::Value(VolSE);
    file_.write(datastore::writeRecords(records_));
}

void Vol::Reset() {
    VolVive = true;
    VolBGM = kFirstRunStep;
    VolSE = kFirstRunStep;
    Save();
}

void Vol::setVolBGM(int v) {
    if (!inRange(v)) return;
    VolBGM = v;
    // Calling an empty std::function throws, hence the test. Step 5 is sent as 0.5.
    if (hooks().setBgmVolume) hooks().setBgmVolume(stepToVolume(v));
}

void Vol::setVolSE(int v) {
    if (!inRange(v)) return;
    VolSE = v;
    if (hooks().setSeVolume) hooks().setSeVolume(stepToVolume(v));
}
