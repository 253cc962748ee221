#pragma once
// The host (engine/host/Host.h) on a manual clock, without a window: the runners'
// lifecycle, keys and frames, touches at design coordinates, node state by name, and the
// draw list of the last frame.
//
//   HeadlessDriver d;                  // installs the null backend, manual clock
//   d.runWithScene(MyScene::create());
//   d.advance(0.5f);                   // frames of 1/45 s (the last one shorter)
//   d.tap({384, 200});
//   auto* label = d.find<Label>("COUNTER/GAME");
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/event/KeyCode.h"
#include "engine/headless/NullGraphicsBackend.h"
#include "engine/headless/RecordingRenderer.h"
#include "engine/host/Host.h"
#include "engine/node/Node.h"

namespace engine {

class Scene;

class HeadlessDriver {
public:
    // frameSize in pixels; the visible width follows its aspect ratio.
    explicit HeadlessDriver(Size frameSize = {768, 1024});
    ~HeadlessDriver();  // resets the director and the clock
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    void runWithScene(std::unique_ptr<Scene> scene);
    // One frame of exactly dt seconds.
    void step(float dt);
    // Frames of the animation interval until `seconds` have passed; the last frame takes
    // the remainder, so time is exact.
    void advance(float seconds);
    void advanceFrames(int frames);
    // The run's time, also inside a frame: the time that frame ends at.
    double now() const { return time_; }

    // Touches in design coordinates, by touch id. They are dispatched at once (like input
    // before a frame); a press in the background is ignored, as on a device.
    void touchDown(Vec2 p, int id = 0);
    void touchMove(Vec2 p, int id = 0);
    void touchUp(Vec2 p, int id = 0);
    void touchCancel(int id = 0);
    // Down and up at the same point, with one frame between.
    void tap(Vec2 p, int id = 0);
    // Down, moves in `steps` frames, up.
    void drag(Vec2 from, Vec2 to, int steps = 5, int id = 0);
    void keyDown(KeyCode k);
    void keyUp(KeyCode k);
    // The host's lifecycle: the application's step (or, without one, the loop stopped and
    // started), touches cancelled; nothing before the first frame.
    void enterBackground();
    void enterForeground();
    host::Host& host() { return *host_; }

    Scene* runningScene() const;
    // Name or "A/B/C" path searched from the running scene.
    Node* find(const std::string& nameOrPath) const;
    template <class T>
    T* find(const std::string& nameOrPath) const { return dynamic_cast<T*>(find(nameOrPath)); }

    const std::vector<DrawCommand>& lastFrame() const { return backend_->recorder().lastFrame(); }
    RecordingRenderer& recorder() { return backend_->recorder(); }
    NullGraphicsBackend& backend() { return *backend_; }
    // A readable dump of the running tree (name, kind, position, opacity, visibility, z).
    std::string dumpTree() const;

private:
    std::unique_ptr<NullGraphicsBackend> backend_;
    host::Platform platform_;  // nothing to present, rumble or follow
    std::unique_ptr<host::Host> host_;
    double time_ = 0;
};

// The same dump for any subtree.
std::string dumpNodeTree(const Node* root, int maxDepth = 64);

}  // namespace engine
