/*
 * Imitates a restart inside one test process by deleting the store singletons. The functions build
 * on each other: resetAll() calls clear(), which calls dropInstances(), and each outer one forgets
 * more state.
 */
#include "data/testing/DataTesting.h"

#include "data/CoinLog.h"
#include "data/HistoryData.h"
#include "data/MissionData.h"
#include "data/MissionPopDelegate.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "data/SaveHealth.h"
#include "data/TrickData.h"
#include "data/Vol.h"
#include "engine/files/FileUtils.h"

namespace DataTesting {

void dropInstances() {
    datastore::forgetRecoveryForTesting();
    PlayingData::destroyInstanceForTesting();
    RootData::destroyInstanceForTesting();
    HistoryData::destroyInstanceForTesting();
    MissionData::destroyInstanceForTesting();
    TrickData::destroyInstanceForTesting();
    CoinLog::destroyInstanceForTesting();
    Vol::destroyInstanceForTesting();
}

void clear() {
    dropInstances();
    MissionAnnouncer::destroyInstanceForTesting();
}

void resetAll(const std::string& writableDir) {
    // Switched before the instances go, so stores created afterwards look in the new directory.
    engine::FileUtils::getInstance()->setWritablePath(writableDir);
    clear();
    datastore::resetSaveHealthForTesting();
}

}  // namespace DataTesting
