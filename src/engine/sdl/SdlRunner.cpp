/*
 * Runs an Application either in a window at display pace or offscreen as fast as frames can be
 * made. runApplication checks the options and script, brings up SDL, graphics, sound and the
 * director, launches the application and hands over to one of two loops in Session. Both loops run
 * the script steps that are due, test the time limit and then draw through Session::frame, which
 * alone moves the run's game time. SDL events become touches, keys and background changes in the
 * windowed loop only. Teardown follows ownership: whatever uses the renderer or the audio player
 * goes before it does.
 */
#include "engine/sdl/SdlRunner.h"

#include <SDL.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>

#include "engine/Log.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/SilentAudioPlayer.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/sdl/SdlAudioPlayer.h"
#include "engine/sdl/SdlGraphics.h"

namespace engine::sdl {

namespace {

// Gives the default headless surface size and the 0.75 aspect of the default window.
constexpr float kDesignW = 768, kDesignH = 1024;

// The handler only sets this flag; both loops test it once per pass, so a signal ends the run
// through the normal teardown.
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

bool isDirectory(const std::string& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The range checks need both enumerations to number these keys consecutively: SDLK_c is SDLK_a +
// 2, so it becomes KEY_A + 2. Keys without a mapping give KEY_NONE, which handle() drops.
KeyCode mapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (k - SDLK_0));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_1) + (k - SDLK_KP_1));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_F1) + (k - SDLK_F1));
    switch (k) {
        // SDL numbers keypad 0 after keypad 9, so it cannot join the range check above.
        case SDLK_KP_0: return KeyCode::KEY_0;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::KEY_BACK;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::KEY_ENTER;
        case SDLK_SPACE: return KeyCode::KEY_SPACE;
        case SDLK_TAB: return KeyCode::KEY_TAB;
        case SDLK_BACKSPACE: return KeyCode::KEY_BACKSPACE;
        case SDLK_LEFT: return KeyCode::KEY_LEFT_ARROW;
        case SDLK_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
        case SDLK_UP: return KeyCode::KEY_UP_ARROW;
        case SDLK_DOWN: return KeyCode::KEY_DOWN_ARROW;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return KeyCode::KEY_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return KeyCode::KEY_CTRL;
        case SDLK_LALT:
        case SDLK_RALT: return KeyCode::KEY_ALT;
        case SDLK_MENU:
        case SDLK_APPLICATION: return KeyCode::KEY_MENU;
        default: return KeyCode::KEY_NONE;
    }
}

// Empty when there is no directory to create: "shots/a.png" gives "shots", while "a.png" and
// "/a.png" both give an empty string.
std::string parentDir(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// Everything the loop touches, so each event handler stays small.
struct Session {
    // Held by reference, so the options must outlive the session.
    const RunOptions& opt;
    Director* director = nullptr;
    Application* app = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlGraphics* graphics = nullptr;
    SDL_GameController* controller = nullptr;

    Script script;
    // Index of the first step not yet run. It only moves forward, so steps run in list order.
    size_t nextStep = 0;
    // Game time in seconds at which the run ends; negative means no limit.
    double limit = -1;
    bool quit = false;
    bool background = false;
    // Raised when a shot is asked for and lowered by its callback; if it is above zero after the
    // loop, one more frame is drawn.
    int pendingShots = 0;
    int failedShots = 0;

    // True while a left-button press is being followed as touch 0; motion and release are ignored
    // without it.
    bool mouseDown = false;
    // Maps SDL's finger ids to the dispatcher's touch ids. Those start at 1 because the mouse and
    // the script use 0.
    std::map<SDL_FingerID, int> fingers;
    int nextFinger = 1;

    // Both in seconds, with the start on the scale of `time`; a length of 0 means no shake.
    double shakeStart = 0, shakeLength = 0;
    uint64_t frames = 0;
    double time = 0;  // game time of the run: the frame steps so far (also while paused)

    explicit Session(const RunOptions& o) : opt(o) {}

    // Window coordinates can be coarser than output pixels on a high-DPI display, so they are
    // scaled first: with an 800-wide window and 1600 pixels of output, x = 100 becomes pixel 200.
    // The director then maps pixels to design points.
    Vec2 windowToDesign(float wx, float wy) const {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        if (window) SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        // Without a window the input already counts in output pixels, so the ratio becomes 1.
        if (!window) {
            ww = pw;
            wh = ph;
        }
        return director->convertFrameToDesign(wx * pw / std::max(1, ww), wy * ph / std::max(1, wh));
    }

    // Uses output pixels, not window units, to match windowToDesign. A zero size is ignored and
    // the director keeps its last one.
    void updateFrameSize() {
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        if (pw > 0 && ph > 0) director->setFrameSize(static_cast<float>(pw), static_cast<float>(ph));
    }

    // `closing` lets a run that ends before its first frame still take the background step. If the
    // session is already in the background, the application is not told a second time.
    void enterBackground(bool closing = false) {
        // The window manager's hide/show pair while the window first appears is no visit
        // to the background: nothing counts before the first frame.
        if (background || (frames == 0 && !closing)) return;
        background = true;
        engine::log("to the background at %.2f s", time);
        // Touches are cancelled along with the local press state, so a release that arrives later
        // finds nothing to end.
        director->getEventDispatcher()->cancelAllTouches();
        mouseDown = false;
        fingers.clear();
        app->applicationDidEnterBackground();
    }

    // One return to the window can bring several events, such as shown and restored; the first
    // clears the flag and the rest do nothing.
    void enterForeground() {
        if (!background || frames == 0) return;
        background = false;
        engine::log("back to the foreground at %.2f s", time);
        app->applicationWillEnterForeground();
    }

    // A rumble call returns 0 on success; with no controller, or on failure, the frame shakes
    // instead. A new shake replaces the running one: 250 ms sets a length of 0.25 s from the
    // current game time.
    void vibrate(int ms) {
        if (controller && SDL_GameControllerRumble(controller, 0x6000, 0xC000, static_cast<Uint32>(ms)) == 0) return;
        shakeStart = time;
        shakeLength = ms / 1000.0;
    }

    void updateShake() {
        const double t = time - shakeStart;
        // Once the shake is over, the offset must be set back to zero, or the picture would stay
        // displaced.
        if (shakeLength <= 0 || t >= shakeLength || t < 0) {
            graphics->setFrameOffset({0, 0});
            shakeLength = 0;
            return;
        }
        graphics->setFrameOffset(shakeOffset(t, shakeLength));
    }

    // Runs every step due by `now`, several in one call if needed. The 1e-9 slack absorbs rounding
    // in the summed frame times: a step at 1.0 still runs when `now` is 0.9999999995.
    void runSteps(double now) {
        EventDispatcher* ev = director->getEventDispatcher();
        while (!quit && nextStep < script.steps.size() && script.steps[nextStep].at <= now + 1e-9) {
            const ScriptStep& s = script.steps[nextStep++];
            switch (s.kind) {
                // Script positions go to the dispatcher as they are, without windowToDesign, so
                // they must already be in design points.
                case ScriptStep::Kind::Down: ev->touchBegan(0, s.pos); break;
                case ScriptStep::Kind::Move: ev->touchMoved(0, s.pos); break;
                case ScriptStep::Kind::Up: ev->touchEnded(0, s.pos); break;
                case ScriptStep::Kind::Key:
                    if (s.pressed) ev->keyPressed(s.key);
                    else ev->keyReleased(s.key);
                    break;
                case ScriptStep::Kind::Shot: {
                    std::string dir = parentDir(s.file);
                    if (!dir.empty()) FileUtils::getInstance()->createDirectory(dir);
                    ++pendingShots;
                    // The result arrives through the callback, which counts on this session still
                    // existing when it is called.
                    director->captureScreen(s.file, [this](bool ok, const std::string& path) {
                        --pendingShots;
                        if (ok) {
                            engine::log("shot %s at %.3f s", path.c_str(), time);
                        } else {
                            ++failedShots;
                            engine::log("shot %s could not be written", path.c_str());
                        }
                    });
                    break;
                }
                // Ends the step loop too, so later steps do not run even if they are due.
                case ScriptStep::Kind::Quit: quit = true; break;
            }
        }
    }

    // Script steps, the time limit and the shake, then one frame of dt.
    void frame(float dt) {
        // The offset must be set before the director draws, and present() must follow the drawing.
        // Time moves last, so the shake is computed for the frame's starting time.
        updateShake();
        director->mainLoop(dt);
        graphics->present();
        time += dt;
        // The first completed frame also opens the way for background and foreground changes,
        // which are ignored while the count is 0.
        ++frames;
        if (director->isQuitting()) quit = true;
    }

    // A limit of 0 is already reached at the start, so no frame runs in the loop.
    bool timeUp() const { return limit >= 0 && time >= limit - 1e-9; }

    void handle(const SDL_Event& e) {
        EventDispatcher* ev = director->getEventDispatcher();
        switch (e.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_APP_WILLENTERBACKGROUND: enterBackground(); break;
            case SDL_APP_DIDENTERFOREGROUND: enterForeground(); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: enterBackground(); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED: enterForeground(); break;
                    // SDL sends this for size changes made by the user and by the program alike.
                    case SDL_WINDOWEVENT_SIZE_CHANGED: updateFrameSize(); break;
                    // The release may go to another window, so a press still held here is
                    // cancelled instead of waiting for it.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        ev->cancelAllTouches();
                        mouseDown = false;
                        fingers.clear();
                        break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL can also report a finger as a mouse; those events are dropped because the
                // finger cases below handle them, and one contact would otherwise count twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown) break;
                mouseDown = true;
                ev->touchBegan(0, windowToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
                ev->touchMoved(0, windowToDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
                mouseDown = false;
                ev->touchEnded(0, windowToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions run from 0 to 1 across the window, so 0.5 in an 800-wide window
                // becomes 400 before the usual conversion.
                int ww = 1, wh = 1;
                if (window) SDL_GetWindowSize(window, &ww, &wh);
                Vec2 p = windowToDesign(e.tfinger.x * ww, e.tfinger.y * wh);
                if (e.type == SDL_FINGERDOWN) {
                    // Each contact gets a new touch id, even when SDL reuses its finger id.
                    int id = nextFinger++;
                    fingers[e.tfinger.fingerId] = id;
                    ev->touchBegan(id, p);
                } else if (auto it = fingers.find(e.tfinger.fingerId); it != fingers.end()) {
                    // A finger missing from the map, for instance after its touch was cancelled,
                    // is ignored until it goes down again.
                    if (e.type == SDL_FINGERMOTION) {
                        ev->touchMoved(it->second, p);
                    } else {
                        ev->touchEnded(it->second, p);
                        fingers.erase(it);
                    }
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key reaches the listeners as one press and one release.
                if (e.key.repeat) break;
                KeyCode k = mapKey(e.key.keysym.sym);
                if (k == KeyCode::KEY_NONE) break;
                if (e.type == SDL_KEYDOWN) ev->keyPressed(k);
                else ev->keyReleased(k);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // In this event `which` is a device index, while in the removal event it is an
                // instance id, hence the different comparison there. Further controllers are
                // ignored while one is open.
                if (!controller) controller = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (controller &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == e.cdevice.which) {
                    SDL_GameControllerClose(controller);
                    // With the pointer cleared, later vibration falls back to the shake.
                    controller = nullptr;
                }
                break;
            default: break;
        }
    }

    // Polls no events and does not wait: time moves by one animation interval per pass, whatever
    // the real time spent.
    void runHeadless() {
        while (!quit && !g_stop) {
            runSteps(time);
            if (quit || timeUp()) break;
            // Game time moves only with frames, so without them neither the limit nor a later step
            // would be reached.
            if (!director->isAnimating()) {
                engine::log("the animation was stopped: the headless run ends at %.3f s", time);
                break;
            }
            const float dt = static_cast<float>(director->getAnimationInterval());
            // The clock moves before the frame, so code run by the director already sees the new
            // time.
            Clock::advance(dt);
            frame(dt);
        }
    }

    void runWindowed() {
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        auto now = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
        // `last` measures the step given to the game; `next` is the deadline that paces the
        // frames.
        double last = now(), next = last;
        while (!quit && !g_stop) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) handle(e);
            if (quit) break;
            if (background || !director->isAnimating()) {
                // No frames in the background: sleep until something happens.
                SDL_WaitEventTimeout(nullptr, 250);
                // Time spent waiting must not count as game time or as a missed deadline. The wait
                // above leaves its event queued for the next poll, and its 250 ms timeout lets a
                // stop signal be noticed.
                last = next = now();
                continue;
            }
            runSteps(time);
            if (quit || timeUp()) break;
            const double t = now();
            // A long stall is cut to a quarter second: after 2 s without a frame the game still
            // steps only 0.25 s.
            const float dt = static_cast<float>(std::clamp(t - last, 0.0, 0.25));
            last = t;
            frame(dt);
            const double interval = director->getAnimationInterval();
            // Deadlines add up from one another, so a delay shorter than one interval is made good
            // by shorter waits afterwards.
            next += interval;
            const double after = now();
            if (next < after - interval) next = after;  // fell behind: do not race to catch up
            const double wait = next - after;
            // The delay is cut to whole milliseconds, so 15.3 ms waits 15; the remainder is not
            // lost, because the next deadline does not depend on when this wait ends.
            if (wait > 0.0005) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
};

// Appends to `out`; an empty file counts as read.
bool readFile(const std::string& path, std::string* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
    std::fclose(f);
    return true;
}

}  // namespace

std::string findResourceRoot() {
    if (const char* env = std::getenv("PALMORA_RESOURCES"); env && *env) return env;
    char buf[PATH_MAX];
    // readlink writes no terminator, so one byte is kept free for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        buf[n] = 0;
        std::string exe(buf);
        // A program at /opt/game/run looks in /opt/game/resources.
        return exe.substr(0, exe.find_last_of('/')) + "/resources";
    }
    return "resources";
}

// With 1600 x 1000 usable, the height is 850 and the width 637.5, rounded to 638. If only 600 were
// usable across, the width would drop to 570 and the height to 760, keeping the aspect.
void defaultWindowSize(int usableWidth, int usableHeight, int* width, int* height) {
    int h = static_cast<int>(std::lround(usableHeight * 0.85));
    int w = static_cast<int>(std::lround(h * kDesignW / kDesignH));
    // A width of zero or less counts as unknown and sets no limit.
    if (usableWidth > 0 && w > usableWidth * 0.95) {
        w = static_cast<int>(usableWidth * 0.95);
        h = static_cast<int>(std::lround(w * kDesignH / kDesignW));
    }
    *width = std::max(w, 96);
    *height = std::max(h, 128);
}

int runApplication(const RunOptions& opt, const AppFactory& makeApp, const RunHooks& hooks) {
    if (opt.help) {
        std::fputs(runUsage().c_str(), stdout);
        return 0;
    }
    if (!opt.error.empty()) {
        std::fprintf(stderr, "palmora: %s\n%s", opt.error.c_str(), runUsage().c_str());
        return 2;
    }
    Session s(opt);
    if (!opt.scriptFile.empty()) {
        std::string text;
        // The script is read and parsed before SDL starts, so a bad one fails without opening a
        // window.
        if (!readFile(opt.scriptFile, &text)) {
            engine::log("script '%s' cannot be read", opt.scriptFile.c_str());
            return 2;
        }
        s.script = parseScript(text);
        if (!s.script.error.empty()) {
            engine::log("script '%s', %s", opt.scriptFile.c_str(), s.script.error.c_str());
            return 2;
        }
    }

    FileUtils* files = FileUtils::getInstance();
    if (!opt.dataDir.empty()) files->setWritablePath(opt.dataDir);
    const std::string resources = findResourceRoot();
    // Only logged: the run goes on with this root.
    if (!isDirectory(resources))
        engine::log("no resources at '%s' (build them, or set PALMORA_RESOURCES)", resources.c_str());
    files->setResourceRoot(resources);

    // Cleared in case an earlier run in this process was stopped. The handlers go in before
    // SDL_Init, which installs its own only where the default ones still stand.
    g_stop = 0;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    // Headless runs leave out the video subsystem, so they need no display.
    const Uint32 sdlFlags = opt.headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
    if (SDL_Init(sdlFlags) != 0) {
        engine::log("SDL cannot start: %s%s", SDL_GetError(), opt.headless ? "" : " (try --headless)");
        return 1;
    }
    SDL_Surface* surface = nullptr;
    if (opt.headless) {
        const int w = opt.windowWidth > 0 ? opt.windowWidth : static_cast<int>(kDesignW);
        const int h = opt.windowHeight > 0 ? opt.windowHeight : static_cast<int>(kDesignH);
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) s.renderer = SDL_CreateSoftwareRenderer(surface);
    } else {
        int w = opt.windowWidth, h = opt.windowHeight;
        // If either dimension is missing, both are replaced by the default; the headless branch
        // fills in each on its own.
        if (w <= 0 || h <= 0) {
            SDL_Rect usable{0, 0, 1280, 1024};
            // If both queries fail, the preset 1280 x 1024 stands in for the display.
            if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
            defaultWindowSize(usable.w, usable.h, &w, &h);
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        s.window = SDL_CreateWindow("Palmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (s.window) {
            SDL_SetWindowMinimumSize(s.window, 192, 256);
            s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    // Covers a failed surface, window or renderer alike. The error is logged before the cleanup
    // calls can replace it.
    if (!s.renderer) {
        engine::log("no %s to draw into: %s", opt.headless ? "offscreen surface" : "window", SDL_GetError());
        if (s.window) SDL_DestroyWindow(s.window);
        if (surface) SDL_FreeSurface(surface);
        SDL_Quit();
        return 1;
    }

    int exitCode = 0;
    {
        // The block ends this object's life before SDL_DestroyRenderer below, since it draws with
        // a renderer it does not own.
        SdlGraphics graphics(s.renderer, !opt.headless);
        graphics.setDeferredDrawing(opt.headless);  // only captured frames are rasterised
        s.graphics = &graphics;

        std::unique_ptr<AudioPlayer> audio;
        if (!opt.headless) {
            auto player = std::make_unique<SdlAudioPlayer>();
            // A player that could not open is dropped here, and the silent one takes its place.
            if (player->isOpen()) audio = std::move(player);
        }
        if (!audio) audio = std::make_unique<SilentAudioPlayer>();  // keeps game time
        // Registers a plain pointer; `audio` keeps ownership, so the pointer is cleared below
        // before the player goes.
        setAudioPlayer(audio.get());

        if (opt.headless) {
            Clock::setManual(true);
            Clock::setUnixTime(static_cast<int64_t>(std::time(nullptr)));
        }
        // The function refers to this session, so the hook is emptied during teardown before the
        // session ends.
        if (hooks.setVibrator) hooks.setVibrator([&s](int ms) { s.vibrate(ms); });

        s.director = Director::getInstance();
        // The backend and the frame size are set before launch, so the application can load
        // textures and lay out its first scene.
        s.director->setGraphicsBackend(&graphics);
        s.updateFrameSize();

        engine::log("palmora %s: resources %s, saves %s", hooks.versionName.c_str(), resources.c_str(),
                    files->getWritablePath().c_str());
        std::unique_ptr<Application> app = makeApp ? makeApp() : nullptr;
        s.app = app.get();
        // A failed launch skips the loop and the background step but still goes through the full
        // teardown.
        if (!app || !app->applicationDidFinishLaunching()) {
            engine::log("the application did not start");
            exitCode = 1;
        } else {
            s.limit = opt.seconds;
            // Keeps a headless run from going on without end: no script gives 10 s, and a script
            // with an end time of 3.0 gives 3.1 s. A script with its own quit step needs no limit.
            if (opt.headless && s.limit < 0) {
                bool scriptQuits = false;
                for (const ScriptStep& st : s.script.steps) scriptQuits |= st.kind == ScriptStep::Kind::Quit;
                if (!scriptQuits) {
                    s.limit = s.script.steps.empty() ? 10.0 : s.script.endTime() + 0.1;
                    engine::log("headless run without --seconds: it stops after %.1f s of game time", s.limit);
                }
            }
            if (opt.headless) s.runHeadless();
            else s.runWindowed();
            // A shot asked for just before the end still gets its frame.
            if (s.pendingShots > 0 && !g_stop) s.frame(static_cast<float>(s.director->getAnimationInterval()));
            engine::log("ran %llu frames in %.2f s of game time", static_cast<unsigned long long>(s.frames), s.time);
            // Closing never loses play: the background step saves.
            s.enterBackground(true);
            if (s.failedShots > 0) exitCode = 1;
            if (opt.strictAssets && engine::missingAssetCount() > 0) {
                engine::log("%d missing asset(s) during the run", engine::missingAssetCount());
                exitCode = 1;
            }
        }

        if (hooks.setVibrator) hooks.setVibrator({});
        // The director goes first, while the application, graphics and player still exist; the
        // application follows before the player it may use is removed.
        Director::reset();
        app.reset();
        setAudioPlayer(nullptr);
        audio->end();
        audio.reset();
        // Gives the clock back, so that later code in this process is not left with a manual one.
        if (opt.headless) Clock::setManual(false);
        if (s.controller) SDL_GameControllerClose(s.controller);
        s.graphics = nullptr;
    }
    // The renderer goes before the window or surface it draws to, and SDL itself last.
    SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    if (surface) SDL_FreeSurface(surface);
    SDL_Quit();
    return exitCode;
}

}  // namespace engine::sdl
