/*
 * Runs the engine with no window, for tests and scripted runs. The constructor claims two globals,
 * the director and the clock, and the destructor gives them back, so a second live driver would
 * reset the first one's director. Time moves only through step, which passes each dt to the host
 * for one frame; advance, advanceFrames, tap and drag all end up there. Input goes to the
 * dispatcher at once, and its effect on the screen needs a later frame.
 */
#include "engine/headless/HeadlessDriver.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/Label.h"
#include "engine/node/Scene.h"

namespace engine {

HeadlessDriver::HeadlessDriver(Size frameSize)
    : backend_(std::make_unique<NullGraphicsBackend>()), host_(std::make_unique<host::Host>(platform_)) {
    // Starting from a fresh director keeps a previous run's scenes and settings out of this one.
    Director::reset();
    Clock::setManual(true);
    Director* d = Director::getInstance();
    d->setGraphicsBackend(backend_.get());
    d->setFrameSize(frameSize.width, frameSize.height);
}

HeadlessDriver::~HeadlessDriver() {
    // The director holds a raw pointer to backend_, so it is reset here, before the members are
    // destroyed.
    Director::reset();
    Clock::setManual(false);
}

void HeadlessDriver::runWithScene(std::unique_ptr<Scene> scene) {
    Director* d = Director::getInstance();
    if (d->getRunningScene()) d->replaceScene(std::move(scene));
    else d->runWithScene(std::move(scene));
}

void HeadlessDriver::step(float dt) {
    // Added before the frame, so that now() inside a frame already gives the frame's end; the
    // host's own time() moves only afterwards.
    time_ += dt;
    host_->stepManual(dt);
}

void HeadlessDriver::advance(float seconds) {
    double interval = Director::getInstance()->getAnimationInterval();
    double left = seconds;
    // At 1/45 s, advance(0.5f) runs 22 full frames and one of about 0.011 s. The tolerance keeps a
    // rounding leftover from adding an almost empty frame, and zero or negative seconds run none.
    while (left > 1e-9) {
        double dt = left < interval ? left : interval;
        step(static_cast<float>(dt));
        left -= dt;
    }
}

void HeadlessDriver::advanceFrames(int frames) {
    float dt = static_cast<float>(Director::getInstance()->getAnimationInterval());
    for (int i = 0; i < frames; ++i) step(dt);
}

void HeadlessDriver::touchDown(Vec2 p, int id) { host_->touch(id, p, host::Host::kDown); }
void HeadlessDriver::touchMove(Vec2 p, int id) { host_->touch(id, p, host::Host::kMove); }
void HeadlessDriver::touchUp(Vec2 p, int id) { host_->touch(id, p, host::Host::kUp); }
// Goes past the host, whose touch() knows no cancel phase and would treat any other number as a
// release.
void HeadlessDriver::touchCancel(int id) { Director::getInstance()->getEventDispatcher()->touchCancelled(id); }

void HeadlessDriver::tap(Vec2 p, int id) {
    touchDown(p, id);
    advanceFrames(1);
    touchUp(p, id);
}

void HeadlessDriver::drag(Vec2 from, Vec2 to, int steps, int id) {
    // Zero or negative steps still give one move, which lands on the end point.
    if (steps < 1) steps = 1;
    touchDown(from, id);
    for (int i = 1; i <= steps; ++i) {
        // The frame comes before the move, so the press is seen first. From x 0 to 100 in 5 steps,
        // the moves land at 20, 40, 60, 80 and 100.
        advanceFrames(1);
        float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(from + (to - from) * t, id);
    }
    advanceFrames(1);
    touchUp(to, id);
}

void HeadlessDriver::keyDown(KeyCode k) { host_->key(k, true); }
void HeadlessDriver::keyUp(KeyCode k) { host_->key(k, false); }

void HeadlessDriver::enterBackground() { host_->enterBackground(); }
void HeadlessDriver::enterForeground() { host_->enterForeground(); }

Scene* HeadlessDriver::runningScene() const { return Director::getInstance()->getCurrentContentScene(); }

Node* HeadlessDriver::find(const std::string& path) const {
    Scene* s = runningScene();
    return s ? s->findDescendant(path) : nullptr;
}

std::string HeadlessDriver::dumpTree() const { return dumpNodeTree(runningScene()); }

namespace {
std::string kindOf(const Node* n) {
    const char* mangled = typeid(*n).name();
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : mangled;
    // The demangled name is allocated with malloc and belongs to the caller; freeing null is
    // harmless when demangling failed.
    std::free(d);
    if (out.rfind("engine::", 0) == 0) out = out.substr(8);
    return out;
}

void dump(const Node* n, int depth, int maxDepth, std::string& out) {
    char buf[256];
    // The width argument pads an empty string, which indents by two spaces a level. The buffer
    // cuts off a very long kind, while names and label texts are appended to the string directly
    // and stay whole.
    std::snprintf(buf, sizeof buf, "%*s%s", depth * 2, "", kindOf(n).c_str());
    out += buf;
    if (!n->getName().empty()) out += " '" + n->getName() + "'";
    if (n->getTag() != Node::INVALID_TAG) out += " tag=" + std::to_string(n->getTag());
    Vec2 p = n->getPosition();
    std::snprintf(buf, sizeof buf, " pos=(%.1f,%.1f) size=(%.0fx%.0f) z=%d op=%d%s", p.x, p.y, n->getContentSize().width,
                  n->getContentSize().height, n->getLocalZOrder(), n->getOpacity(), n->isVisible() ? "" : " hidden");
    out += buf;
    if (auto* l = dynamic_cast<const Label*>(n)) out += " \"" + l->getString() + "\"";
    out += '\n';
    // Checked after the node is written, so a maxDepth of 0 still prints the root.
    if (depth >= maxDepth) return;
    for (const Node* c : n->sortedChildren()) dump(c, depth + 1, maxDepth, out);
}
}  // namespace

std::string dumpNodeTree(const Node* root, int maxDepth) {
    std::string out;
    if (root) dump(root, 0, maxDepth, out);
    return out;
}

}  // namespace engine
