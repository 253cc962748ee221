/*
 * A nonzero stored setting marks a visit in progress, which is resumed; zero starts a new one.
 * Either branch must run before createScene, which needs an open visit.
 */
#include "scenes/PlayEntry.h"

#include <array>

#include "data/PlayingData.h"
#include "engine/node/Scene.h"
#include "machine/Visit.h"
#include "scenes/GameScene.h"

namespace scenes {

std::unique_ptr<engine::Scene> openVisitForDesktop() {
    if (PlayingData::getIns()->getSettei() != 0) {
        machine::Visit::resume();
    } else {
        constexpr std::array<bool, 6> kAllSettings = {true, true, true, true, true, true};
        machine::Visit::startNew(machine::Visit::SelectSettei(kAllSettings));
    }
    return GameScene::createScene();
}

}  // namespace scenes
