/*
 * Runs frames and hands over from one scene to the next. A requested scene waits in next_ until
 * the start of a frame, when applyNextScene makes it running_ and calls the enter and exit hooks.
 * Scenes and nodes that leave go to graveyard_, which is emptied after drawing, so an object whose
 * own callback caused its removal outlives that callback. animating_ stops whole frames, while
 * paused_ stops only the updates inside them. The visible size is derived from the design size,
 * the width range and the frame size, and is recomputed when one of them is set.
 */
#include "engine/base/Director.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/Log.h"
#include "engine/action/ActionManager.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/headless/NullGraphicsBackend.h"
#include "engine/node/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Transition.h"

namespace engine {

namespace {
// Above this a frame step is taken as a stall (window dragged, debugger) and shortened.
constexpr double kMaxFrameStep = 0.25;
}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes held in statics may still reach it at exit.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      dispatcher_(std::make_unique<EventDispatcher>()),
      textures_(std::make_unique<TextureCache>()) {}

Director::~Director() = default;

void Director::reset() {
    Director* d = getInstance();
    // Touches end first, while the running scene still exists.
    d->dispatcher_->cancelAllTouches();
    if (d->running_) {
        if (d->running_->isRunning()) {
            d->running_->onExitTransitionDidStart();
            d->running_->onExit();
        }
        d->running_.reset();
    }
    d->next_.reset();
    d->hasNext_ = false;
    // Also destroys what the exit hooks above have just detached, before the timers, listeners and
    // caches are cleared.
    d->destroyDetachedNodes();
    d->scheduler_->unscheduleAll();
    d->scheduler_->getActionManager()->removeAllActions();
    d->scheduler_->setTimeScale(1);
    d->dispatcher_->removeAllEventListeners();
    d->dispatcher_->setEnabled(true);
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    d->textures_->removeAllTextures();
    d->captures_.clear();
    // From here getGraphicsBackend falls back to the null backend until another is set.
    d->backend_ = nullptr;
    d->design_ = {768, 1024};
    d->narrowest_ = d->widest_ = 0;
    d->frameSize_ = {768, 1024};
    d->visible_ = {768, 1024};
    d->interval_ = 1.0 / 45.0;
    d->animating_ = true;
    d->paused_ = false;
    d->quit_ = false;
    d->lastDt_ = 0;
    d->frames_ = 0;
    d->totalTime_ = 0;
}

// --- display ----------------------------------------------------------------------------

void Director::setDesignResolutionSize(float w, float h) {
    design_ = {w, h};
    // Same frame, new design: the call is made only to recompute visible_.
    setFrameSize(frameSize_.width, frameSize_.height);
}

void Director::setVisibleWidthRange(float narrowest, float widest) {
    narrowest_ = narrowest > 0 ? narrowest : 0;
    // Zero or less means unset. A widest below the narrowest is raised to it, so the range is
    // never reversed.
    widest_ = widest > 0 ? std::max(widest, narrowest_) : 0;
    setFrameSize(frameSize_.width, frameSize_.height);
}

float Director::getNarrowestVisibleWidth() const {
    // With the default design the narrowest is 768 * 0.75 = 576. The min below keeps it from
    // passing the widest, as std::clamp in designArea needs its lower bound not above its upper.
    const float n = narrowest_ > 0 ? narrowest_ : design_.width * 0.75f;
    return std::min(n, getWidestVisibleWidth());
}

float Director::getWidestVisibleWidth() const { return widest_ > 0 ? widest_ : design_.width; }

Rect Director::designArea(float w, float h) const {
    // There is no aspect to work with, so the area is returned as given, with negative sizes as 0.
    if (w <= 0 || h <= 0 || design_.height <= 0) return {0, 0, std::max(w, 0.0f), std::max(h, 0.0f)};
    // With the defaults, 1920 x 1080 asks for a width of 1820, held to 768: the box is 810 x 1080
    // at x = 555. A 1000 x 3000 drawable asks for 341, held to 576: the box is 1000 x 1778 at y =
    // 611.
    const float visibleW = std::clamp(w * design_.height / h, getNarrowestVisibleWidth(), getWidestVisibleWidth());
    // The largest box of that aspect, in whole pixels, centred.
    const float aspect = visibleW / design_.height;
    float bw = w, bh = h;
    // Rounding could give a pixel more than the drawable has, hence the min.
    if (w / h > aspect) bw = std::min(w, std::round(h * aspect));
    else bh = std::min(h, std::round(w / aspect));
    return {std::floor((w - bw) / 2), std::floor((h - bh) / 2), bw, bh};
}

void Director::setFrameSize(float w, float h) {
    // A frame without an area, as a minimized window may report, leaves the last sizes in place.
    if (w <= 0 || h <= 0) return;
    frameSize_ = {w, h};
    // Height fixed: the visible width follows the frame's aspect ratio. Narrower than the
    // layout supports would cut its panels, so it is held there; a wider frame only shows
    // more of the scenes' sides (backends keep to designArea, which ends at the widest).
    visible_ = {std::max(w * design_.height / h, getNarrowestVisibleWidth()), design_.height};
}

Vec2 Director::convertFrameToDesign(float px, float py) const {
    const float sx = frameSize_.width > 0 ? visible_.width / frameSize_.width : 1.0f;
    const float sy = frameSize_.height > 0 ? visible_.height / frameSize_.height : 1.0f;
    // The y axis is flipped before scaling: in a 1536 x 2048 frame showing 768 x 1024, pixel (100,
    // 48) becomes (50, 1000).
    return {px * sx, (frameSize_.height - py) * sy};
}

// --- scenes -----------------------------------------------------------------------------

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    // Only the first scene, asked for outside a frame, is entered at once. During a frame even
    // that one waits, so the scene does not change in the middle of an update or a draw.
    if (running_ || inFrame_) {
        replaceScene(std::move(scene));
        return;
    }
    next_ = std::move(scene);
    hasNext_ = true;
    applyNextScene();
}

void Director::replaceScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    if (next_) deferDestroy(std::move(next_));  // an earlier request that never ran
    next_ = std::move(scene);
    hasNext_ = true;
}

Scene* Director::getRunningScene() const { return running_.get(); }

Scene* Director::getCurrentContentScene() const {
    if (running_ && running_->isTransition()) return static_cast<TransitionScene*>(running_.get())->getInScene();
    return running_.get();
}

void Director::applyNextScene() {
    if (!hasNext_) return;
    // The request is cleared before any scene hook runs, so a replaceScene made from onEnter or
    // onExit is kept for the next frame.
    hasNext_ = false;
    std::unique_ptr<Scene> incoming = std::move(next_);
    if (!incoming) return;
    // running_ is null from here until the incoming scene is stored, so getRunningScene returns
    // null inside the exit hooks below.
    std::unique_ptr<Scene> outgoing = std::move(running_);
    // A transition still playing ends at once; its destination is what leaves now.
    if (outgoing && outgoing->isTransition()) {
        auto* tr = static_cast<TransitionScene*>(outgoing.get());
        // The destination is taken out before the transition is given up, and then leaves like any
        // other outgoing scene.
        std::unique_ptr<Scene> dest = tr->finishNow();
        if (tr->isRunning()) {
            tr->onExitTransitionDidStart();
            tr->onExit();
        }
        deferDestroy(std::move(outgoing));
        outgoing = std::move(dest);
    }
    dispatcher_->cancelAllTouches();
    if (incoming->isTransition()) {
        auto* tr = static_cast<TransitionScene*>(incoming.get());
        // running_ owns the transition before it starts, and tr stays valid. The outgoing scene
        // passes to the transition without exit calls here, and onEnterTransitionDidFinish is left
        // to finishTransition.
        running_ = std::move(incoming);
        tr->start(std::move(outgoing));
        running_->onEnter();
        return;
    }
    if (outgoing) {
        if (outgoing->isRunning()) {
            outgoing->onExitTransitionDidStart();
            outgoing->onExit();
        }
        deferDestroy(std::move(outgoing));
    }
    running_ = std::move(incoming);
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::finishTransition(std::unique_ptr<Scene> destination) {
    // The caller may be the transition itself, so it is moved to the graveyard rather than
    // destroyed under its own feet.
    std::unique_ptr<Scene> tr = std::move(running_);
    running_ = std::move(destination);
    if (tr) {
        if (tr->isRunning()) tr->onExit();
        deferDestroy(std::move(tr));
    }
    if (running_) {
        // A destination that is already running is not entered twice.
        if (!running_->isRunning()) running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

// --- loop -------------------------------------------------------------------------------

void Director::mainLoop(float dt) {
    // Nothing at all happens while stopped: a requested scene keeps waiting too.
    if (!animating_) return;
    if (dt < 0) dt = 0;
    inFrame_ = true;
    lastDt_ = dt;
    // Before the updates, so a new scene is updated and drawn in the frame that brings it in.
    applyNextScene();
    // While paused, scene changes, drawing and captures go on, but finish callbacks and the total
    // time stand still.
    if (!paused_) {
        scheduler_->update(dt);
        totalTime_ += dt;
        if (AudioPlayer* a = getAudioPlayer()) a->update(dt);
    }
    drawScene();
    destroyDetachedNodes();
    if (!captures_.empty()) {
        // Moved out first: a done callback may ask for another capture, which then joins captures_
        // for the next frame instead of changing the list being walked.
        auto caps = std::move(captures_);
        captures_.clear();
        for (auto& c : caps) {
            bool ok = getGraphicsBackend()->captureFrame(c.path);
            if (!ok) log("screen capture to '%s' failed", c.path.c_str());
            if (c.done) c.done(ok, c.path);
        }
    }
    ++frames_;
    inFrame_ = false;
}

void Director::drawScene() {
    Renderer* r = getRenderer();
    if (!r) return;
    r->beginFrame(visible_, clear_);
    // Without a scene the frame is still begun and ended, with just the clear color.
    if (running_) {
        RenderState st;
        st.renderer = r;
        running_->visit(st, false);
    }
    r->endFrame();
}

void Director::runLoop(const std::function<bool()>& pollInput) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    auto next = last;
    while (!quit_) {
        if (pollInput && !pollInput()) break;
        // pollInput may have called end() and still returned true.
        if (quit_) break;
        if (!animating_) {
            // In the background: nap, and start counting afresh when we come back.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = next = clock::now();
            continue;
        }
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // After a stall of 2 s the game moves on by 0.25 s only.
        mainLoop(static_cast<float>(std::min(dt, kMaxFrameStep)));
        // Worked out afresh each round, so a changed interval counts from this frame on.
        auto step = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(interval_));
        // Counted from the last deadline, not from now, so a slightly late frame is made up by a
        // shorter sleep.
        next += step;
        now = clock::now();
        // With a step of about 22 ms, being 10 ms late keeps the schedule and the sleep returns at
        // once; being 30 ms late starts a new schedule from now.
        if (next < now - step) next = now;  // fell behind: do not race to catch up
        std::this_thread::sleep_until(next);
    }
}

void Director::stopAnimation() { animating_ = false; }
void Director::startAnimation() { animating_ = true; }
void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

// --- services ---------------------------------------------------------------------------

ActionManager* Director::getActionManager() const { return scheduler_->getActionManager(); }

GraphicsBackend* Director::getGraphicsBackend() const {
    if (backend_) return backend_;
    // The null backend is made on first need and then kept, so pointers to it stay valid when a
    // real backend is set later.
    auto* self = const_cast<Director*>(this);
    if (!self->nullBackend_) self->nullBackend_ = std::make_unique<NullGraphicsBackend>();
    return self->nullBackend_.get();
}

Renderer* Director::getRenderer() const { return getGraphicsBackend()->renderer(); }

void Director::purgeCachedData() {
    SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    textures_->removeUnusedTextures();
}

void Director::captureScreen(const std::string& path, std::function<void(bool, const std::string&)> done) {
    captures_.push_back({path, std::move(done)});
}

// --- lifetime ---------------------------------------------------------------------------

void Director::deferDestroy(std::unique_ptr<Node> node) {
    if (node) graveyard_.push_back(std::move(node));
}

void Director::destroyDetachedNodes() {
    // Destructors may detach more nodes; keep going until none are left.
    while (!graveyard_.empty()) {
        // The batch is moved out because a destructor may call deferDestroy, which would otherwise
        // grow the vector while it is being cleared. What it adds is taken by the next round.
        auto batch = std::move(graveyard_);
        graveyard_.clear();
        batch.clear();
    }
}

}  // namespace engine
