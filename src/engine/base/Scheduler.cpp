/*
 * Runs timed callbacks against game time. Timers live in timers_, and each update runs the
 * deferred functions, then the actions, then ticks the timers in list order. While that is going
 * on, inUpdate_ makes new timers wait in added_ and turns removal into a flag, so the list being
 * walked never changes size. The end of the update merges added_ into timers_ and destroys the
 * flagged timers.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>

#include "engine/action/ActionManager.h"
#include "engine/node/Node.h"

namespace engine {

namespace {
// Frame steps are sums of floats; a tick due within a microsecond counts as due.
constexpr double kEps = 1e-6;
}  // namespace

Scheduler::Scheduler() : actions_(std::make_unique<ActionManager>()) {}
// Defined here because the header only forward-declares ActionManager, and unique_ptr needs the
// complete type to delete it.
Scheduler::~Scheduler() = default;

// Timers flagged as removed are skipped, so a key unscheduled and scheduled again within one
// update gets a fresh timer.
Scheduler::Timer* Scheduler::find(const std::string& key, const void* target) {
    for (auto* list : {&timers_, &added_})
        for (auto& t : *list)
            if (!t->removed && t->target == target && t->key == key) return t.get();
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const std::string& key, const void* target) const {
    return const_cast<Scheduler*>(this)->find(key, target);
}

void Scheduler::schedule(Callback cb, const void* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
    if (!cb) return;
    // For a live key the callback, interval and repeat are replaced. The delay and paused
    // arguments are ignored, and the elapsed time and run count carry on.
    if (Timer* t = find(key, target)) {
        t->cb = std::move(cb);
        t->interval = interval > 0 ? interval : 0;
        t->repeat = repeat;
        return;
    }
    auto t = std::make_unique<Timer>();
    t->cb = std::move(cb);
    t->target = target;
    t->key = key;
    t->interval = interval > 0 ? interval : 0;
    t->delay = delay > 0 ? delay : 0;
    t->useDelay = delay > 0;
    t->repeat = repeat;
    t->paused = paused;
    // A timer made during an update gets its first tick in the next one.
    if (inUpdate_) added_.push_back(std::move(t));
    else timers_.push_back(std::move(t));
}

void Scheduler::scheduleForNode(Callback cb, Node* node, float interval, unsigned repeat, float delay,
                                const std::string& key) {
    if (!node) return;
    schedule(std::move(cb), node, interval, repeat, delay, false, key);
    // schedule() knows only the opaque pointer, so the timer is looked up again to attach the weak
    // handle that update() checks.
    if (Timer* t = find(key, node)) t->node = node->getHandle();
}

void Scheduler::purgeRemoved() {
    // Take the callbacks out before destroying them: their captures may call back here.
    std::vector<std::unique_ptr<Timer>> gone;
    for (auto* list : {&timers_, &added_}) {
        for (auto& t : *list)
            if (t->removed) gone.push_back(std::move(t));
        list->erase(std::remove_if(list->begin(), list->end(), [](auto& t) { return !t; }), list->end());
    }
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* t = find(key, target)) t->removed = true;
    // During an update the flag alone must do: the timer may be the one whose callback is running
    // now.
    if (!inUpdate_) purgeRemoved();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto* list : {&timers_, &added_})
        for (auto& t : *list)
            if (t->target == target) t->removed = true;
    if (!inUpdate_) purgeRemoved();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&timers_, &added_})
        for (auto& t : *list) t->removed = true;
    if (!inUpdate_) purgeRemoved();
    pausedTargets_.clear();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const { return find(key, target) != nullptr; }

// Pauses do not nest: a target is listed once, so one resume undoes several pauses.
void Scheduler::pauseTarget(const void* target) {
    if (!isTargetPaused(target)) pausedTargets_.push_back(target);
}

void Scheduler::resumeTarget(const void* target) {
    pausedTargets_.erase(std::remove(pausedTargets_.begin(), pausedTargets_.end(), target), pausedTargets_.end());
}

bool Scheduler::isTargetPaused(const void* target) const {
    return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

bool Scheduler::tick(Timer& t, double dt) {
    // repeat counts the runs after the first, so repeat 0 ends at runs = 1 and repeat 2 at runs =
    // 3. The removed flag is tested too because the callback may unschedule its own timer.
    auto finished = [&] { return t.removed || (t.repeat != REPEAT_FOREVER && t.runs > t.repeat); };
    t.elapsed += dt;
    if (t.useDelay) {
        if (t.elapsed + kEps < t.delay) return true;
        // The overshoot counts towards the first interval: with delay 0.5 and steps of 0.3, the
        // second step reaches 0.6, runs the callback and leaves 0.1.
        t.elapsed -= t.delay;
        t.useDelay = false;
        ++t.runs;
        t.cb(static_cast<float>(t.delay));
        if (finished()) return false;
        if (t.interval <= 0) return true;  // per-frame timers start next frame
    }
    if (t.interval <= 0) {
        ++t.runs;
        t.cb(static_cast<float>(dt));
        return !finished();
    }
    int count = 0;
    while (t.elapsed + kEps >= t.interval) {
        // With interval 0.1 and a step of 1.0, five runs happen and the other 0.5 s is dropped. A
        // remainder shorter than one interval is kept.
        if (count == kMaxCatchUpPerFrame) {
            t.elapsed = 0;  // a stall: drop the backlog
            break;
        }
        t.elapsed -= t.interval;
        ++count;
        ++t.runs;
        t.cb(static_cast<float>(t.interval));
        if (finished()) return false;
    }
    // kEps lets a run happen slightly early, which can leave a tiny negative remainder.
    if (t.elapsed < 0) t.elapsed = 0;
    return true;
}

void Scheduler::update(float dt) {
    double step = static_cast<double>(dt) * timeScale_;
    inUpdate_ = true;
    if (!pending_.empty()) {
        // Moved out first, so a function that queues another one defers it to the next update
        // instead of growing the list being walked.
        auto fns = std::move(pending_);
        pending_.clear();
        for (auto& f : fns) f();
    }
    actions_->update(static_cast<float>(step));
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = *timers_[i];
        if (t.removed || t.paused || isTargetPaused(t.target)) continue;
        if (!t.node.isNull()) {
            Node* n = NodeRegistry::lookup(t.node);
            if (!n) {
                t.removed = true;
                continue;
            }
            if (!n->isRunning()) continue;  // off stage: the clock stands still
        }
        if (!tick(t, step)) t.removed = true;
    }
    inUpdate_ = false;
    for (auto& t : added_) timers_.push_back(std::move(t));
    added_.clear();
    purgeRemoved();
}

}  // namespace engine
