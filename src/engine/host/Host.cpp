/*
 * Runs an application for a platform, turning its events into touches and keys at the director's
 * dispatcher and its time into frames. The real-time tick and the manual stepManual() both run the
 * due script steps first and then meet in frame, the one place where time_ and frames_ grow. The
 * flags background_, closed_ and quit_ decide what still gets through. A run goes from launch
 * through frames to close and then shutdown, in that order, because close needs the application
 * that shutdown frees.
 */
#include "engine/host/Host.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Log.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/host/Screenshots.h"
#include "engine/host/Shake.h"

namespace engine::host {

namespace {

// "shots/a.png" gives "shots"; "a.png" and "/a.png" give an empty string, meaning there is no
// folder to create.
std::string parentDir(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

}  // namespace

Host::Host(Platform& platform) : platform_(platform) {}

Host::~Host() = default;

bool Host::launch(const AppFactory& make, const RunHooks& hooks, const std::string& resources,
                  const std::string& saves) {
    setVibrator_ = hooks.setVibrator;
    // Set before the application is made, so it can vibrate while launching. The function holds
    // this host, so shutdown has to take it back before the host goes.
    if (setVibrator_) setVibrator_([this](int ms) { vibrate(ms); });
    engine::trace("palmora %s: resources %s, saves %s", hooks.versionName.c_str(), resources.c_str(), saves.c_str());
    app_ = make ? make() : nullptr;
    // A missing factory, a factory that returns null and an application that refuses to start all
    // end the same way.
    if (!app_ || !app_->applicationDidFinishLaunching()) {
        engine::log("palmora: the application did not start");
        return false;
    }
    return true;
}

void Host::close() {
    if (closed_) return;
    // Set even when the host is already in the background, where the application's step has run
    // and is not repeated. Once closed, tick draws nothing and enterForeground does nothing.
    closed_ = true;
    engine::trace("ran %llu frames in %.2f s of game time", static_cast<unsigned long long>(frames_), time_);
    // Closing never loses play: the background step saves, also before the first frame.
    if (background_) return;
    background_ = true;
    engine::trace("to the background at %.2f s", time_);
    cancelPointers();
    // Without a launched application, one that exists on its own still gets the step.
    if (Application* a = app_ ? app_.get() : Application::getInstance()) a->applicationDidEnterBackground();
}

void Host::shutdown() {
    if (setVibrator_) setVibrator_({});
    setVibrator_ = nullptr;
    // The director goes first, while the application still exists for whatever is torn down with
    // it.
    Director::reset();
    app_.reset();
}

void Host::enterBackground() {
    // The window manager's hide/show pair while the window first appears is no visit to
    // the background: nothing counts before the first frame.
    if (background_ || frames_ == 0) return;
    background_ = true;
    engine::trace("to the background at %.2f s", time_);
    // Touches end before the application's step, so it does not save in the middle of a press. A
    // later release of such a pointer finds no entry and is refused.
    cancelPointers();
    if (Application* a = app_ ? app_.get() : Application::getInstance()) a->applicationDidEnterBackground();
    else Director::getInstance()->stopAnimation();
}

void Host::enterForeground() {
    if (!background_ || closed_ || frames_ == 0) return;
    background_ = false;
    // Without this the first frame back would count the time away, up to the pacer's longest step.
    pacer_.reset();
    engine::trace("back to the foreground at %.2f s", time_);
    if (Application* a = app_ ? app_.get() : Application::getInstance()) a->applicationWillEnterForeground();
    else Director::getInstance()->startAnimation();
}

bool Host::pointerDown(int64_t source, Vec2 p) {
    if (background_ || pointers_.count(source)) return false;
    // Finger ids are not reused: a finger that lifts and lands again gets a new number. Script
    // touches use id 0, the same as the mouse.
    const int id = source == kMouse ? 0 : nextFinger_++;
    pointers_[source] = id;
    Director::getInstance()->getEventDispatcher()->touchBegan(id, p);
    return true;
}

bool Host::pointerMove(int64_t source, Vec2 p) {
    auto it = pointers_.find(source);
    if (it == pointers_.end()) return false;
    Director::getInstance()->getEventDispatcher()->touchMoved(it->second, p);
    return true;
}

bool Host::pointerUp(int64_t source, Vec2 p) {
    auto it = pointers_.find(source);
    if (it == pointers_.end()) return false;
    const int id = it->second;
    // Removed before the dispatch, so a handler already sees the pointer as free; the id was
    // copied because erasing invalidates the iterator.
    pointers_.erase(it);
    Director::getInstance()->getEventDispatcher()->touchEnded(id, p);
    return true;
}

void Host::cancelPointers() {
    // The dispatcher also knows touches that came through touch(), which pointers_ does not hold.
    Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    pointers_.clear();
}

void Host::touch(int id, Vec2 p, int phase) {
    EventDispatcher* ev = Director::getInstance()->getEventDispatcher();
    if (phase == kDown) {
        if (!background_) ev->touchBegan(id, p);
    } else if (phase == kMove) {
        ev->touchMoved(id, p);
    } else {
        ev->touchEnded(id, p);
    }
}

void Host::key(KeyCode k, bool down) {
    if (k == KeyCode::KEY_F12) {  // the host's own, so it works on every screen
        if (down && !background_) screenshot();
        return;
    }
    EventDispatcher* ev = Director::getInstance()->getEventDispatcher();
    // Releases pass in the background too, so a key held on the way out does not stay down.
    if (!down) ev->keyReleased(k);
    else if (!background_) ev->keyPressed(k);
}

void Host::vibrate(int ms) {
    if (platform_.rumble(ms)) return;
    // The shake runs on game time and replaces one still running: 200 ms asked for at 3.0 s lasts
    // until 3.2 s.
    shakeStart_ = time_;
    shakeLength_ = ms / 1000.0;
}

void Host::updateShake() {
    const double t = time_ - shakeStart_;
    if (shakeLength_ <= 0 || t < 0 || t >= shakeLength_) {
        shakeLength_ = 0;
        // Back to zero, or the picture would stay at the last shake's offset.
        platform_.setFrameOffset({0, 0});
        return;
    }
    platform_.setFrameOffset(shakeOffset(t, shakeLength_));
}

void Host::screenshot() {
    FileUtils* files = FileUtils::getInstance();
    const std::string dir = shotDir_.empty() ? files->getWritablePath() + "screenshots/" : shotDir_;
    if (!files->createDirectory(dir)) {
        engine::log("cannot create the screenshot folder %s", dir.c_str());
        return;
    }
    const std::string path = nextScreenshotPath(dir, &lastShot_);
    if (path.empty()) {
        engine::log("no screenshot taken: %s has a shot with the highest number there can be", dir.c_str());
        return;
    }
    // These shots are not counted in pendingShots_, so finishShots runs no extra frame for them.
    Director::getInstance()->captureScreen(path, [this](bool ok, const std::string& full) {
        engine::log(ok ? "screenshot saved: %s" : "screenshot not saved: %s", full.c_str());
        platform_.shotWritten(full, ok);
    });
}

void Host::setScript(Script script) {
    script_ = std::move(script);
    nextStep_ = 0;
}

bool Host::scriptUses(ScriptStep::Kind kind) const {
    for (const ScriptStep& s : script_.steps)
        if (s.kind == kind) return true;
    return false;
}

void Host::runSteps() {
    // Stops at the first step not yet due, so steps must be in time order. With frames of 1/45 s,
    // a step at 0.5 s runs before the frame that starts at about 0.511 s. A quit leaves the
    // remaining steps undone.
    while (!quit_ && nextStep_ < script_.steps.size() && script_.steps[nextStep_].at <= time_ + 1e-9) {
        const ScriptStep& s = script_.steps[nextStep_++];
        switch (s.kind) {
            case ScriptStep::Kind::Down: touch(0, s.pos, kDown); break;
            case ScriptStep::Kind::Move: touch(0, s.pos, kMove); break;
            case ScriptStep::Kind::Up: touch(0, s.pos, kUp); break;
            case ScriptStep::Kind::Key: key(s.key, s.pressed); break;
            // In a pad step, file carries the button's name.
            case ScriptStep::Kind::Pad: platform_.scriptPad(s.file, s.pressed); break;
            case ScriptStep::Kind::Shot: {
                const std::string dir = parentDir(s.file);
                if (!dir.empty()) FileUtils::getInstance()->createDirectory(dir);
                // Counted before the request, so the count stays right even if the answer comes at
                // once.
                ++pendingShots_;
                Director::getInstance()->captureScreen(s.file, [this](bool ok, const std::string& path) {
                    --pendingShots_;
                    if (ok) {
                        engine::trace("shot %s at %.3f s", path.c_str(), time_);
                    } else {
                        ++failedShots_;
                        engine::log("shot %s could not be written", path.c_str());
                    }
                    platform_.shotWritten(path, ok);
                });
                break;
            }
            case ScriptStep::Kind::Quit: quit_ = true; break;
        }
    }
}

void Host::frame(float dt) {
    platform_.followDrawableSize();
    updateShake();
    Director::getInstance()->mainLoop(dt);
    platform_.present();
    // Added after the director's frame, so everything inside it, the shake included, sees the time
    // at which the frame starts.
    time_ += dt;
    ++frames_;
    if (Director::getInstance()->isQuitting()) quit_ = true;
}

bool Host::tick(double now) {
    if (background_ || closed_ || !Director::getInstance()->isAnimating()) {
        // Forgetting the last frame here makes the first one after a pause start with a step of 0.
        pacer_.reset();
        return false;
    }
    const double interval = Director::getInstance()->getAnimationInterval();
    double dt = pacer_.tick(now, interval);
    if (dt < 0) return false;
    runSteps();
    // Asked after the steps, since one of them may be the quit; the frame is then not drawn.
    if (quit_ || timeUp()) return false;
    if (fixedSteps_) {
        // The measured time only decided that a frame is due; the game gets the full interval, and
        // the clock moves before the frame, as in stepManual.
        dt = interval;
        Clock::advance(dt);
    }
    frame(static_cast<float>(dt));
    return true;
}

bool Host::stepManual() {
    runSteps();
    if (quit_ || timeUp()) return false;
    // Ends the run because tick's way of waiting for the animation to start again has no
    // counterpart here.
    if (!Director::getInstance()->isAnimating()) {
        engine::trace("the animation was stopped: the headless run ends at %.3f s", time_);
        return false;
    }
    stepManual(static_cast<float>(Director::getInstance()->getAnimationInterval()));
    return true;
}

void Host::stepManual(float dt) {
    // The clock moves first, so code in the frame reads the time at its end.
    Clock::advance(dt);
    frame(dt);
}

void Host::finishShots() {
    // Calls frame directly, so no further script steps run and the manual clock stays put. It is
    // one frame, not a wait until the count reaches zero.
    if (pendingShots_ > 0) frame(static_cast<float>(Director::getInstance()->getAnimationInterval()));
}

bool loadScript(const std::string& path, Script* out, std::string* why) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *why = "script '" + path + "' cannot be read: " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    // Saved before fclose, which may change errno.
    const int err = std::ferror(f) ? errno : 0;  // a directory opens, then fails to read
    std::fclose(f);
    if (err) {
        *why = "script '" + path + "' cannot be read: " + std::strerror(err);
        return false;
    }
    *out = parseScript(text);
    // By now out has been overwritten, even if parsing failed; a read failure leaves it as it was.
    if (!out->error.empty()) {
        *why = "script '" + path + "', " + out->error;
        return false;
    }
    return true;
}

}  // namespace engine::host
