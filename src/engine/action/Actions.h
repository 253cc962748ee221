/*
 * Declares actions that change a node's position, opacity, colour, scale, rotation or visibility,
 * and those that combine or repeat other actions. An action holds its goal from creation and takes
 * its starting values from the node in startWithTarget, so one object can be run again and clone
 * gives an unstarted copy. Composites own their inner actions through unique_ptr and drive them by
 * calling startWithTarget, update and stop in that order. Actions of finite length can be nested
 * in Sequence, Spawn and Repeat, while RepeatForever has no end and stands outside them.
 */
#pragma once
// The concrete actions. Each `create` returns a unique_ptr of its own type, which converts
// to the base the caller needs (runAction, Sequence, an ease).
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Types.h"

namespace engine {

// --- interval actions -------------------------------------------------------------------

class MoveTo : public ActionInterval {
public:
    static std::unique_ptr<MoveTo> create(float duration, Vec2 position);
    std::unique_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(float d, Vec2 p) : ActionInterval(d), end_(p) {}
    // end_ is fixed at creation, start_ is read from the node on each start.
    Vec2 end_, start_;
};

// Relative moves stack: two moves by on one node add up.
class MoveBy : public ActionInterval {
public:
    static std::unique_ptr<MoveBy> create(float duration, Vec2 delta);
    std::unique_ptr<Action> clone() const override;
    // A new, unstarted action with the same duration. It undoes the offset from wherever the node
    // is when it starts, not from this action's own end.
    std::unique_ptr<MoveBy> reverse() const { return create(duration_, -delta_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    // start_ shifts along with outside moves; previous_ is the position written last, which is how
    // those moves are noticed.
    Vec2 delta_, start_, previous_;
};

// Blends from the node's opacity at the start to a fixed one, 0 to 255.
class FadeTo : public ActionInterval {
public:
    static std::unique_ptr<FadeTo> create(float duration, uint8_t opacity);
    std::unique_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float d, uint8_t o) : ActionInterval(d), to_(o) {}
    // from_ is replaced on start, so its default does not affect a fade that was started.
    uint8_t to_, from_ = 255;
};
// Goes up to 255 from the current opacity, so a node that is already opaque shows no change. Set
// the opacity to 0 first for a full fade.
class FadeIn : public FadeTo {
public:
    static std::unique_ptr<FadeIn> create(float duration);
    std::unique_ptr<Action> clone() const override;

protected:
    explicit FadeIn(float d) : FadeTo(d, 255) {}
};
// Only lowers the opacity to 0. The node's visible flag stays as it was, which is what Hide
// changes.
class FadeOut : public FadeTo {
public:
    static std::unique_ptr<FadeOut> create(float duration);
    std::unique_ptr<Action> clone() const override;

protected:
    explicit FadeOut(float d) : FadeTo(d, 0) {}
};

// Blends the three colour channels and leaves the opacity alone.
class TintTo : public ActionInterval {
public:
    static std::unique_ptr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    static std::unique_ptr<TintTo> create(float duration, const Color3B& color);
    std::unique_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo(float d, Color3B c) : ActionInterval(d), to_(c) {}
    Color3B to_, from_;
};

// Goes to an absolute scale, with the two axes blended independently.
class ScaleTo : public ActionInterval {
public:
    static std::unique_ptr<ScaleTo> create(float duration, float scale);
    static std::unique_ptr<ScaleTo> create(float duration, float sx, float sy);
    std::unique_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    float endX_, endY_, startX_ = 1, startY_ = 1;
};

// Multiplies the scale found at the start, reusing ScaleTo for the motion. Repeating it compounds:
// a factor of 2 run three times takes scale 1 to 8.
class ScaleBy : public ScaleTo {
public:
    static std::unique_ptr<ScaleBy> create(float duration, float scale);
    static std::unique_ptr<ScaleBy> create(float duration, float sx, float sy);
    std::unique_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;

protected:
    // The factors go to the base as end values only until startWithTarget puts the real products
    // there.
    ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}
    // Kept apart from endX_ and endY_ because those are overwritten on each start, while a restart
    // or a clone needs the plain factors.
    float byX_, byY_;
};

// Degrees, clockwise like setRotation.
class RotateBy : public ActionInterval {
public:
    static std::unique_ptr<RotateBy> create(float duration, float deltaDegrees);
    std::unique_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy(float d, float delta) : ActionInterval(d), delta_(delta) {}
    float delta_, start_ = 0;
};

// Turns to an absolute angle by at most half a turn. Use RotateBy for a full turn or a fixed
// direction.
class RotateTo : public ActionInterval {
public:
    static std::unique_ptr<RotateTo> create(float duration, float degrees);
    std::unique_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo(float d, float to) : ActionInterval(d), to_(to) {}
    // delta_ is the signed way to go, worked out on each start from the node's angle and to_.
    float to_, start_ = 0, delta_ = 0;
};

// Changes nothing on the node; only its duration counts. In a Sequence it pushes back the next
// step: after a 1 s move, a delay of 0.5 s makes the next one start at 1.5 s.
class DelayTime : public ActionInterval {
public:
    static std::unique_ptr<DelayTime> create(float duration);
    std::unique_ptr<Action> clone() const override;

protected:
    explicit DelayTime(float d) : ActionInterval(d) {}
};

// The steps of a sequence or spawn, in the order given.
template <class... A>
std::vector<std::unique_ptr<FiniteTimeAction>> finiteActions(std::unique_ptr<A>... actions) {
    // Gives a readable error at compile time for an action without a finite length, such as
    // RepeatForever.
    static_assert((std::is_base_of_v<FiniteTimeAction, A> && ...), "sequences and spawns take finite actions");
    std::vector<std::unique_ptr<FiniteTimeAction>> v;
    // The pointers are pushed one by one because unique_ptr cannot be copied out of an initializer
    // list. The comma fold keeps them in argument order.
    v.reserve(sizeof...(A));
    (v.push_back(std::unique_ptr<FiniteTimeAction>(std::move(actions))), ...);
    return v;
}

// Runs its steps one after the other. Each step starts in the frame the previous one ends,
// with the time the previous one left over.
class Sequence : public ActionInterval {
public:
    // Takes each action by its own type, so callers can pass the results of different create calls
    // directly. The pointers are moved in, and the sequence owns them from then on.
    template <class... A>
    static std::unique_ptr<Sequence> create(std::unique_ptr<A>... actions) {
        return createWithVector(finiteActions(std::move(actions)...));
    }
    // Null entries are skipped.
    static std::unique_ptr<Sequence> createWithVector(std::vector<std::unique_ptr<FiniteTimeAction>> actions);
    std::unique_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Counts the steps kept, so null entries passed at creation are not included.
    size_t size() const { return actions_.size(); }

private:
    Sequence() = default;
    std::vector<std::unique_ptr<FiniteTimeAction>> actions_;
    // Start time of each step in seconds from the start of the sequence, index for index with
    // actions_.
    std::vector<float> starts_;
    size_t next_ = 0;            // first step not yet finished
    // Whether the step at next_ has been started but not yet finished. It keeps update from
    // starting a step twice and tells stop whether there is one to stop.
    bool currentStarted_ = false;
};

// Runs its steps together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <class... A>
    static std::unique_ptr<Spawn> create(std::unique_ptr<A>... actions) {
        return createWithVector(finiteActions(std::move(actions)...));
    }
    // Null entries are skipped and do not count towards the length.
    static std::unique_ptr<Spawn> createWithVector(std::vector<std::unique_ptr<FiniteTimeAction>> actions);
    std::unique_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Spawn() = default;
    std::vector<std::unique_ptr<FiniteTimeAction>> actions_;
    // One flag per inner action, set once it has had its final update and stop. Starting the spawn
    // clears them all.
    std::vector<bool> finished_;
};

// Runs its inner action `times` times back to back.
class Repeat : public ActionInterval {
public:
    // The length is the action's duration times the count. A null action gives a repeat that does
    // nothing, and so does a count of 0.
    static std::unique_ptr<Repeat> create(std::unique_ptr<FiniteTimeAction> action, unsigned times);
    std::unique_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Still owned by the repeat, and null when it was created without an action.
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    Repeat() = default;
    std::unique_ptr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned done_ = 0;  // rounds finished
    // True while a round is under way between two updates, so the next update goes on with it
    // instead of starting it over.
    bool innerStarted_ = false;
};

// Repeats until stopped; each round starts with the time the last one left over.
class RepeatForever : public Action {
public:
    // Takes an ActionInterval because step needs its clock: isDone, getDuration and the overshoot.
    static std::unique_ptr<RepeatForever> create(std::unique_ptr<ActionInterval> action);
    std::unique_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // It does not end by itself, only through stop, so a step placed after it would have no time
    // to start.
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    RepeatForever() = default;
    // Restarted for each round, so a relative action goes on from where the last round left the
    // node.
    std::unique_ptr<ActionInterval> inner_;
};

// --- instant actions --------------------------------------------------------------------

class CallFunc : public ActionInstant {
public:
    static std::unique_ptr<CallFunc> create(std::function<void()> fn);
    std::unique_ptr<Action> clone() const override;
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static std::unique_ptr<CallFuncN> create(std::function<void(Node*)> fn);
    std::unique_ptr<Action> clone() const override;
    void update(float t) override;

private:
    // Taken by value and moved, so a temporary function is not copied.
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    std::function<void(Node*)> fn_;
};

// Detaches the node (destroyed after the frame).
class RemoveSelf : public ActionInstant {
public:
    static std::unique_ptr<RemoveSelf> create();
    std::unique_ptr<Action> clone() const override;
    void update(float t) override;
};

// Sets the position in one go, where MoveTo takes time. Used in a Sequence, it makes a jump
// between two moves.
class Place : public ActionInstant {
public:
    static std::unique_ptr<Place> create(Vec2 position);
    std::unique_ptr<Action> clone() const override;
    void update(float t) override;

private:
    explicit Place(Vec2 p) : pos_(p) {}
    Vec2 pos_;
};

class Show : public ActionInstant {
public:
    static std::unique_ptr<Show> create();
    std::unique_ptr<Action> clone() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static std::unique_ptr<Hide> create();
    std::unique_ptr<Action> clone() const override;
    void update(float t) override;
};

// Depends on the state at the time it runs, so a Repeat of it makes a node blink.
class ToggleVisibility : public ActionInstant {
public:
    static std::unique_ptr<ToggleVisibility> create();
    std::unique_ptr<Action> clone() const override;
    void update(float t) override;
};

}  // namespace engine
