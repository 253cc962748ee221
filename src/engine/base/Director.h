#pragma once
// Runs the frame loop and owns the running scene.
//
// One frame (mainLoop(dt)), input already dispatched:
//   1. a scene asked for with runWithScene/replaceScene becomes the running one;
//   2. scheduler: actions, then per-frame updates and timers;
//   3. the audio player's update (finish callbacks);
//   4. the running scene is drawn into the backend's renderer;
//   5. nodes detached during the frame are destroyed;
//   6. a requested screen capture is written.
//
// Design resolution 768 x 1024 with the height fixed: the visible width follows the
// frame's aspect ratio, held between the narrowest width the layout supports (3/4 of the
// design width unless set) and the design width. A frame outside that range shows the
// design area whole inside it (designArea), with bands beyond either end; the visible
// origin is (0, 0).
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GraphicsBackend;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

class Director {
public:
    static Director* getInstance();
    // Back to a blank state (tests): drops the scenes, timers, actions, listeners, caches.
    static void reset();

    // --- display --------------------------------------------------------------------------
    void setDesignResolutionSize(float width, float height);  // height fixed
    // The visible widths the layout supports, in design points (narrowest, widest).
    void setVisibleWidthRange(float narrowest, float widest);
    float getNarrowestVisibleWidth() const;
    float getWidestVisibleWidth() const;
    // Where the design area sits in a drawable of w x h pixels (origin top left): all of
    // it when its aspect is in range, else the largest box of the nearest supported aspect,
    // centred. Backends draw into that box and hand its size to setFrameSize.
    Rect designArea(float widthPx, float heightPx) const;
    // The design area's size in pixels; the visible width follows its aspect ratio, never
    // below the narrowest (a narrower frame is drawn squeezed: use designArea).
    void setFrameSize(float widthPx, float heightPx);
    Size getFrameSize() const { return frameSize_; }
    Size getDesignResolutionSize() const { return design_; }
    Size getVisibleSize() const { return visible_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    Size getWinSize() const { return visible_; }
    // Pixels per design point.
    float getContentScale() const { return frameSize_.height > 0 ? frameSize_.height / visible_.height : 1.0f; }
    // Window pixel (origin top left, y down) -> design point (origin lower left, y up).
    Vec2 convertFrameToDesign(float px, float py) const;

    void setClearColor(const Color4B& c) { clear_ = c; }
    Color4B getClearColor() const { return clear_; }
    void setDisplayStats(bool) {}

    // --- scenes ---------------------------------------------------------------------------
    void runWithScene(std::unique_ptr<Scene> scene);
    // Takes effect at the start of the next frame; a transition scene plays first.
    void replaceScene(std::unique_ptr<Scene> scene);
    Scene* getRunningScene() const;  // the transition while one plays
    // The scene being shown or coming in (the destination while a transition plays).
    Scene* getCurrentContentScene() const;
    bool isSendCleanupToScene() const { return true; }

    // --- loop -----------------------------------------------------------------------------
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    // One frame with the given time step (see the top of this file).
    void mainLoop(float dt);
    // The real-time loop: polls input, runs a frame, sleeps until the next one (never
    // spinning; while the animation is stopped it sleeps in longer naps). pollInput returns
    // false to quit.
    void runLoop(const std::function<bool()>& pollInput);
    void end() { quit_ = true; }
    bool isQuitting() const { return quit_; }
    // Background: the loop runs no frames until startAnimation.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Freezes actions and timers (drawing goes on).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    float getDeltaTime() const { return lastDt_; }
    uint64_t getTotalFrames() const { return frames_; }
    double getTotalTime() const { return totalTime_; }  // sum of the frame steps run

    // --- services -------------------------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const { return dispatcher_.get(); }
    TextureCache* getTextureCache() const { return textures_.get(); }
    // Not owned. Without one the director uses a null backend (no pixels, real sizes).
    void setGraphicsBackend(GraphicsBackend* backend) { backend_ = backend; }
    GraphicsBackend* getGraphicsBackend() const;
    Renderer* getRenderer() const;
    void purgeCachedData();

    // Saves the next drawn frame as a PNG (through the backend); done(ok, fullPath) runs
    // after that frame.
    void captureScreen(const std::string& fullPath, std::function<void(bool, const std::string&)> done);

    // --- lifetime -------------------------------------------------------------------------
    // Nodes detached from the tree wait here until the end of the frame.
    void deferDestroy(std::unique_ptr<Node> node);
    void destroyDetachedNodes();
    size_t pendingDestroyCount() const { return graveyard_.size(); }
    // Monotonic counter handed to nodes for their order of arrival.
    uint64_t nextArrival() { return ++arrival_; }

    // Used by transitions when they are done: the destination becomes the running scene.
    void finishTransition(std::unique_ptr<Scene> destination);

    ~Director();

private:
    Director();
    void applyNextScene();
    void drawScene();

    Size design_{768, 1024};
    float narrowest_ = 0, widest_ = 0;  // 0: 3/4 of the design width, the design width
    Size frameSize_{768, 1024};
    Size visible_{768, 1024};
    Color4B clear_{0, 0, 0, 255};

    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> next_;
    bool hasNext_ = false;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    std::unique_ptr<TextureCache> textures_;
    GraphicsBackend* backend_ = nullptr;
    std::unique_ptr<GraphicsBackend> nullBackend_;
    std::vector<std::unique_ptr<Node>> graveyard_;

    struct Capture {
        std::string path;
        std::function<void(bool, const std::string&)> done;
    };
    std::vector<Capture> captures_;

    double interval_ = 1.0 / 45.0;
    bool animating_ = true;
    bool paused_ = false;
    bool quit_ = false;
    bool inFrame_ = false;
    float lastDt_ = 0;
    uint64_t frames_ = 0;
    double totalTime_ = 0;
    uint64_t arrival_ = 0;
};

}  // namespace engine
