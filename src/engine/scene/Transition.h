#pragma once
// Scene transitions. replaceScene(TransitionFade::create(2.0f, std::move(next), Color3B::WHITE))
// plays the transition, then the destination becomes the running scene. Touches are not
// dispatched while a transition plays.
#include <memory>

#include "engine/node/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    bool isTransition() const override { return true; }
    float getDuration() const { return duration_; }
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    // Progress 0..1 of the transition.
    float getProgress() const { return duration_ > 0 ? static_cast<float>(elapsed_ / duration_) : 1.0f; }

    // Called by the director when the transition starts running.
    void start(std::unique_ptr<Scene> outgoing);
    // Ends at once: the outgoing scene leaves, the destination (still on stage) is handed back.
    std::unique_ptr<Scene> finishNow();
    void visit(const RenderState& parentState, bool parentTransformChanged) override;
    void onEnter() override;
    void onExit() override;

protected:
    TransitionScene(float duration, std::unique_ptr<Scene> in);
    virtual void drawScenes(const RenderState& state, bool changed) = 0;
    void advance(float dt);

    float duration_ = 0;
    double elapsed_ = 0;
    std::unique_ptr<Scene> in_;
    std::unique_ptr<Scene> out_;
    bool finished_ = false;
};

// Instant: the destination at once (same as replaceScene with the scene itself).
class TransitionInstant : public TransitionScene {
public:
    static std::unique_ptr<TransitionInstant> create(std::unique_ptr<Scene> scene);

protected:
    explicit TransitionInstant(std::unique_ptr<Scene> s) : TransitionScene(0, std::move(s)) {}
    void drawScenes(const RenderState& state, bool changed) override;
};

// The outgoing scene fades into a colour during the first half, the destination fades out
// of it during the second.
class TransitionFade : public TransitionScene {
public:
    static std::unique_ptr<TransitionFade> create(float duration, std::unique_ptr<Scene> scene,
                                                  const Color3B& color = Color3B::BLACK);
    Color3B getColor() const { return fadeColor_; }
    // Opacity of the colour cover at the current progress.
    uint8_t coverOpacity() const;

protected:
    TransitionFade(float d, std::unique_ptr<Scene> s, Color3B c) : TransitionScene(d, std::move(s)), fadeColor_(c) {}
    void drawScenes(const RenderState& state, bool changed) override;

private:
    Color3B fadeColor_;
};

// The outgoing scene is drawn over the destination with its opacity going from 255 to 0.
class TransitionCrossFade : public TransitionScene {
public:
    static std::unique_ptr<TransitionCrossFade> create(float duration, std::unique_ptr<Scene> scene);

protected:
    TransitionCrossFade(float d, std::unique_ptr<Scene> s) : TransitionScene(d, std::move(s)) {}
    void drawScenes(const RenderState& state, bool changed) override;
};

}  // namespace engine
