/*
 * Runs the game on SDL2: runApplication() checks the options, script and folders, starts SDL,
 * builds the graphics, audio and host, runs a loop, then saves and tears down in a fixed order.
 * Session sits between SDL and the host: handle() turns events into host calls, and its overrides
 * carry requests such as present and rumble back to SDL. Two loops drive it, an unpaced one for
 * headless runs and one that sleeps between frames for windows. Both stop on g_stop, which the
 * signal handler sets. Session only borrows the graphics, director and host, so they have to be in
 * place before the first followDrawableSize() or event.
 */
#include "engine/sdl/SdlRunner.h"

#include <SDL.h>
#include <SDL_image.h>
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
#include "engine/files/StartChecks.h"
#include "engine/host/Host.h"
#include "engine/sdl/GamepadKeys.h"
#include "engine/sdl/SdlAudioPlayer.h"
#include "engine/sdl/SdlGraphics.h"

namespace engine::sdl {

namespace {

// The 3:4 shape of a default window, and the size in pixels of a headless surface when the options
// give none.
constexpr float kDesignW = 768, kDesignH = 1024;

// Written inside a signal handler, so it has the one integer type the language allows there. The
// handler only sets it; saving happens later, in ordinary code, once a loop has seen it.
volatile std::sig_atomic_t g_stop = 0;
// The first signal asks the loop to save and quit; a second ends the process at once,
// also when the loop is stuck.
void onSignal(int sig) {
    // _exit() may be called from a signal handler, where exit() may not. The status follows the
    // shell's custom: SIGINT, number 2, gives 130.
    if (g_stop) _exit(128 + sig);
    g_stop = 1;
}

}  // namespace

void installQuitSignals() {
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a wait in progress returns
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);  // the terminal it was started from closed
}

bool quitSignalled() { return g_stop != 0; }

namespace {

// Only differences between two calls mean anything. The monotonic clock does not jump when the
// system time is set, so the quit timings stay true.
double secondsNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// stat() follows symbolic links, so a link to a directory counts; a path that does not exist gives
// false.
bool isDirectory(const std::string& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The ranges need the letters, digits and function keys of KeyCode to run without gaps in SDL's
// order: SDLK_d is SDLK_a + 3 and so becomes KEY_A + 3. A key without a mapping gives KEY_NONE,
// which handle() drops.
KeyCode mapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (k - SDLK_0));
    // SDL numbers the keypad 1 to 9 and then 0, so keypad 0 cannot join this range and has its own
    // case below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_1) + (k - SDLK_KP_1));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_F1) + (k - SDLK_F1));
    switch (k) {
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

// "/usr/bin" gives "/usr". For "/bin" the result is empty and not "/", so a caller can append
// "/share" and still get a proper absolute path. A path without a slash gives an empty string too.
std::string parentDir(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// The platform's side of the host, and the SDL events translated into its calls.
struct Session : host::Platform {
    // A reference, so the options must outlive the session.
    const RunOptions& opt;
    // Borrowed pointers, filled in by runApplication() as each object comes up; Session has no
    // destructor that frees them. The controller is opened and closed by handle(), and one still
    // open at the end is closed by runApplication().
    Director* director = nullptr;
    host::Host* host = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlGraphics* graphics = nullptr;
    SDL_GameController* controller = nullptr;
    GamepadKeys pad;

    explicit Session(const RunOptions& o) : opt(o) {}

    int outW = 0, outH = 0;  // the drawable's pixels the frame size was set for
    SDL_Rect area{0, 0, 0, 0};  // where the design area sits in them

    // Window units and output pixels differ on a high-DPI display, so the point is scaled first
    // and then moved to the corner of the design area, which is all the director knows as its
    // frame. With a window 800 wide, an output of 1600 and area.x 200, wx 400 becomes 800 - 200 =
    // 600.
    Vec2 windowToDesign(float wx, float wy) const {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        if (window) SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        // Without a window the point is taken to be in output pixels already, which makes the
        // scale 1.
        if (!window) {
            ww = pw;
            wh = ph;
        }
        return director->convertFrameToDesign(wx * pw / std::max(1, ww) - static_cast<float>(area.x),
                                              wy * ph / std::max(1, wh) - static_cast<float>(area.y));
    }

    // Follows the drawable's real size (a resize, a fullscreen switch, a window manager
    // that never answers): checked every frame, it is only a query.
    void followDrawableSize() override {
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        // outW and outH start at 0, so the first call with a real size always goes through. A size
        // of zero keeps the last good mapping.
        if (pw <= 0 || ph <= 0 || (pw == outW && ph == outH)) return;
        outW = pw;
        outH = ph;
        // The viewport, the director's frame size and windowToDesign() must all use this one
        // rectangle, or touches would land beside what is drawn.
        area = designArea(pw, ph);
        graphics->setViewport(area);
        director->setFrameSize(static_cast<float>(area.w), static_cast<float>(area.h));
    }

    // The finished frame goes out before the decode, so a slow image delays the next frame and not
    // this one.
    void present() override {
        graphics->present();
        graphics->decodeAhead();  // one sheet a frame, so no screen decodes its own
    }

    // False when no controller is open or SDL refuses, so the caller can tell that nothing shook.
    // The low-frequency motor runs at about 37% of its range and the high-frequency one at 75%.
    bool rumble(int ms) override {
        return controller && SDL_GameControllerRumble(controller, 0x6000, 0xC000, static_cast<Uint32>(ms)) == 0;
    }

    void setFrameOffset(Vec2 offset) override { graphics->setFrameOffset(offset); }

    void key(KeyCode k, bool down) { host->key(k, down); }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: host->requestQuit(); break;
            case SDL_APP_WILLENTERBACKGROUND: host->enterBackground(); break;
            case SDL_APP_DIDENTERFOREGROUND: host->enterForeground(); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: host->enterBackground(); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED: host->enterForeground(); break;
                    // Done at once and not left to the next frame, so pointer events later in the
                    // same queue are converted with the new size.
                    case SDL_WINDOWEVENT_SIZE_CHANGED: followDrawableSize(); break;
                    // A button let go over another window may never be reported here, and the
                    // pointer would stay pressed.
                    case SDL_WINDOWEVENT_FOCUS_LOST: host->cancelPointers(); break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also makes mouse events out of touches. The finger cases below handle those
                // already, so without this test one tap would count twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    host->pointerDown(host::Host::kMouse, windowToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                else
                    host->pointerUp(host::Host::kMouse, windowToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                host->pointerMove(host::Host::kMouse, windowToDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 1, wh = 1;
                if (window) SDL_GetWindowSize(window, &ww, &wh);
                // Finger positions come as fractions of the window, 0 to 1, and are first brought
                // to window units: 0.5 in a window 800 wide is 400.
                const Vec2 p = windowToDesign(e.tfinger.x * ww, e.tfinger.y * wh);
                // The finger's id serves as the pointer id, so several fingers at once stay apart.
                const int64_t finger = e.tfinger.fingerId;
                if (e.type == SDL_FINGERDOWN) host->pointerDown(finger, p);
                else if (e.type == SDL_FINGERMOTION) host->pointerMove(finger, p);
                else host->pointerUp(finger, p);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is dropped: a held key gives one press and one release.
                if (e.key.repeat) break;
                KeyCode k = mapKey(e.key.keysym.sym);
                if (k == KeyCode::KEY_NONE) break;
                key(k, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // A headless run answers only its script's pad, never one on the desk.
                if (opt.headless && !SDL_JoystickIsVirtual(e.cdevice.which)) break;
                // The first pad opened is the only one heard; others that are added while it is
                // open are ignored.
                if (!controller) {
                    // In this event `which` is a device index, as SDL_GameControllerOpen() wants.
                    // In the removed, button and axis events it is an instance id, which is why
                    // those cases compare it with the open joystick's id.
                    controller = SDL_GameControllerOpen(e.cdevice.which);
                    if (controller) engine::trace("game controller: %s", SDL_GameControllerName(controller));
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (controller &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == e.cdevice.which) {
                    // Must come before the controller is cleared: after that no button event gets
                    // through, and a key held on the pad as it was pulled out would stay down.
                    pad.releaseAll([this](KeyCode k) { key(k, false); });
                    SDL_GameControllerClose(controller);
                    controller = nullptr;
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (controller &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == e.cbutton.which)
                    pad.button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN,
                               [this](KeyCode k, bool down) { key(k, down); });
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == e.caxis.which)
                    pad.axis(e.caxis.axis, e.caxis.value, [this](KeyCode k, bool down) { key(k, down); });
                break;
            default: break;
        }
    }

    // The script's pad: a virtual game controller, so its presses take SDL's whole path
    // (plugged in, opened, button events) as a real one's do.
    SDL_Joystick* scriptJoystick = nullptr;
    // Plugged in before the run starts, so it is open before its first press.
    void plugScriptPad() {
        // A second call does nothing once the pad is open.
        if (!scriptJoystick) {
            SDL_VirtualJoystickDesc desc{};
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            // With the full set of axes and buttons, the SDL_CONTROLLER_ values can be used
            // directly as joystick indices, as scriptPad() does.
            desc.naxes = SDL_CONTROLLER_AXIS_MAX;
            desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            desc.name = "script pad";
            const int index = SDL_JoystickAttachVirtualEx(&desc);
            // Opened here as a plain joystick, to be written to. The reading side is opened by
            // handle() when the added event for the same device arrives.
            scriptJoystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
            if (!scriptJoystick) {
                engine::log("the script's pad cannot be plugged in: %s", SDL_GetError());
                return;
            }
            // Triggers at rest.
            SDL_JoystickSetVirtualAxis(scriptJoystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
            SDL_JoystickSetVirtualAxis(scriptJoystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        }
    }

    // SDL stores the values and makes events of them at its next pump, as in pollEvents(). A press
    // and a release set between two pumps would cancel out unseen.
    void scriptPad(const std::string& name, bool down) override {
        if (!scriptJoystick) return;
        if (name == "LT" || name == "RT") {
            // The raw axis runs from -32768 to 32767 and is mapped to a trigger range that starts
            // at 0. Raw 0 would therefore read as a trigger pulled halfway, and rest has to be
            // -32768.
            SDL_JoystickSetVirtualAxis(scriptJoystick,
                                       name == "LT" ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                                       down ? 32767 : -32768);
            return;
        }
        static const std::map<std::string, SDL_GameControllerButton> kButtons = {
            {"A", SDL_CONTROLLER_BUTTON_A},
            {"B", SDL_CONTROLLER_BUTTON_B},
            {"X", SDL_CONTROLLER_BUTTON_X},
            {"Y", SDL_CONTROLLER_BUTTON_Y},
            {"START", SDL_CONTROLLER_BUTTON_START},
            {"BACK", SDL_CONTROLLER_BUTTON_BACK},
            {"LB", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
            {"RB", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
            {"DPAD_LEFT", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
            {"DPAD_RIGHT", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
            {"DPAD_UP", SDL_CONTROLLER_BUTTON_DPAD_UP},
            {"DPAD_DOWN", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        };
        if (auto it = kButtons.find(name); it != kButtons.end())
            SDL_JoystickSetVirtualButton(scriptJoystick, it->second, down ? 1 : 0);
    }

    void pollEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
    }

    // There is no sleep here: the loop turns as fast as stepManual() returns, and game time comes
    // from the manual clock set in runApplication().
    void runHeadless() {
        while (!host->quitRequested() && !g_stop) {
            pollEvents();
            if (!host->stepManual()) break;
        }
    }

    void runWindowed() {
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        auto now = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
        while (!host->quitRequested() && !host->timeUp() && !g_stop) {
            pollEvents();
            // The events just polled may have asked to quit; this saves one more tick and its
            // wait.
            if (host->quitRequested()) break;
            if (host->inBackground() || !director->isAnimating()) {
                // No frames in the background: sleep until something happens.
                // In slices, so a signal is answered soon.
                host->tick(now());
                // With a null event SDL leaves what arrives in the queue, so pollEvents() still
                // handles it on the next turn. The 50 ms limit bounds how long g_stop and the time
                // limit go unchecked.
                SDL_WaitEventTimeout(nullptr, 50);
                continue;
            }
            host->tick(now());
            const double wait = host->untilNextFrame(now());
            // The cast rounds down to whole milliseconds, so the sleep asked for is never longer
            // than the wait: 0.0159 s sleeps 15 ms, and the remainder passes in further turns of
            // the loop.
            if (wait > 0.0005) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
};

}  // namespace

std::string findResourceRoot() {
    // A non-empty variable wins outright, without a look at the folder; runApplication() checks
    // whatever comes back.
    if (const char* env = std::getenv("PALMORA_RESOURCES"); env && *env) return env;
    char buf[PATH_MAX];
    // readlink() writes no terminating zero, so one byte of the buffer is kept back for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        buf[n] = 0;
        const std::string exe(buf);
        const std::string dir = exe.substr(0, exe.find_last_of('/'));
        // A build tree keeps them beside the program; an install under PREFIX/bin in
        // PREFIX/share/palmora.
        const std::string beside = dir + "/resources";
        const std::string installed = parentDir(dir) + "/share/palmora/resources";
        // The folder beside the program wins when both exist. It is also the answer when neither
        // does, so the check that follows has a path to report on.
        if (!isDirectory(beside) && isDirectory(installed)) return installed;
        return beside;
    }
    // Reached when the program's own path cannot be read; relative to the working directory.
    return "resources";
}

SDL_Rect designArea(int w, int h) {
    // A size with nothing to draw in never reaches the director; negative values become 0, so -5 x
    // 300 gives an empty rectangle 300 high.
    if (w <= 0 || h <= 0) return {0, 0, std::max(w, 0), std::max(h, 0)};
    // The director's policy: the visible width held in the layout's range, bands beyond it.
    const Rect r = Director::getInstance()->designArea(static_cast<float>(w), static_cast<float>(h));
    // The casts cut off fractions, so the width and height never exceed what the director gave.
    return {static_cast<int>(r.origin.x), static_cast<int>(r.origin.y), static_cast<int>(r.size.width),
            static_cast<int>(r.size.height)};
}

// Takes 85% of the usable height and derives the width at 3:4: 1920 x 1040 gives 663 x 884. Where
// that is too wide, the width leads instead: 600 x 1024 first gives 653 x 870, then 95% of 600, so
// 570 x 760. Results below 96 x 128 are raised to it, which also covers a usable height of 0.
void defaultWindowSize(int usableWidth, int usableHeight, int* width, int* height) {
    int h = static_cast<int>(std::lround(usableHeight * 0.85));
    int w = static_cast<int>(std::lround(h * kDesignW / kDesignH));
    if (usableWidth > 0 && w > usableWidth * 0.95) {
        w = static_cast<int>(usableWidth * 0.95);
        h = static_cast<int>(std::lround(w * kDesignH / kDesignW));
    }
    *width = std::max(w, 96);
    *height = std::max(h, 128);
}

// Returns the process's exit code: 2 for bad options or an unreadable script, 1 when the run
// cannot start or ends with failed shots or, under strictAssets, missing assets, otherwise 0. A
// window run that got as far as its loop does not return at all but leaves through _exit().
int runApplication(const RunOptions& opt, const host::AppFactory& makeApp, const host::RunHooks& hooks) {
    // Help is printed even when other options are wrong; the version only when they are all right.
    if (opt.help) {
        std::fputs(runUsage().c_str(), stdout);
        return 0;
    }
    if (opt.version && opt.error.empty()) {
        std::printf("palmora %s\n", hooks.versionName.c_str());
        return 0;
    }
    engine::setVerbose(opt.verbose);
    if (!opt.error.empty()) {
        std::fprintf(stderr, "palmora: %s\n%s", opt.error.c_str(), runUsage().c_str());
        return 2;
    }
    Script script;
    if (!opt.scriptFile.empty()) {
        std::string why;
        if (!host::loadScript(opt.scriptFile, &script, &why)) {
            engine::log("palmora: %s", why.c_str());
            return 2;
        }
    }
    Session s(opt);

    FileUtils* files = FileUtils::getInstance();
    // Has to come before getWritablePath() is read below, both for the folder check and for the
    // launch.
    if (!opt.dataDir.empty()) files->setWritablePath(opt.dataDir);
    const std::string resources = findResourceRoot();
    if (const std::string problem = engine::files::resourcesProblem(resources); !problem.empty()) {
        engine::log("palmora: %s", problem.c_str());
        // Started from a menu there is no terminal to read it in.
        if (!opt.headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Palmora", problem.c_str(), nullptr);
        return 1;
    }
    files->setResourceRoot(resources);
    // Only logged: the game still starts when there is a problem with the save folder.
    if (const std::string problem = engine::files::saveFolderProblem(files->getWritablePath()); !problem.empty())
        engine::log("palmora: %s", problem.c_str());

    // Cleared for a process that runs the application more than once, as an old signal would end
    // the new loop at once. The handlers go in before SDL_Init(), since SDL leaves SIGINT and
    // SIGTERM alone when they already have a handler.
    g_stop = 0;
    installQuitSignals();

    bool scriptPad = false;
    // Looked up now because SDL_Init() needs the answer: a headless run starts the controller
    // subsystem only for a script that presses pad buttons.
    for (const ScriptStep& st : script.steps) scriptPad |= st.kind == ScriptStep::Kind::Pad;
    const Uint32 sdlFlags = opt.headless ? SDL_INIT_EVENTS | (scriptPad ? SDL_INIT_GAMECONTROLLER : 0)
                                         : SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
    if (SDL_Init(sdlFlags) != 0) {
        engine::log("palmora: SDL cannot start: %s%s", SDL_GetError(), opt.headless ? "" : " (try --headless)");
        return 1;
    }
    SDL_Surface* surface = nullptr;
    if (opt.headless) {
        const int w = opt.windowWidth > 0 ? opt.windowWidth : static_cast<int>(kDesignW);
        const int h = opt.windowHeight > 0 ? opt.windowHeight : static_cast<int>(kDesignH);
        // The software renderer draws straight into this surface, so it is freed only after the
        // renderer is destroyed.
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) s.renderer = SDL_CreateSoftwareRenderer(surface);
    } else {
        int w = opt.windowWidth, h = opt.windowHeight;
        // One missing dimension is enough to replace both, which keeps the 3:4 shape.
        if (w <= 0 || h <= 0) {
            SDL_Rect usable{0, 0, 1280, 1024};
            // The usable bounds leave out panels and docks; the whole display is second best, and
            // the 1280 x 1024 set above serves when neither can be asked.
            if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
            defaultWindowSize(usable.w, usable.h, &w, &h);
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (opt.fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            // Without a window manager nobody grows the window to the display: ask for
            // the display's size outright.
            SDL_Rect display{0, 0, 0, 0};
            if (opt.windowWidth <= 0 && SDL_GetDisplayBounds(0, &display) == 0 && display.w > 0) {
                w = display.w;
                h = display.h;
            }
        }
        s.window = SDL_CreateWindow("Palmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (s.window) {
            SDL_SetWindowMinimumSize(s.window, 192, 256);
            // The game's own icon for the taskbar and the window switcher; without it the
            // desktop shows a generic one.
            if (SDL_Surface* icon = IMG_Load((resources + "/img/Icon/Icon_PALMORA.png").c_str())) {
                SDL_SetWindowIcon(s.window, icon);
                SDL_FreeSurface(icon);
            } else {
                engine::log("palmora: the window icon cannot be read: %s", IMG_GetError());
            }
            s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            // Without working acceleration the game still runs, drawn by the processor.
            if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!s.renderer) {
        // The error text is read before the cleanup, whose own SDL calls could replace it.
        engine::log("palmora: no %s to draw into: %s", opt.headless ? "offscreen surface" : "window", SDL_GetError());
        if (s.window) SDL_DestroyWindow(s.window);
        if (surface) SDL_FreeSurface(surface);
        SDL_Quit();
        return 1;
    }

    int exitCode = 0;
    // Stays 0 when the launch fails, and the last trace is then skipped.
    double quitAt = 0;  // monotonic seconds when the loop ended
    {
        // This block ends before SDL_DestroyRenderer(), because the graphics must not outlive the
        // renderer. Inside it the host is declared after the graphics and the audio, so it is
        // destroyed before them.
        SdlGraphics graphics(s.renderer, !opt.headless);
        graphics.setDeferredDrawing(opt.headless);  // only captured frames are rasterised
        graphics.queueSheetsAhead(resources + "/img");
        s.graphics = &graphics;

        std::unique_ptr<AudioPlayer> audio;
        if (!opt.headless) {
            auto player = std::make_unique<SdlAudioPlayer>();
            // A player that could not open its device is dropped here, and the silent one takes
            // its place.
            if (player->isOpen()) audio = std::move(player);
        }
        if (!audio) audio = std::make_unique<SilentAudioPlayer>();  // keeps game time
        // Registers a bare pointer while `audio` keeps the ownership, so it has to be unregistered
        // before the player is freed.
        setAudioPlayer(audio.get());

        if (opt.headless) {
            // Headless game time moves only as the steps move it, while the date starts from the
            // real one.
            Clock::setManual(true);
            Clock::setUnixTime(static_cast<int64_t>(std::time(nullptr)));
        }

        if (scriptPad) s.plugScriptPad();
        s.director = Director::getInstance();
        s.director->setGraphicsBackend(&graphics);
        host::Host host(s);
        s.host = &host;
        host.setScript(std::move(script));
        // Needs the graphics and director set above, and comes before the launch so that the app
        // starts with a real frame size.
        s.followDrawableSize();

        if (!host.launch(makeApp, hooks, resources, files->getWritablePath())) {
            exitCode = 1;
        } else {
            double limit = opt.seconds;
            // A negative limit means none was given. A script that ends at 12.5 s then runs to
            // 12.6 s, and a run without steps stops after 10 s. A script with a Quit step ends
            // itself and gets no limit.
            if (opt.headless && limit < 0 && !host.scriptUses(ScriptStep::Kind::Quit)) {
                limit = host.script().steps.empty() ? 10.0 : host.script().endTime() + 0.1;
                engine::trace("headless run without --seconds: it stops after %.1f s of game time", limit);
            }
            host.setTimeLimit(limit);
            if (opt.headless) s.runHeadless();
            else s.runWindowed();
            quitAt = secondsNow();
            // After a signal the outstanding shots are skipped, to get to the saving sooner.
            if (!g_stop) host.finishShots();
            if (s.window) {
                // The player sees and hears the game go at once; the rest is bookkeeping.
                SDL_HideWindow(s.window);
                SDL_PauseAudio(1);
            }
            // The saving must be finished here: in a window run the _exit() below runs no
            // destructors and none of the teardown after it.
            host.close();
            engine::trace("quit: saved %.3f s after the loop ended", secondsNow() - quitAt);
            if (host.failedShots() > 0) exitCode = 1;
            if (opt.strictAssets && engine::missingAssetCount() > 0) {
                engine::log("%d missing asset(s) during the run", engine::missingAssetCount());
                exitCode = 1;
            }
            if (s.window) {
                // Everything is saved. Tearing down the sound server's stream (it drains
                // what it has buffered, up to seconds) and the GL context only keeps the
                // player waiting, so a window run ends here. Headless runs, the tests'
                // runs, still take the whole teardown, so sanitizers see it.
                std::fflush(nullptr);
                // _exit() does not write out stdio buffers, hence the flush just before it.
                _exit(exitCode);
            }
        }

        // Reached by headless runs and by a window run whose launch failed. The host goes first,
        // while the audio player still exists; the player is then unregistered before it is ended
        // and freed, so nobody can reach it through the old pointer.
        host.shutdown();
        setAudioPlayer(nullptr);
        audio->end();
        audio.reset();
        // The manual clock is process-wide, so it is switched back for whatever runs next.
        if (opt.headless) Clock::setManual(false);
        if (s.controller) SDL_GameControllerClose(s.controller);
        if (s.scriptJoystick) SDL_JoystickClose(s.scriptJoystick);
        s.graphics = nullptr;
    }
    // In reverse order of creation: the renderer draws into the window or the surface and has to
    // go before either.
    SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    if (surface) SDL_FreeSurface(surface);
    SDL_Quit();
    if (quitAt > 0) engine::trace("quit: %.3f s from the loop's end to the exit", secondsNow() - quitAt);
    return exitCode;
}

}  // namespace engine::sdl
