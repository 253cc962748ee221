/*
 * Defines a family of wrappers that keep the timing of an interval action and change only how its
 * progress runs. ActionEase owns the inner action and forwards bent progress to it; subclasses
 * supply the curve. EaseFunction takes the curve as a callable, and the named eases are generated
 * by two macros that are undefined again at the end.
 */
#pragma once
// Eases wrap an interval action and bend its progress with a curve from Ease.h.
#include <functional>
#include <memory>

#include "engine/action/Action.h"

namespace engine {

// The duration is taken from the inner action at construction, so changing the inner one later
// does not alter the wrapper's timing.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    // With the curve t * t, progress 0.5 reaches the inner action as 0.25.
    void update(float t) override {
        if (inner_) inner_->update(curve(t));
    }
    // The result is not clamped, so a curve may pass values below 0 or above 1 to the inner
    // action.
    virtual float curve(float t) const = 0;
    // The wrapper keeps ownership, so the pointer is valid only while the wrapper lives.
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    explicit ActionEase(std::unique_ptr<ActionInterval> inner);
    // May be null, which is why each use tests it first.
    std::unique_ptr<ActionInterval> inner_;
};

// Any curve.
class EaseFunction : public ActionEase {
public:
    // The function must not be empty: curve() calls it without a test, and an empty std::function
    // throws.
    static std::unique_ptr<EaseFunction> create(std::unique_ptr<ActionInterval> action, std::function<float(float)> f);
    std::unique_ptr<Action> clone() const override;
    float curve(float t) const override { return f_(t); }

private:
    EaseFunction(std::unique_ptr<ActionInterval> a, std::function<float(float)> f) : ActionEase(std::move(a)), f_(std::move(f)) {}
    std::function<float(float)> f_;
};

// The constructor is private, so instances come from create() or clone(), both of which return
// owning pointers.
#define ENGINE_DECLARE_EASE(Name)                                                       \
    class Name : public ActionEase {                                                    \
    public:                                                                             \
        static std::unique_ptr<Name> create(std::unique_ptr<ActionInterval> action);   \
        std::unique_ptr<Action> clone() const override;                                 \
        float curve(float t) const override;                                            \
                                                                                        \
    private:                                                                            \
        explicit Name(std::unique_ptr<ActionInterval> a) : ActionEase(std::move(a)) {}  \
    };

// getParameter(): the period or the rate.
#define ENGINE_DECLARE_EASE_PARAM(Name, Param, Default)                                          \
    class Name : public ActionEase {                                                             \
    public:                                                                                      \
        static std::unique_ptr<Name> create(std::unique_ptr<ActionInterval> action, float Param = Default); \
        std::unique_ptr<Action> clone() const override;                                          \
        float curve(float t) const override;                                                     \
        float getParameter() const { return param_; }                                            \
                                                                                                 \
    private:                                                                                     \
        Name(std::unique_ptr<ActionInterval> a, float p) : ActionEase(std::move(a)), param_(p) {} \
        float param_;                                                                            \
    };

// The last argument is the default for create(): without a second argument EaseElasticIn gets
// period 0.3 and EaseIn gets rate 2.
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBackInOut)
ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseBounceOut)
ENGINE_DECLARE_EASE_PARAM(EaseElasticIn, period, 0.3f)
ENGINE_DECLARE_EASE_PARAM(EaseElasticOut, period, 0.3f)
ENGINE_DECLARE_EASE_PARAM(EaseElasticInOut, period, 0.3f)
ENGINE_DECLARE_EASE_PARAM(EaseIn, rate, 2.0f)
ENGINE_DECLARE_EASE_PARAM(EaseOut, rate, 2.0f)
ENGINE_DECLARE_EASE_PARAM(EaseInOut, rate, 2.0f)

#undef ENGINE_DECLARE_EASE
#undef ENGINE_DECLARE_EASE_PARAM

}  // namespace engine
