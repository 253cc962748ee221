// The second data package (everything but the splash and the title, see more.js) comes in
// while they run. Until it is in, no tap may open a screen: the first tap on the title is
// held, the page shows its loading bar, and the tap is played once the files are there.
#include "app/web/MoreData.h"

#include <emscripten.h>

#include <memory>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/node/Scene.h"
#include "scenes/TitleScene.h"

namespace {

using engine::Vec2;

// Ahead of every listener of the game, overlays included.
constexpr int kGatePriority = -(1 << 30);
// Touch ids of the replayed tap: clear of fingers (from 1 up) and of the keys' taps (-1001, -1002).
constexpr int kReplayTouch = -2001;

struct Gate {
    bool pending = true;
    std::shared_ptr<engine::EventListenerTouchOneByOne> listener;
    // The tap held on the title: where it began and ended.
    bool held = false, released = false;
    int heldId = 0;
    Vec2 began, ended;
};

Gate& gate() {
    static Gate g;
    return g;
}

bool titleRuns() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->isTransition()) return false;
    for (engine::Node* child : scene->getChildren())
        if (dynamic_cast<TitleScene*>(child)) return true;
    return false;
}

void replay(Vec2 began, Vec2 ended) {
    // On the next frame, as a finger's tap arrives between frames.
    engine::Director::getInstance()->getScheduler()->scheduleOnce(
        [began, ended](float) {
            engine::EventDispatcher* ev = engine::Director::getInstance()->getEventDispatcher();
            ev->touchBegan(kReplayTouch, began);
            ev->touchEnded(kReplayTouch, ended);
        },
        &gate(), 0.0f, "more-data-replay");
}

void removeListener() {
    Gate& g = gate();
    if (!g.listener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(g.listener);
    g.listener.reset();
}

}  // namespace

namespace moredata {

void holdInputUntilArrived() {
    Gate& g = gate();
    if (!g.pending || g.listener) return;
    auto l = engine::EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [](engine::Touch* t, engine::Event*) {
        Gate& g = gate();
        if (!g.pending) return false;
        // The splash has nothing to tap: a touch there is only swallowed.
        if (!g.held && titleRuns()) {
            g.held = true;
            g.released = false;
            g.heldId = t->getId();
            g.began = g.ended = t->getLocation();
            EM_ASM({ if (Module.palmoraMore) Module.palmoraMore.wanted(); });
        }
        return true;
    };
    l->onTouchMoved = [](engine::Touch* t, engine::Event*) {
        Gate& g = gate();
        if (g.held && !g.released && t->getId() == g.heldId) g.ended = t->getLocation();
    };
    auto end = [](engine::Touch* t, engine::Event*) {
        Gate& g = gate();
        if (!g.held || g.released || t->getId() != g.heldId) return;
        g.ended = t->getLocation();
        g.released = true;
        // The data came while the finger was down: the tap goes on now.
        if (!g.pending) {
            g.held = false;
            replay(g.began, g.ended);
            removeListener();
        }
    };
    l->onTouchEnded = end;
    // A touch the system took back (the page hidden, the focus lost) was never a tap.
    l->onTouchCancelled = [](engine::Touch* t, engine::Event*) {
        Gate& g = gate();
        if (!g.held || g.released || t->getId() != g.heldId) return;
        g.held = false;
        if (!g.pending) removeListener();
    };
    g.listener = l;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, kGatePriority);
}

void arrived() {
    Gate& g = gate();
    if (!g.pending) return;
    g.pending = false;
    if (g.held && !g.released) return;  // played at its release
    if (g.held) {
        g.held = false;
        replay(g.began, g.ended);
    }
    removeListener();
}

bool isPending() { return gate().pending; }

}  // namespace moredata

extern "C" {

// more.js: every file of the second package is in the file system.
EMSCRIPTEN_KEEPALIVE void palmora_more_arrived() { moredata::arrived(); }

}
