#include "data/CoinLog.h"

namespace {
constexpr const char* kProbeKey = "000";
}  // namespace

CoinLog* CoinLog::createIns() {
    if (!s_instance) {
        s_instance = new CoinLog();
        s_instance->init();
    }
    return s_instance;
}

void CoinLog::destroyInstanceForTesting() {
    delete s_instance;
    s_instance = nullptr;
}

bool CoinLog::init() {
    if (!canOpenPlist()) CreateNewData();
    Load();
    return true;
}

bool CoinLog::canOpenPlist() { return file_.probe(kProbeKey); }

void CoinLog::CreateNewData() {
    log_.push_back(0);
    Save();
}

void CoinLog::Load() {
    auto root = file_.read();
    if (!root) return;
    log_.clear();
    const int n = static_cast<int>(root->size());
    log_.reserve(n);
    for (int i = 0; i < n; ++i) log_.push_back(datastore::readInt(*root, datastore::indexKey(i).c_str()));
}

void CoinLog::Save() {
    engine::ValueMap root;
    for (int i = 0; i < static_cast<int>(log_.size()); ++i) root[datastore::indexKey(i)] = engine::Value(log_[i]);
    file_.write(root);
}

// Out of line: one game in 50 takes a point, and the growth of the vector would weigh on
// the inline books of every game.
void CoinLog::setLog(int medal) { log_.push_back(medal); }

// The new file replaces the old one in a single step: deleting first would leave no medal
// log at all if the process ended in between.
void CoinLog::Reset() {
    log_.clear();
    CreateNewData();
}
