/*
 * Moves, fades, tints, scales and rotates nodes over time, and combines such actions into larger
 * ones. ActionInterval::step turns frame time into a progress t and hands it to update, where the
 * simple actions blend from the values startWithTarget read off the node. Sequence, Spawn and
 * Repeat turn t back into seconds with their own duration_, then start, update and stop their
 * inner actions with a local t. RepeatForever works on step and frame time instead. An action must
 * be started before it is updated, and a callback may stop it in mid-update, so the loops test
 * target_ again on each round.
 */
#include "engine/action/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/node/Node.h"

namespace engine {

namespace {
// Slack in seconds for time comparisons, so that rounding in t * duration_ does not put off the
// end of a step to the next frame.
constexpr double kEps = ActionInterval::kTimeEpsilon;

// Blends one byte channel. The clamp comes before the cast because t may leave 0..1 under an
// overshooting ease: 200 to 255 at t = 1.1 gives 260.5, which has no uint8_t value and becomes
// 255. Rounding is to the nearest, so 0 to 255 at 0.5 gives 128.
uint8_t lerp8(uint8_t a, uint8_t b, float t) {
    float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    v = std::clamp(v, 0.0f, 255.0f);
    return static_cast<uint8_t>(std::lround(v));
}
}  // namespace

// The clock is zeroed on the first step, and that step's dt already counts. elapsed_ is not capped
// at duration_, which leaves the excess there for a caller to carry over.
void ActionInterval::step(float dt) {
    if (!started_) {
        started_ = true;
        elapsed_ = 0;
    }
    if (dt > 0) elapsed_ += dt;
    // A zero-length or finished action gets exactly 1, so the last update lands on the goal and
    // nothing is divided by a zero duration.
    float t = 1;
    if (duration_ > 0 && !isDone()) t = static_cast<float>(std::min(1.0, elapsed_ / duration_));
    update(t);
}

// --- MoveTo / MoveBy --------------------------------------------------------------------

std::unique_ptr<MoveTo> MoveTo::create(float d, Vec2 p) { return std::unique_ptr<MoveTo>(new MoveTo(d, p)); }
// Copies the settings, not the progress: the clone reads its own start_ when it is started.
std::unique_ptr<Action> MoveTo::clone() const { return create(duration_, end_); }
// The start is read here and not at creation, so a move inside a Sequence sets off from where the
// step before it left the node.
void MoveTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getPosition();
}
// Writes an absolute position, so whatever else moved the node since the last update is
// overwritten. MoveBy is the one that adds up.
void MoveTo::update(float t) {
    if (target_) target_->setPosition(start_ + (end_ - start_) * t);
}

// Plain new because the constructor is protected, and make_unique could not reach it.
std::unique_ptr<MoveBy> MoveBy::create(float d, Vec2 delta) { return std::unique_ptr<MoveBy>(new MoveBy(d, delta)); }
std::unique_ptr<Action> MoveBy::clone() const { return create(duration_, delta_); }
// previous_ must equal the node's position here, or the first update would take the difference for
// an outside move.
void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = previous_ = t->getPosition();
}
void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever else moved the node since our last step moves our path along with it.
    Vec2 cur = target_->getPosition();
    // Example with delta_ (100, 0) from x = 0: at t = 0.5 the node is put at 50. Something else
    // then pushes it to 60, so start_ becomes 10, and t = 0.6 gives 70 instead of 60.
    start_ += cur - previous_;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    // Has to be the position just written, so that the next difference holds only what others did.
    previous_ = p;
}

// --- fades and tints --------------------------------------------------------------------

std::unique_ptr<FadeTo> FadeTo::create(float d, uint8_t o) { return std::unique_ptr<FadeTo>(new FadeTo(d, o)); }
std::unique_ptr<Action> FadeTo::clone() const { return create(duration_, to_); }
// Fades from the current opacity, so FadeIn and FadeOut begin without a jump on a node that is
// already half faded.
void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getOpacity();
}
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerp8(from_, to_, t));
}

std::unique_ptr<FadeIn> FadeIn::create(float d) { return std::unique_ptr<FadeIn>(new FadeIn(d)); }
std::unique_ptr<Action> FadeIn::clone() const { return create(duration_); }
std::unique_ptr<FadeOut> FadeOut::create(float d) { return std::unique_ptr<FadeOut>(new FadeOut(d)); }
std::unique_ptr<Action> FadeOut::clone() const { return create(duration_); }

std::unique_ptr<TintTo> TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) {
    return std::unique_ptr<TintTo>(new TintTo(d, Color3B{r, g, b}));
}
std::unique_ptr<TintTo> TintTo::create(float d, const Color3B& c) { return std::unique_ptr<TintTo>(new TintTo(d, c)); }
std::unique_ptr<Action> TintTo::clone() const { return create(duration_, to_); }
void TintTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getColor();
}
// The channels are blended one by one, each rounded and clamped by lerp8.
void TintTo::update(float t) {
    if (target_) target_->setColor({lerp8(from_.r, to_.r, t), lerp8(from_.g, to_.g, t), lerp8(from_.b, to_.b, t)});
}

// --- scale and rotation -----------------------------------------------------------------

std::unique_ptr<ScaleTo> ScaleTo::create(float d, float s) { return std::unique_ptr<ScaleTo>(new ScaleTo(d, s, s)); }
std::unique_ptr<ScaleTo> ScaleTo::create(float d, float sx, float sy) {
    return std::unique_ptr<ScaleTo>(new ScaleTo(d, sx, sy));
}
std::unique_ptr<Action> ScaleTo::clone() const { return create(duration_, endX_, endY_); }
void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
}
void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

std::unique_ptr<ScaleBy> ScaleBy::create(float d, float s) { return std::unique_ptr<ScaleBy>(new ScaleBy(d, s, s)); }
std::unique_ptr<ScaleBy> ScaleBy::create(float d, float sx, float sy) {
    return std::unique_ptr<ScaleBy>(new ScaleBy(d, sx, sy));
}
// Passes the factors, not endX_ and endY_, which hold absolute scales once the action has started.
std::unique_ptr<Action> ScaleBy::clone() const { return create(duration_, byX_, byY_); }
// The base call must come first, as it fills startX_ and startY_. A node at scale 2 with a factor
// of 1.5 gets the end value 3, and ScaleTo::update does the rest.
void ScaleBy::startWithTarget(Node* t) {
    ScaleTo::startWithTarget(t);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

std::unique_ptr<RotateBy> RotateBy::create(float d, float delta) {
    return std::unique_ptr<RotateBy>(new RotateBy(d, delta));
}
std::unique_ptr<Action> RotateBy::clone() const { return create(duration_, delta_); }
void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getRotation();
}
// Computed from start_ and not added up per frame, so rounding errors do not pile up. The angle is
// not wrapped: 350 plus 90 ends at 440.
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

std::unique_ptr<RotateTo> RotateTo::create(float d, float to) { return std::unique_ptr<RotateTo>(new RotateTo(d, to)); }
std::unique_ptr<Action> RotateTo::clone() const { return create(duration_, to_); }
void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Drops whole turns but keeps the sign, so the start lies between -360 and 360. A node at 710
    // starts from 350, which looks the same.
    start_ = std::fmod(t->getRotation(), 360.0f);
    // From 350 to 10 the difference is -340, which the loops turn into +20. The node then ends at
    // 370, the same direction as 10 but not the same number. A difference of exactly 180 or -180
    // is kept as it is.
    delta_ = to_ - start_;
    // The short way round.
    while (delta_ > 180) delta_ -= 360;
    while (delta_ < -180) delta_ += 360;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

std::unique_ptr<DelayTime> DelayTime::create(float d) { return std::unique_ptr<DelayTime>(new DelayTime(d)); }
std::unique_ptr<Action> DelayTime::clone() const { return create(duration_); }

// --- Sequence ---------------------------------------------------------------------------

std::unique_ptr<Sequence> Sequence::createWithVector(std::vector<std::unique_ptr<FiniteTimeAction>> actions) {
    // Each step's start is the sum of the durations before it: steps of 1, 0.5 and 2 seconds start
    // at 0, 1 and 1.5, and the whole lasts 3.5. The sum is kept in double so that long lists lose
    // less to rounding.
    auto s = std::unique_ptr<Sequence>(new Sequence());
    double total = 0;
    for (auto& a : actions) {
        if (!a) continue;
        s->starts_.push_back(static_cast<float>(total));
        total += a->getDuration();
        s->actions_.push_back(std::move(a));
    }
    s->duration_ = static_cast<float>(total);
    return s;
}

// Deep copy: each step is cloned, and createWithVector works out the start times afresh.
std::unique_ptr<Action> Sequence::clone() const {
    std::vector<std::unique_ptr<FiniteTimeAction>> v;
    for (auto& a : actions_) v.push_back(a->cloneFinite());
    return createWithVector(std::move(v));
}

// No step is started here. Each one starts in update when its time comes, so it reads the node as
// the earlier steps left it.
void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    next_ = 0;
    currentStarted_ = false;
}

// Only the step at next_ can be running: the ones before it were stopped in update and the ones
// after it have not started.
void Sequence::stop() {
    if (currentStarted_ && next_ < actions_.size()) actions_[next_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// Finishes every step whose end has passed, then gives the one in progress its share. With steps
// of 1, 0 and 2 seconds and t = 0.5, now is 1.5: the first two run to their end in this call and
// the third starts and gets 0.25.
void Sequence::update(float t) {
    if (!target_) return;
    // At t = 1 the remaining steps all run to their end in order, whatever rounding says about
    // their times, so no callback at the end is lost.
    const bool final = t >= 1.0f;
    const double now = static_cast<double>(t) * duration_;
    // target_ is re-read each round: a callback that stops this action clears it.
    while (target_ && next_ < actions_.size()) {
        FiniteTimeAction* a = actions_[next_].get();
        double start = starts_[next_];
        double end = start + a->getDuration();
        if (!final && now + kEps < start) break;  // not reached yet
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        // A zero-length step has end equal to start, so it always finishes here and the division
        // below sees a positive duration.
        if (final || now + kEps >= end) {
            a->update(1.0f);
            a->stop();
            currentStarted_ = false;
            ++next_;
            continue;
        }
        a->update(static_cast<float>((now - start) / a->getDuration()));
        break;
    }
}

// --- Spawn ------------------------------------------------------------------------------

std::unique_ptr<Spawn> Spawn::createWithVector(std::vector<std::unique_ptr<FiniteTimeAction>> actions) {
    auto s = std::unique_ptr<Spawn>(new Spawn());
    // Nulls are left out, and with no actions at all the duration is 0.
    float longest = 0;
    for (auto& a : actions) {
        if (!a) continue;
        longest = std::max(longest, a->getDuration());
        s->actions_.push_back(std::move(a));
    }
    s->duration_ = longest;
    return s;
}

std::unique_ptr<Action> Spawn::clone() const {
    std::vector<std::unique_ptr<FiniteTimeAction>> v;
    for (auto& a : actions_) v.push_back(a->cloneFinite());
    return createWithVector(std::move(v));
}

// Unlike in a Sequence, all inner actions start at once and read the same state of the node.
void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(t);
}

// Inner actions that reached their end were already stopped in update, so only the others are
// stopped here.
void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

// Each inner action gets t by its own length. With lengths of 1 and 2 seconds and t = 0.75, now is
// 1.5: the first is finished with 1 and the second gets 0.75. The loop ends early when a callback
// clears target_.
void Spawn::update(float t) {
    if (!target_) return;
    const double now = static_cast<double>(t) * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i].get();
        float d = a->getDuration();
        // A zero-length action finishes on the first update, before now / d could divide by zero.
        // The test on t finishes everything at the end despite rounding.
        if (t >= 1.0f || now + kEps >= d) {
            a->update(1.0f);
            a->stop();
            finished_[i] = true;
        } else {
            a->update(static_cast<float>(now / d));
        }
    }
}

// --- Repeat -----------------------------------------------------------------------------

std::unique_ptr<Repeat> Repeat::create(std::unique_ptr<FiniteTimeAction> action, unsigned times) {
    auto r = std::unique_ptr<Repeat>(new Repeat());
    r->times_ = times;
    // Must be read before the move on the next line empties the pointer.
    if (action) r->duration_ = action->getDuration() * static_cast<float>(times);
    r->inner_ = std::move(action);
    return r;
}

std::unique_ptr<Action> Repeat::clone() const { return create(inner_ ? inner_->cloneFinite() : nullptr, times_); }

void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    done_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    if (innerStarted_ && inner_) inner_->stop();
    innerStarted_ = false;
    ActionInterval::stop();
}

// First finishes the rounds whose end has passed, then updates the one in progress. With d = 1,
// three rounds and t = 0.8, now is 2.4: two rounds are completed and the third gets 0.4.
void Repeat::update(float t) {
    if (!target_ || !inner_) return;
    const double d = inner_->getDuration();
    const double now = static_cast<double>(t) * duration_;
    while (target_ && done_ < times_ && (t >= 1.0f || d <= 0 || now + kEps >= (done_ + 1) * d)) {
        // A round already in progress is only finished. One skipped over within a single step is
        // started first, so it still takes full effect.
        if (!innerStarted_) inner_->startWithTarget(target_);
        inner_->update(1.0f);
        inner_->stop();
        innerStarted_ = false;
        ++done_;
        if (d <= 0 && t < 1.0f) break;  // instant rounds: one per step until the end
    }
    // target_ is tested again because a callback in the loop may have stopped this action.
    if (target_ && done_ < times_ && t < 1.0f && d > 0) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        inner_->update(static_cast<float>((now - done_ * d) / d));
    }
}

// --- RepeatForever ----------------------------------------------------------------------

std::unique_ptr<RepeatForever> RepeatForever::create(std::unique_ptr<ActionInterval> action) {
    auto r = std::unique_ptr<RepeatForever>(new RepeatForever());
    r->inner_ = std::move(action);
    return r;
}

std::unique_ptr<Action> RepeatForever::clone() const { return create(inner_ ? inner_->cloneInterval() : nullptr); }

void RepeatForever::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    if (inner_) inner_->startWithTarget(t);
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

// Gives the frame time to the inner action and restarts it as it ends. With a round of 0.1 s and a
// frame of 0.25 s, two rounds finish and the third starts with 0.05 s.
void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    inner_->step(dt);
    // Rounds shorter than a frame each get their turn, with a bound so a tiny round
    // cannot stall the frame.
    for (int guard = 0; target_ && inner_->isDone() && guard < 64; ++guard) {
        // Read before the restart, which begins a new clock.
        double over = inner_->getOvershoot();
        inner_->stop();
        inner_->startWithTarget(target_);
        // Without time left over the new round waits for the next frame. A zero-length round also
        // stops here, so it runs once per step.
        if (inner_->getDuration() <= 0 || over <= ActionInterval::kTimeEpsilon) break;
        inner_->step(static_cast<float>(over));
    }
}

// --- instant actions --------------------------------------------------------------------

std::unique_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return std::unique_ptr<CallFunc>(new CallFunc(std::move(fn)));
}
// The clone gets a copy of the function, along with whatever it captured.
std::unique_ptr<Action> CallFunc::clone() const { return create(fn_); }
void CallFunc::update(float) {
    // Calling an empty std::function throws, so an action made without one does nothing.
    if (fn_) fn_();
}

std::unique_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    return std::unique_ptr<CallFuncN>(new CallFuncN(std::move(fn)));
}
std::unique_ptr<Action> CallFuncN::clone() const { return create(fn_); }
void CallFuncN::update(float) {
    if (fn_ && target_) fn_(target_);
}

// make_unique works here because the implicit constructor is public.
std::unique_ptr<RemoveSelf> RemoveSelf::create() { return std::make_unique<RemoveSelf>(); }
std::unique_ptr<Action> RemoveSelf::clone() const { return create(); }
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParent();
}

std::unique_ptr<Place> Place::create(Vec2 p) { return std::unique_ptr<Place>(new Place(p)); }
std::unique_ptr<Action> Place::clone() const { return create(pos_); }
void Place::update(float) {
    if (target_) target_->setPosition(pos_);
}

std::unique_ptr<Show> Show::create() { return std::make_unique<Show>(); }
std::unique_ptr<Action> Show::clone() const { return create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

std::unique_ptr<Hide> Hide::create() { return std::make_unique<Hide>(); }
std::unique_ptr<Action> Hide::clone() const { return create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

std::unique_ptr<ToggleVisibility> ToggleVisibility::create() { return std::make_unique<ToggleVisibility>(); }
std::unique_ptr<Action> ToggleVisibility::clone() const { return create(); }
// Flips the current state, so running it twice cancels out, unlike Show and Hide.
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

}  // namespace engine
