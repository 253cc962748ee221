/*
 * Runs an Application inside a browser page. runApplication fills one static Session and asks the
 * page to mount the store; palmora_web_storage_ready later calls start, which builds graphics,
 * audio, director, input callbacks and the app, in that order, and then requests animation frames.
 * From there the browser calls in: onFrame drives Session::tick, the input callbacks turn events
 * into touches and keys for the director's EventDispatcher, and palmora_web_page_hidden pauses and
 * resumes. All of them reach the same state through g_session.
 */
#include "engine/web/WebRunner.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

#include "engine/Log.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/Shake.h"
#include "engine/event/EventDispatcher.h"
#include "engine/files/Durability.h"
#include "engine/files/FileUtils.h"
#include "engine/web/WebAudioPlayer.h"
#include "engine/web/WebGraphics.h"

extern "C" {
// library_web.js
void palmora_web_mount_storage(const char* dir);
void palmora_web_flush_storage();
void palmora_web_watch_page();
void palmora_web_fail(const char* message);
void palmora_web_frame_done();
int palmora_web_vibrate(int ms);
int palmora_web_open_tab(const char* url);
// Returns a malloc'd string that the caller frees, or null.
char* palmora_web_query(const char* name);
}

namespace engine::web {

namespace {

constexpr const char* kCanvas = "#game";

// Letters and digits go by the physical key (code), so the keyboard layout does not move them; the
// rest go by the produced value (key). "KeyC" gives KEY_A + 2, which relies on the letter, digit
// and F-key codes being consecutive.
KeyCode mapKey(const EmscriptenKeyboardEvent& e) {
    const std::string code = e.code, key = e.key;
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (code[3] - 'A'));
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (code[5] - '0'));
    // The numeric pad shares the codes of the top row, even with Num Lock off. Other pad keys such
    // as "NumpadEnter" are longer and fall through to the lookup by key.
    if (code.size() == 7 && code.compare(0, 6, "Numpad") == 0 && code[6] >= '0' && code[6] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (code[6] - '0'));
    // The length check keeps the plain letter "F" out. "F12" gives KEY_F1 + 11, while a name such
    // as "Fn" parses as 0 and falls through.
    if (key.size() >= 2 && key[0] == 'F' && key.size() <= 3) {
        const int n = std::atoi(key.c_str() + 1);
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_F1) + n - 1);
    }
    static const std::map<std::string, KeyCode> named = {
        {"Escape", KeyCode::KEY_BACK},       {"GoBack", KeyCode::KEY_BACK},         {"Enter", KeyCode::KEY_ENTER},
        {" ", KeyCode::KEY_SPACE},           {"Tab", KeyCode::KEY_TAB},             {"Backspace", KeyCode::KEY_BACKSPACE},
        {"ArrowLeft", KeyCode::KEY_LEFT_ARROW}, {"ArrowRight", KeyCode::KEY_RIGHT_ARROW},
        {"ArrowUp", KeyCode::KEY_UP_ARROW},  {"ArrowDown", KeyCode::KEY_DOWN_ARROW}, {"Shift", KeyCode::KEY_SHIFT},
        {"Control", KeyCode::KEY_CTRL},      {"Alt", KeyCode::KEY_ALT},             {"ContextMenu", KeyCode::KEY_MENU},
    };
    if (auto it = named.find(key); it != named.end()) return it->second;
    return KeyCode::KEY_NONE;
}

// Everything the loop touches.
struct Session {
    RunOptions opt;
    std::string resourceRoot;
    AppFactory makeApp;
    RunHooks hooks;

    // Null until start sets it; not owned here. The event callbacks use it unchecked, so they are
    // registered only after that.
    Director* director = nullptr;
    std::unique_ptr<WebGraphics> graphics;
    std::unique_ptr<WebAudioPlayer> audio;
    // Declared after graphics and audio, so it is destroyed before them.
    std::unique_ptr<Application> app;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;

    bool storageOk = false;
    bool background = false;
    bool mouseDown = false;
    std::map<int, int> fingers;  // browser touch id -> our touch id
    // Starts at 1 because touch id 0 belongs to the mouse.
    int nextFinger = 1;
    // Game frames run so far. While it is 0, enterBackground does nothing.
    uint64_t frames = 0;
    // Game time in seconds, the sum of the clamped steps, so pauses are not in it.
    double time = 0;
    double shakeStart = 0, shakeLength = 0;
    // Seconds on the browser's frame clock. A negative last means there is no previous frame to
    // measure from; next is when the coming step is due.
    double last = -1, next = 0;
    double cssW = 0, cssH = 0, dpr = 0;
    int pxW = 0, pxH = 0;

    // Canvas CSS pixels -> design points.
    Vec2 toDesign(double x, double y) const {
        // Events come in CSS pixels, the director works in canvas pixels: with a canvas 400 CSS
        // pixels wide and 800 real ones, x = 100 becomes 200. Before a size is known the factor is
        // 1.
        const double sx = cssW > 0 ? pxW / cssW : 1, sy = cssH > 0 ? pxH / cssH : 1;
        return director->convertFrameToDesign(static_cast<float>(x * sx), static_cast<float>(y * sy));
    }

    // Polled before each game frame instead of waiting for a resize event, so a change of layout,
    // zoom or screen is picked up by the next frame.
    void followCanvasSize() {
        double w = 0, h = 0;
        emscripten_get_element_css_size(kCanvas, &w, &h);
        const double ratio = emscripten_get_device_pixel_ratio();
        // A canvas that is not laid out reports no size; the last good one stays in force.
        if (w <= 0 || h <= 0) return;
        if (w == cssW && h == cssH && ratio == dpr) return;
        cssW = w;
        cssH = h;
        dpr = ratio;
        // Rounded to whole pixels and at least 1: 333.5 at a ratio of 1.5 is 500.25, so 500.
        pxW = std::max(1, static_cast<int>(std::lround(w * ratio)));
        pxH = std::max(1, static_cast<int>(std::lround(h * ratio)));
        // Setting a canvas's size clears it even if the numbers are the same, which is why an
        // unchanged size returns above.
        emscripten_set_canvas_element_size(kCanvas, pxW, pxH);
        graphics->setOutputSize(pxW, pxH);
        director->setFrameSize(static_cast<float>(pxW), static_cast<float>(pxH));
    }

    // Clears our own bookkeeping along with the dispatcher's, so a late move or release of a
    // dropped finger finds no entry and is ignored.
    void cancelTouches() {
        director->getEventDispatcher()->cancelAllTouches();
        mouseDown = false;
        fingers.clear();
    }

    void enterBackground() {
        // The flag pairs each entry with one return, so a page that reports being hidden twice
        // does not notify the app twice.
        if (background || frames == 0) return;
        background = true;
        engine::log("to the background at %.2f s", time);
        cancelTouches();
        app->applicationDidEnterBackground();
    }

    void enterForeground() {
        if (!background) return;
        background = false;
        // Forgets the last frame, so the time away is not counted as a game step.
        last = -1;
        engine::log("back to the foreground at %.2f s", time);
        app->applicationWillEnterForeground();
    }

    // Where the browser cannot vibrate (iPhones, desktops), the frame shakes as on the desktop.
    void vibrate(int ms) {
        // A result of 0 means the browser did not vibrate. The shake is timed on game time, so it
        // freezes with the game; a new call replaces one still running. 300 ms gives a length of
        // 0.3.
        if (palmora_web_vibrate(ms)) return;
        shakeStart = time;
        shakeLength = ms / 1000.0;
    }

    void updateShake() {
        const double t = time - shakeStart;
        // Idle, or past the end: the offset goes back to zero, otherwise the picture would stay at
        // its last shaken position.
        if (shakeLength <= 0 || t < 0 || t >= shakeLength) {
            shakeLength = 0;
            graphics->setFrameOffset({0, 0});
            return;
        }
        graphics->setFrameOffset(shakeOffset(t, shakeLength));
    }

    // One animation frame of the browser: a game frame when the 45 fps step is due.
    void tick(double nowMs) {
        const double now = nowMs / 1000.0;
        // The browser keeps calling while the game is paused. Resetting last makes the first frame
        // after the pause restart the schedule with a step of 0.
        if (background || !director->isAnimating()) {
            last = -1;
            return;
        }
        // Seconds per step. At 22.2 ms on a 144 Hz display, the calls at 6.9 and 13.9 ms are
        // skipped and the one at 20.8 ms runs, being past the limit of 16.7 ms.
        const double interval = director->getAnimationInterval();
        if (last < 0) {
            last = now;
            next = now;
        }
        // A display faster than the game's rate skips frames; a little early still counts.
        if (now < next - interval * 0.25) return;
        // A long stall moves the game on by at most a quarter of a second: after 2 s, dt is 0.25.
        const float dt = static_cast<float>(std::clamp(now - last, 0.0, 0.25));
        last = now;
        // Counted from the due time, not from now, so early and late frames even out: after the
        // run at 20.8 ms next is 44.4 ms, and the call at 41.7 ms runs.
        next += interval;
        if (next < now - interval) next = now;  // fell behind: do not race to catch up
        // Size and shake come before mainLoop so that the frame drawn there already uses them.
        followCanvasSize();
        updateShake();
        director->mainLoop(dt);
        time += dt;
        ++frames;
        palmora_web_frame_done();
    }
};

// Null until runApplication; then it points to a static object, so the callbacks can use it for as
// long as the page lives.
Session* g_session = nullptr;

EM_BOOL onFrame(double nowMs, void*) {
    if (g_session) g_session->tick(nowMs);
    // EM_TRUE asks for another frame; EM_FALSE would end the loop for good.
    return EM_TRUE;
}

// The mouse acts as one touch with id 0. Presses are heard on the canvas, moves and releases on
// the window, so a drag that leaves the canvas still ends.
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    Session& s = *g_session;
    if (s.background) return EM_FALSE;
    EventDispatcher* ev = s.director->getEventDispatcher();
    // Window coordinates for moves and releases outside the canvas; canvas ones for presses.
    double x = e->targetX, y = e->targetY;
    if (type != EMSCRIPTEN_EVENT_MOUSEDOWN) {
        double left = 0, top = 0;
        // The script writes into the two C++ doubles through the heap: shifting a byte address
        // right by 3 gives its index in an array of 8-byte values, so address 64 is element 8.
        EM_ASM({
            var r = document.querySelector(UTF8ToString($0)).getBoundingClientRect();
            HEAPF64[$1 >> 3] = r.left;
            HEAPF64[$2 >> 3] = r.top;
        }, kCanvas, &left, &top);
        x = e->clientX - left;
        y = e->clientY - top;
    }
    // Presses and releases count for the main button only; moves pass whatever their button field
    // holds.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (s.mouseDown) break;
            s.mouseDown = true;
            ev->touchBegan(0, s.toDesign(x, y));
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (s.mouseDown) ev->touchMoved(0, s.toDesign(x, y));
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // A release whose press did not start on the canvas, or was cancelled meanwhile, has
            // nothing to end.
            if (!s.mouseDown) break;
            s.mouseDown = false;
            ev->touchEnded(0, s.toDesign(x, y));
            break;
        default: break;
    }
    return EM_FALSE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    Session& s = *g_session;
    EventDispatcher* ev = s.director->getEventDispatcher();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event lists the unchanged fingers too; handling them would repeat their moves or end
        // them early.
        if (!t.isChanged) continue;
        const Vec2 p = s.toDesign(t.targetX, t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (s.background) continue;
            // A browser may reuse an identifier after a finger lifts, so each touch gets a fresh
            // id.
            const int id = s.nextFinger++;
            s.fingers[t.identifier] = id;
            ev->touchBegan(id, p);
        } else if (auto it = s.fingers.find(t.identifier); it != s.fingers.end()) {
            // Only fingers in the map get here. One that began in the background or was dropped by
            // cancelTouches is skipped.
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                ev->touchMoved(it->second, p);
            } else {
                // A cancelled touch (the system took it) still ends where it was.
                ev->touchEnded(it->second, p);
                s.fingers.erase(it);
            }
        }
    }
    return EM_TRUE;  // no scrolling, zooming, emulated mouse or long-press menu
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    Session& s = *g_session;
    if (e->ctrlKey || e->metaKey) return EM_FALSE;  // the browser's own shortcuts
    const KeyCode k = mapKey(*e);
    if (k == KeyCode::KEY_NONE) return EM_FALSE;
    // Auto-repeats do not reach the game but still go on to the return below, so holding Space or
    // an arrow key does not scroll the page.
    if (!e->repeat && !s.background) {
        if (type == EMSCRIPTEN_EVENT_KEYDOWN) s.director->getEventDispatcher()->keyPressed(k);
        else s.director->getEventDispatcher()->keyReleased(k);
    }
    // Keys that would scroll the page or leave it stay with the game.
    return k == KeyCode::KEY_SPACE || k == KeyCode::KEY_TAB || k == KeyCode::KEY_BACKSPACE ||
                   (k >= KeyCode::KEY_LEFT_ARROW && k <= KeyCode::KEY_DOWN_ARROW)
               ? EM_TRUE
               : EM_FALSE;
}

// A window without focus may not hear the release, so presses are cancelled here. The game itself
// keeps running.
EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
    g_session->cancelTouches();
    return EM_FALSE;
}

// Runs once the store has answered. Each failure shows a message on the page and returns before
// the frame loop is requested.
void start(Session& s) {
    FileUtils* files = FileUtils::getInstance();
    // Both paths are set first, since the audio hook and the app below may read files.
    files->setWritablePath(s.opt.dataDir);
    files->setResourceRoot(s.resourceRoot);

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;  // the desktop's edges are not smoothed either
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    s.context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (s.context <= 0) {
        palmora_web_fail("このブラウザでは描画できません (WebGL 2 がありません)。\nThis browser cannot draw the game: WebGL 2 is not available.");
        return;
    }
    // GL calls go to the current context, so this must come before WebGraphics is built.
    emscripten_webgl_make_context_current(s.context);
    s.graphics = std::make_unique<WebGraphics>();
    if (!s.graphics->isReady()) {
        palmora_web_fail("このブラウザでは描画できません。\nThis browser cannot draw the game: its WebGL 2 shaders do not compile.");
        return;
    }
    s.audio = std::make_unique<WebAudioPlayer>();
    // A raw pointer is handed over; the session keeps ownership.
    setAudioPlayer(s.audio.get());
    if (s.hooks.setUpAudio) s.hooks.setUpAudio(*s.audio);
    // Hooks may be empty and are then skipped. The lambda keeps a reference to the session, which
    // is sound because the session is static.
    if (s.hooks.setVibrator)
        s.hooks.setVibrator([&s](int ms) { s.vibrate(ms); });
    Clock::setUnixTime(static_cast<int64_t>(std::time(nullptr)));

    s.director = Director::getInstance();
    s.director->setGraphicsBackend(s.graphics.get());
    // Needs both the graphics and the director, and gives the app a sized frame to launch in.
    s.followCanvasSize();

    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onBlur);
    palmora_web_watch_page();

    engine::log("palmora %s: resources %s, saves %s%s", s.hooks.versionName.c_str(), s.resourceRoot.c_str(),
                s.opt.dataDir.c_str(), s.storageOk ? "" : " (not kept: the browser refused its store)");
    // A missing factory counts as a failed start, like a null app or a launch that returns false.
    s.app = s.makeApp ? s.makeApp() : nullptr;
    if (!s.app || !s.app->applicationDidFinishLaunching()) {
        palmora_web_fail("ゲームを開始できませんでした。\nThe game could not start.");
        return;
    }
    // Requested last, so no frame runs before the app has launched.
    emscripten_request_animation_frame_loop(onFrame, nullptr);
}

}  // namespace

// Only stores its arguments and starts the mount. The session is static because the callbacks use
// it long after this returns.
void runApplication(const RunOptions& opt, const std::string& resourceRoot, AppFactory makeApp, RunHooks hooks) {
    static Session session;
    g_session = &session;
    session.opt = opt;
    if (session.opt.dataDir.empty()) session.opt.dataDir = "/persistent";
    session.resourceRoot = resourceRoot;
    session.makeApp = std::move(makeApp);
    session.hooks = std::move(hooks);
    // Saves reach IndexedDB right after each save point, not on a timer.
    engine::files::setFlushHandler([] { palmora_web_flush_storage(); });
    palmora_web_mount_storage(session.opt.dataDir.c_str());  // continues in palmora_web_storage_ready
}

std::string urlQueryValue(const std::string& name) {
    char* v = palmora_web_query(name.c_str());
    if (!v) return {};
    // Copied before the browser's buffer is freed. An absent value and an empty one look the same
    // to the caller.
    std::string out = v;
    std::free(v);
    return out;
}

bool openInNewTab(const std::string& url) { return palmora_web_open_tab(url.c_str()) != 0; }

// Also false before the store has answered.
bool storageIsPersistent() { return g_session && g_session->storageOk; }

}  // namespace engine::web

extern "C" {

// library_web.js: the store is read in (ok) or refused (the game plays on without it).
EMSCRIPTEN_KEEPALIVE void palmora_web_storage_ready(int ok) {
    using engine::web::g_session;
    if (!g_session) return;
    // Set before start, which reports it in the log.
    g_session->storageOk = ok != 0;
    engine::web::start(*g_session);
}

// library_web.js: the page was hidden (1) or shown again (0).
EMSCRIPTEN_KEEPALIVE void palmora_web_page_hidden(int hidden) {
    using engine::web::g_session;
    // Page events can arrive before the app is made; there is nothing to notify then.
    if (!g_session || !g_session->app) return;
    if (hidden) g_session->enterBackground();
    else g_session->enterForeground();
}

}
