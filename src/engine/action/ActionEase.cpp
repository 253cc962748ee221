/*
 * Implements the wrappers that bend the progress of an interval action. A wrapper starts and stops
 * its inner action together with itself, but drives it only through update(), with progress
 * already passed through curve(). Two macros generate the create(), clone() and curve() bodies of
 * the named eases.
 */
#include "engine/action/ActionEase.h"

#include "engine/action/Ease.h"

namespace engine {

// The duration is read before the body moves the pointer away. A null inner action gives duration
// 0.
ActionEase::ActionEase(std::unique_ptr<ActionInterval> inner) : ActionInterval(inner ? inner->getDuration() : 0) {
    inner_ = std::move(inner);
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action needs its own target and start state, because update() is called on it
    // directly.
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // The inner action is stopped too, otherwise it would keep its target after the wrapper let
    // go.
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

std::unique_ptr<EaseFunction> EaseFunction::create(std::unique_ptr<ActionInterval> a, std::function<float(float)> f) {
    return std::unique_ptr<EaseFunction>(new EaseFunction(std::move(a), std::move(f)));
}
// The inner action has a single owner, so it is cloned, while the function is copied.
std::unique_ptr<Action> EaseFunction::clone() const { return create(inner_ ? inner_->cloneInterval() : nullptr, f_); }

// expr is pasted into curve(), so it has to use the parameter name t.
#define ENGINE_DEFINE_EASE(Name, expr)                                                  \
    std::unique_ptr<Name> Name::create(std::unique_ptr<ActionInterval> a) {             \
        return std::unique_ptr<Name>(new Name(std::move(a)));                           \
    }                                                                                   \
    std::unique_ptr<Action> Name::clone() const { return create(inner_ ? inner_->cloneInterval() : nullptr); } \
    float Name::curve(float t) const { return expr; }

// clone() passes param_ on, so an EaseIn made with rate 3 is copied with rate 3, not the default
// 2.
#define ENGINE_DEFINE_EASE_PARAM(Name, expr)                                            \
    std::unique_ptr<Name> Name::create(std::unique_ptr<ActionInterval> a, float p) {    \
        return std::unique_ptr<Name>(new Name(std::move(a), p));                        \
    }                                                                                   \
    std::unique_ptr<Action> Name::clone() const { return create(inner_ ? inner_->cloneInterval() : nullptr, param_); } \
    float Name::curve(float t) const { return expr; }

// Each name needs a declaration of the same form, plain or with a parameter, in ActionEase.h.
ENGINE_DEFINE_EASE(EaseSineIn, ease::sineIn(t))
ENGINE_DEFINE_EASE(EaseSineOut, ease::sineOut(t))
ENGINE_DEFINE_EASE(EaseSineInOut, ease::sineInOut(t))
ENGINE_DEFINE_EASE(EaseBackIn, ease::backIn(t))
ENGINE_DEFINE_EASE(EaseBackOut, ease::backOut(t))
ENGINE_DEFINE_EASE(EaseBackInOut, ease::backInOut(t))
ENGINE_DEFINE_EASE(EaseExponentialIn, ease::exponentialIn(t))
ENGINE_DEFINE_EASE(EaseExponentialOut, ease::exponentialOut(t))
ENGINE_DEFINE_EASE(EaseBounceOut, ease::bounceOut(t))
ENGINE_DEFINE_EASE_PARAM(EaseElasticIn, ease::elasticIn(t, param_))
ENGINE_DEFINE_EASE_PARAM(EaseElasticOut, ease::elasticOut(t, param_))
ENGINE_DEFINE_EASE_PARAM(EaseElasticInOut, ease::elasticInOut(t, param_))
ENGINE_DEFINE_EASE_PARAM(EaseIn, ease::easeIn(t, param_))
ENGINE_DEFINE_EASE_PARAM(EaseOut, ease::easeOut(t, param_))
ENGINE_DEFINE_EASE_PARAM(EaseInOut, ease::easeInOut(t, param_))

}  // namespace engine
