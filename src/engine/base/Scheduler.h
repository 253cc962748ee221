#pragma once
// Interval callbacks and one-shot delays. A timer with interval i runs once per elapsed
// interval: at 45 frames a second an interval of 0.02 s gives 50 runs a second (one or two
// per frame). After a stall the catch-up is capped so a long pause does not replay
// seconds of ticks in one frame.
//
// Targets are opaque pointers. Node timers also hold the node's weak handle, so they run
// only while the node lives and is on stage. Other targets (listeners, managers) must
// unschedule themselves before they go.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/NodeHandle.h"

namespace engine {

class ActionManager;

class Scheduler {
public:
    static constexpr unsigned REPEAT_FOREVER = 0xFFFFFFFEu;
    // At most this many runs of one timer per frame; the rest of a stall is dropped.
    static constexpr int kMaxCatchUpPerFrame = 5;
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // interval 0: every frame. repeat: runs after the first (REPEAT_FOREVER). delay: before
    // the first run (0: the first run comes after one interval). Scheduling an existing key
    // of the target replaces its interval and keeps its elapsed time.
    void schedule(Callback cb, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback cb, const void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(cb), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
    }
    void scheduleOnce(Callback cb, const void* target, float delay, const std::string& key) {
        schedule(std::move(cb), target, 0.0f, 0, delay, false, key);
    }
    // The same for a node: tied to its lifetime and stage.
    void scheduleForNode(Callback cb, Node* node, float interval, unsigned repeat, float delay, const std::string& key);

    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Scales every time step (1 normal).
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }

    // Actions are stepped first in each update, then timers.
    ActionManager* getActionManager() const { return actions_.get(); }

    // Runs callbacks for one frame. Safe against callbacks that schedule or unschedule.
    void update(float dt);

    // Runs `fn` on the main thread at the start of the next update.
    void runOnNextUpdate(std::function<void()> fn) { pending_.push_back(std::move(fn)); }

private:
    struct Timer {
        Callback cb;
        const void* target = nullptr;
        std::string key;
        NodeHandle node;       // null for non-node targets
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = REPEAT_FOREVER;
        unsigned runs = 0;
        bool useDelay = false;
        bool paused = false;
        bool removed = false;
    };
    Timer* find(const std::string& key, const void* target);
    const Timer* find(const std::string& key, const void* target) const;
    bool tick(Timer& t, double dt);  // false when the timer has finished
    void purgeRemoved();
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Timer>> added_;
    std::vector<const void*> pausedTargets_;
    std::vector<std::function<void()>> pending_;
    std::unique_ptr<ActionManager> actions_;
    float timeScale_ = 1;
    bool inUpdate_ = false;
};

}  // namespace engine
