/*
 * Announces pending missions, then pending levers, one popup at a time. MissionChecker hands the
 * front item to the presenter with this object as delegate; closeMissionPop clears the busy flag
 * and checks again, so the popups chain until both queues are empty.
 */
#include "data/MissionPopDelegate.h"

#include "data/MissionData.h"
#include "data/RootData.h"

MissionAnnouncer* MissionAnnouncer::createIns() {
    if (!s_instance) s_instance = new MissionAnnouncer();
    return s_instance;
}

void MissionAnnouncer::destroyInstanceForTesting() {
    delete s_instance;
    s_instance = nullptr;
}

void MissionAnnouncer::MissionChecker() {
    // Returning before either queue is touched keeps the items pending until a presenter is set.
    if (!presenter_) return;
    MissionData* missions = MissionData::getIns();
    if (missions->getStock()) {
        if (activeMission_) return;
        activeMission_ = true;
        const int n = missions->getFirstStock();
        // Off the list before the popup starts, so a popup that reports back at once
        // cannot be shown twice.
        missions->eraseStock();
        presenter_->showMissionPop(n, missions->getMissionList(n), this);
        return;
    }
    RootData* root = RootData::getIns();
    if (root->getStock() && !activeMission_) {
        activeMission_ = true;
        const int kind = root->getFirstStock();
        root->eraseStock();
        presenter_->showLeverPop(kind, this);
    }
}

void MissionAnnouncer::closeMissionPop() {
    activeMission_ = false;
    MissionChecker();
}
