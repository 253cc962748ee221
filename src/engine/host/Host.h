#pragma once
// What the desktop, browser and headless runners share, written once: the application's
// start and its lifecycle, pointers, keys, vibration, frames and their pacing, script steps
// and screenshots. A platform supplies only what is its own (the Platform below); its
// runner translates the platform's events into the calls here.
//
//  - background: the application's background step (the game saves there), all touches
//    cancelled; nothing counts before the first frame (a window manager's hide/show while a
//    window first appears), except closing, which always saves. Presses and keys in the
//    background are ignored; moves and releases of touches still held are not
//  - pointers: the mouse is touch 0, fingers get 1, 2, ... in the order they land
//  - vibration: the platform's device when it has one, else a decaying shake of the frame
//  - F12: a numbered screenshot on any screen, into the screenshot folder
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Application.h"
#include "engine/base/RunScript.h"
#include "engine/base/Types.h"
#include "engine/event/KeyCode.h"
#include "engine/host/FramePacer.h"

namespace engine::host {

using AppFactory = std::function<std::unique_ptr<Application>()>;

// What the program adds to a run; the host knows nothing of the program's bridge.
struct RunHooks {
    std::string versionName;  // for the log's first line
    // Handed the host's vibration (milliseconds) once the run is up, and an empty function
    // before it goes.
    std::function<void(std::function<void(int ms)>)> setVibrator;
};

class Platform {
public:
    virtual ~Platform() = default;
    // Before each frame: the drawable's size, which may have changed since the last.
    virtual void followDrawableSize() {}
    // After each frame.
    virtual void present() {}
    // True when a device vibrated; false leaves it to the shake.
    virtual bool rumble(int ms) { return false; }
    // The shake's offset of the whole frame, in design points.
    virtual void setFrameOffset(Vec2 offset) {}
    // A script's pad step (button names as in RunScript.h).
    virtual void scriptPad(const std::string& button, bool down) {}
    // A screenshot or a script's shot was written (or not).
    virtual void shotWritten(const std::string& path, bool ok) {}
};

class Host {
public:
    static constexpr int64_t kMouse = INT64_MIN;  // the pointer source of the mouse; fingers use their own ids

    explicit Host(Platform& platform);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // --- start and end ------------------------------------------------------------------
    // Makes the application and launches it; false (logged) when it did not start. The
    // first log line names the version, the resources and the saves.
    bool launch(const AppFactory& make, const RunHooks& hooks, const std::string& resources,
                const std::string& saves);
    Application* application() const { return app_.get(); }
    // The background step of closing, which always saves (once).
    void close();
    // Vibration handed back, the director reset, the application gone.
    void shutdown();

    // --- lifecycle ------------------------------------------------------------------------
    void enterBackground();
    void enterForeground();
    bool inBackground() const { return background_; }

    // --- input ----------------------------------------------------------------------------
    // A pointer from a platform's source id (kMouse, or its finger id), in design points.
    // Returns whether the host took it.
    bool pointerDown(int64_t source, Vec2 p);
    bool pointerMove(int64_t source, Vec2 p);
    bool pointerUp(int64_t source, Vec2 p);
    bool pointerHeld(int64_t source) const { return pointers_.count(source) != 0; }
    // Focus lost: every touch is cancelled.
    void cancelPointers();
    // Every key, from a keyboard, a script or a game controller.
    void key(KeyCode k, bool down);
    // Touches by their touch id, as a script or a test gives them.
    void touch(int id, Vec2 p, int phase);  // 0 down, 1 move, 2 up
    enum : int { kDown = 0, kMove = 1, kUp = 2 };

    // --- vibration and screenshots ----------------------------------------------------------
    void vibrate(int ms);
    // Where F12 screenshots go (created when missing).
    void setScreenshotDir(const std::string& dir) { shotDir_ = dir; }
    void screenshot();

    // --- script ---------------------------------------------------------------------------
    void setScript(Script script);
    const Script& script() const { return script_; }
    bool scriptUses(ScriptStep::Kind kind) const;
    // Every step of the script has run.
    bool scriptFinished() const { return nextStep_ >= script_.steps.size(); }
    // Game time after which the run ends (< 0: none).
    void setTimeLimit(double seconds) { limit_ = seconds; }
    double timeLimit() const { return limit_; }
    bool timeUp() const { return limit_ >= 0 && time_ >= limit_ - 1e-9; }
    // The steps due at the run's time, in order.
    void runSteps();
    void requestQuit() { quit_ = true; }
    // A script's quit, or the application asked the director to end.
    bool quitRequested() const { return quit_; }
    int pendingShots() const { return pendingShots_; }
    int failedShots() const { return failedShots_; }

    // --- frames ---------------------------------------------------------------------------
    // One frame of dt: the drawable's size, the shake, the director's frame, present.
    void frame(float dt);
    // A real-time loop's turn at `now` (monotonic seconds): the script's due steps and a
    // frame, when the pacer says one is due; never in the background or while the animation
    // is stopped. With fixed steps each frame is one animation interval on the manual clock,
    // so a script's times land on the frames they do in a headless run. True when a frame ran.
    bool tick(double now);
    void setFixedSteps(bool on) { fixedSteps_ = on; }
    // Seconds from `now` until the next frame is due.
    double untilNextFrame(double now) const { return pacer_.untilNext(now); }
    // A manual clock's turn: the due steps, then a frame of one animation interval. False
    // when the run ends instead (a quit, the time limit, the animation stopped).
    bool stepManual();
    // A frame of dt on the manual clock.
    void stepManual(float dt);
    // A shot asked for just before the end still gets its frame.
    void finishShots();

    double time() const { return time_; }
    uint64_t frames() const { return frames_; }

private:
    void updateShake();

    Platform& platform_;
    std::unique_ptr<Application> app_;
    std::function<void(std::function<void(int)>)> setVibrator_;
    FramePacer pacer_;
    bool fixedSteps_ = false;

    bool background_ = false;
    bool closed_ = false;
    bool quit_ = false;
    uint64_t frames_ = 0;
    double time_ = 0;  // game time of the run: the frame steps so far

    std::map<int64_t, int> pointers_;  // source -> touch id
    int nextFinger_ = 1;

    double shakeStart_ = 0, shakeLength_ = 0;

    std::string shotDir_;
    int64_t lastShot_ = 0;

    Script script_;
    size_t nextStep_ = 0;
    double limit_ = -1;
    int pendingShots_ = 0;
    int failedShots_ = 0;
};

// Reads and parses a script file; false with the reason ("script 'x' cannot be read:
// No such file or directory", "script 'x', line 2: ...") when it cannot be used.
bool loadScript(const std::string& path, Script* out, std::string* why);

}  // namespace engine::host
