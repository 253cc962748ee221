// What the page's test hook (window.palmora.state()) reads of the running game: the scene
// that takes touches ("transition" while one plays) and the play counts, as JSON.
// Exported from the wasm module by name.
#include <cstdio>
#include <string>

#include "data/PlayingData.h"
#include "engine/base/Director.h"
#include "engine/node/Scene.h"
#include "engine/web/WebRunner.h"
#include "machine/PlayState.h"
#include "scenes/GameScene.h"
#include "scenes/SplashScene.h"
#include "scenes/TitleScene.h"
#include "views/InputPanel.h"
#include "views/Lever.h"

namespace {

// Searches only the scene's direct children and returns the first whose dynamic type fits. A null
// scene or no match gives null, which the callers use as a plain "no".
template <class T>
T* findLayer(engine::Scene* scene) {
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
}

// The game's screen, once it is the running scene (so it takes touches).
GameScene* runningGame() { return findLayer<GameScene>(engine::Director::getInstance()->getRunningScene()); }

// The transition test comes before the layer searches, so a running fade is reported as such
// whatever layers it holds.
const char* nameOf(engine::Scene* scene) {
    if (!scene) return "none";
    if (scene->isTransition()) return "transition";
    if (findLayer<GameScene>(scene)) return "game";
    if (findLayer<TitleScene>(scene)) return "title";
    if (findLayer<SplashScene>(scene)) return "splash";
    return "other";
}

const char* playStateName(machine::PlayState s) {
    // Without a default label the compiler can warn when a new state has no name here. A value
    // outside the enumeration falls through to "unknown".
    switch (s) {
        case machine::PlayState::LineUp: return "LineUp";
        case machine::PlayState::Idle: return "Idle";
        case machine::PlayState::StockGame: return "StockGame";
        case machine::PlayState::ChanceGame: return "ChanceGame";
        case machine::PlayState::BonusEnd: return "BonusEnd";
    }
    return "unknown";
}

}  // namespace

extern "C" {

// The screen being drawn, also while it fades in: the title's first frame counts.
const char* palmora_scene() { return nameOf(engine::Director::getInstance()->getCurrentContentScene()); }

// The returned pointer belongs to a static string and is good only until the next call, so the
// caller must copy the text before asking again.
const char* palmora_state() {
    static std::string json;
    PlayingData* data = PlayingData::getIns();
    // Null unless the game's layer is in the running scene. Then bonusState is "none" and the
    // stop, lever and reel flags are false, while the play counts still come from the stored data.
    const GameScene* game = runningGame();
    const InputPanel* input = game ? game->getInputPanel() : nullptr;
    const Lever* lever = game ? game->getLever() : nullptr;
    char buf[640];
    // The arguments must follow the order of the format exactly. The strings put in are fixed
    // names, so they need no JSON escaping. stopsLive is true if at least one stop is: with only
    // the centre active, stops is [false,true,false] and stopsLive is true. The text must fit buf,
    // as snprintf cuts off what is longer, so enlarge the buffer when adding fields.
    std::snprintf(buf, sizeof buf,
                  "{\"scene\":\"%s\",\"games\":%d,\"game\":%d,\"bonusState\":\"%s\",\"big\":%d,\"reg\":%d,"
                  "\"medals\":%d,\"bonusGames\":%d,\"stops\":[%s,%s,%s],\"stopsLive\":%s,\"leverHeld\":%s,"
                  "\"reelsStopped\":[%s,%s,%s],\"storage\":%s}",
                  nameOf(engine::Director::getInstance()->getRunningScene()), data->getTotal_Num(), data->getGame(),
                  game ? playStateName(game->getPlayState()) : "none", data->getBig(), data->getReg(),
                  data->getMedalShoji(), data->getBonusG(), input && input->getActiveLeft() ? "true" : "false",
                  input && input->getActiveCenter() ? "true" : "false",
                  input && input->getActiveRight() ? "true" : "false",
                  input && (input->getActiveLeft() || input->getActiveCenter() || input->getActiveRight()) ? "true"
                                                                                                           : "false",
                  lever && lever->isHeld() ? "true" : "false", game && game->isReelStopped(0) ? "true" : "false",
                  game && game->isReelStopped(1) ? "true" : "false", game && game->isReelStopped(2) ? "true" : "false",
                  engine::web::storageIsPersistent() ? "true" : "false");
    // The copy moves the text out of the stack buffer, which is gone once the function returns.
    json = buf;
    return json.c_str();
}

}
