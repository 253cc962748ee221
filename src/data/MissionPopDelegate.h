#pragma once
// The announcement of cleared missions and unlocked levers, one popup at a time.
// The queue logic lives here; the popup view implements MissionPopupPresenter, and the
// application class hosts the driver (it implements MissionPopDelegate by forwarding to
// MissionAnnouncer, or hands the announcer itself to the popups).
// Inside a class derived from MissionPopDelegate the name MissionChecker means the member
// function; reach the checks as ::MissionChecker::pop() there.
#include "engine/files/Value.h"

class MissionPopDelegate {
public:
    virtual ~MissionPopDelegate() = default;
    // Announces the next pending item (the driver).
    virtual void MissionChecker() {}
    // The popup has finished.
    virtual void closeMissionPop() {}
};

class MissionPopupPresenter {
public:
    virtual ~MissionPopupPresenter() = default;
    // Plays "SE_SUCCESS" (effect step x 0.1) and puts the popup of mission `num`, built
    // from its catalogue entry, on top of the running scene and starts it. The popup calls
    // delegate->closeMissionPop() when it has finished.
    virtual void showMissionPop(int num, const engine::ValueMap& entry, MissionPopDelegate* delegate) = 0;
    // The same for an unlocked lever kind (2..5), without sound.
    virtual void showLeverPop(int kind, MissionPopDelegate* delegate) = 0;
};

class MissionAnnouncer final : public MissionPopDelegate {
public:
    static MissionAnnouncer* getIns() { return s_instance ? s_instance : createIns(); }

    // The presenter is not owned. Without one nothing is shown and the queues wait.
    void setPresenter(MissionPopupPresenter* presenter) { presenter_ = presenter; }
    MissionPopupPresenter* getPresenter() const { return presenter_; }

    // Pending missions first (oldest first), then pending levers; nothing while a popup shows.
    void MissionChecker() override;
    void closeMissionPop() override;

    // True while a popup is on screen.
    void setActiveMission(bool active) { activeMission_ = active; }
    bool getActiveMission() const { return activeMission_; }

    static void destroyInstanceForTesting();

private:
    static MissionAnnouncer* createIns();
    static inline MissionAnnouncer* s_instance = nullptr;
    MissionPopupPresenter* presenter_ = nullptr;
    bool activeMission_ = false;
};
