/*
 * Plays a scene change by holding both scenes and drawing them until the time is up. The director
 * hands over the outgoing scene through start, and entering brings the destination on stage and
 * schedules advance. Each step adds to the elapsed time, from which the subclasses derive what to
 * draw. At the end finishNow takes the outgoing scene off stage and returns ownership of the
 * destination.
 */
#include "engine/scene/Transition.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
const std::string kStepKey = "__transition";

void drawCover(const RenderState& st, Color3B c, uint8_t opacity) {
    if (!st.renderer || opacity == 0) return;
    Size s = Director::getInstance()->getVisibleSize();
    Color4B col{c.r, c.g, c.b, opacity};
    // Corners run lower left, lower right, upper left, upper right; the two triangles share the
    // diagonal between corners 1 and 2.
    Vertex v[4] = {{{0, 0}, col, {0, 1}}, {{s.width, 0}, col, {1, 1}}, {{0, s.height}, col, {0, 0}},
                   {{s.width, s.height}, col, {1, 0}}};
    static const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    st.renderer->drawTriangles(nullptr, v, 4, idx, 6, BlendFunc::ALPHA_NON_PREMULTIPLIED);
}
}  // namespace

TransitionScene::TransitionScene(float duration, std::unique_ptr<Scene> in)
    : duration_(duration > 0 ? duration : 0), in_(std::move(in)) {}

void TransitionScene::start(std::unique_ptr<Scene> outgoing) {
    out_ = std::move(outgoing);
    if (out_ && out_->isRunning()) out_->onExitTransitionDidStart();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (in_ && !in_->isRunning()) in_->onEnter();
    schedule([this](float dt) { advance(dt); }, 0.0f, kStepKey);
}

void TransitionScene::onExit() {
    Scene::onExit();
    // After finishNow both pointers are null, so a destination already handed back is not made to
    // exit here.
    if (in_ && in_->isRunning()) in_->onExit();
    if (out_ && out_->isRunning()) out_->onExit();
}

void TransitionScene::advance(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // The small tolerance absorbs rounding in the summed steps: with a duration of 0.5, an elapsed
    // 0.4999995 already counts as done.
    if (elapsed_ + 1e-6 < duration_) return;
    elapsed_ = duration_;
    Director::getInstance()->finishTransition(finishNow());
}

std::unique_ptr<Scene> TransitionScene::finishNow() {
    // Set first so that a later advance returns at once and cannot finish twice.
    finished_ = true;
    unschedule(kStepKey);
    if (out_) {
        if (out_->isRunning()) out_->onExit();
        Director::getInstance()->deferDestroy(std::move(out_));
    }
    return std::move(in_);
}

void TransitionScene::visit(const RenderState& parentState, bool parentChanged) {
    if (!isVisible()) return;
    drawScenes(parentState, parentChanged);
}

std::unique_ptr<TransitionInstant> TransitionInstant::create(std::unique_ptr<Scene> s) {
    return std::unique_ptr<TransitionInstant>(new TransitionInstant(std::move(s)));
}

void TransitionInstant::drawScenes(const RenderState& st, bool changed) {
    if (in_) in_->visit(st, changed);
}

std::unique_ptr<TransitionFade> TransitionFade::create(float d, std::unique_ptr<Scene> s, const Color3B& c) {
    return std::unique_ptr<TransitionFade>(new TransitionFade(d, std::move(s), c));
}

uint8_t TransitionFade::coverOpacity() const {
    float p = std::clamp(getProgress(), 0.0f, 1.0f);
    // Rises to full at the midpoint and falls again: progress 0.25 and 0.75 both give 0.5, which
    // rounds to 128.
    float a = p < 0.5f ? p * 2 : (1 - p) * 2;
    return static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void TransitionFade::drawScenes(const RenderState& st, bool changed) {
    // The scenes swap at 0.5, exactly where the cover is fully opaque, so the cut is hidden.
    Scene* shown = getProgress() < 0.5f ? out_.get() : in_.get();
    if (shown) shown->visit(st, changed);
    drawCover(st, fadeColor_, coverOpacity());
}

std::unique_ptr<TransitionCrossFade> TransitionCrossFade::create(float d, std::unique_ptr<Scene> s) {
    return std::unique_ptr<TransitionCrossFade>(new TransitionCrossFade(d, std::move(s)));
}

void TransitionCrossFade::drawScenes(const RenderState& st, bool changed) {
    if (in_) in_->visit(st, changed);
    if (out_) {
        RenderState faded = st;
        // At progress 0.25 the outgoing scene keeps 0.75 of the inherited alpha; at 1 it is not
        // drawn at all.
        faded.alpha = st.alpha * (1.0f - std::clamp(getProgress(), 0.0f, 1.0f));
        if (faded.alpha > 0) out_->visit(faded, true);
    }
}

}  // namespace engine
