#pragma once
// Timed actions. An action takes time in through step(dt) and never reads a clock, so
// animations can be tested frame by frame. Interval actions end exactly at their duration:
// the step that crosses the end applies the final state, and a sequence hands the time left
// over to its next step.
#include <memory>

namespace engine {

class Node;

class Action {
public:
    static constexpr int INVALID_TAG = -1;
    virtual ~Action() = default;
    Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // A fresh copy that has not started (actions kept for reuse are cloned before running).
    virtual std::unique_ptr<Action> clone() const = 0;
    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t (0..1; eases may overshoot).
    virtual void update(float t) {}
    virtual bool isDone() const { return true; }

    Node* getTarget() const { return target_; }
    // The node it was run on (kept after stop for the manager's bookkeeping).
    Node* getOriginalTarget() const { return originalTarget_; }
    void setOriginalTarget(Node* n) { originalTarget_ = n; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a known duration (instant actions have 0).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    std::unique_ptr<FiniteTimeAction> cloneFinite() const {
        return std::unique_ptr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(clone().release()));
    }

protected:
    float duration_ = 0;
};

// Happens at once: the first step applies it.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        done_ = false;
    }
    void step(float dt) override {
        update(1);
        done_ = true;
    }
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

// Runs over a duration. elapsed accumulates the steps; the progress is elapsed / duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        elapsed_ = 0;
        started_ = false;
    }
    void step(float dt) override;
    // Sums of frame steps carry rounding; within a microsecond of the end counts as the end.
    static constexpr double kTimeEpsilon = 1e-6;
    bool isDone() const override { return started_ && elapsed_ + kTimeEpsilon >= duration_; }
    float getElapsed() const { return static_cast<float>(elapsed_); }
    // Time past the end consumed by the last step (what a repeat hands to the next round).
    double getOvershoot() const { return elapsed_ > duration_ ? elapsed_ - duration_ : 0.0; }
    std::unique_ptr<ActionInterval> cloneInterval() const {
        return std::unique_ptr<ActionInterval>(static_cast<ActionInterval*>(clone().release()));
    }

protected:
    explicit ActionInterval(float duration = 0) { duration_ = duration > 0 ? duration : 0; }
    double elapsed_ = 0;
    bool started_ = false;
};

}  // namespace engine
