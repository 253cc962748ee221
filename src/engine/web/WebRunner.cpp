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
#include "engine/event/EventDispatcher.h"
#include "engine/files/Durability.h"
#include "engine/files/FileUtils.h"
#include "engine/host/Host.h"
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

// The platform's side of the host, and what the browser's callbacks need.
struct Session : host::Platform {
    RunOptions opt;
    std::string resourceRoot;
    host::AppFactory makeApp;
    RunHooks hooks;

    Director* director = nullptr;
    std::unique_ptr<WebGraphics> graphics;
    std::unique_ptr<WebAudioPlayer> audio;
    std::unique_ptr<host::Host> host;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    Script script;

    bool storageOk = false;
    bool ended = false;  // a script's quit: saved, no more frames
    bool padNoted = false;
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

    void followDrawableSize() override {
        double w = 0, h = 0;
        emscripten_get_element_css_size(kCanvas, &w, &h);
        const double ratio = emscripten_get_device_pixel_ratio();
        if (w <= 0 || h <= 0) return;
        if (w == cssW && h == cssH && ratio == dpr) return;
        cssW = w;
        cssH = h;
        dpr = ratio;
        pxW = std::max(1, static_cast<int>(std::lround(w * ratio)));
        pxH = std::max(1, static_cast<int>(std::lround(h * ratio)));
        emscripten_set_canvas_element_size(kCanvas, pxW, pxH);
        graphics->setOutputSize(pxW, pxH);
        director->setFrameSize(static_cast<float>(pxW), static_cast<float>(pxH));
    }

    void present() override { palmora_web_frame_done(); }

    // Where the browser cannot vibrate (iPhones, desktops), the host shakes the frame.
    bool rumble(int ms) override { return palmora_web_vibrate(ms) != 0; }

    void setFrameOffset(Vec2 offset) override { graphics->setFrameOffset(offset); }

    void scriptPad(const std::string& button, bool) override {
        if (!padNoted) engine::log("the browser build has no game controller: the script's pad steps do nothing");
        padNoted = true;
    }

    // The page (and a test driving it) learns of every shot: Module.shots, Module.onShot.
    void shotWritten(const std::string& path, bool ok) override {
        EM_ASM({
            var shot = {};
            shot.path = UTF8ToString($0);
            shot.ok = !!$1;
            (Module.shots = Module.shots || []).push(shot);
            if (Module.onShot) Module.onShot(shot);
        }, path.c_str(), ok ? 1 : 0);
    }

    // One animation frame of the browser: a game frame when the 45 fps step is due.
    void tick(double nowMs) {
        if (ended) return;
        host->tick(nowMs / 1000.0);
        if (host->quitRequested()) {
            // As closing the window does on the desktop: the background step saves.
            host->finishShots();
            host->close();
            ended = true;
            scriptDone();
        } else if (!doneTold && host->script().steps.size() > 0 && host->scriptFinished() && host->pendingShots() == 0) {
            scriptDone();  // every step ran; the game plays on
        }
    }

    bool doneTold = false;
    void scriptDone() {
        if (doneTold) return;
        doneTold = true;
        EM_ASM({ Module.scriptDone = true; if (Module.onScriptDone) Module.onScriptDone(); });
    }
};

// Null until runApplication; then it points to a static object, so the callbacks can use it for as
// long as the page lives.
Session* g_session = nullptr;

EM_BOOL onFrame(double nowMs, void*) {
    if (!g_session) return EM_FALSE;
    g_session->tick(nowMs);
    return g_session->ended ? EM_FALSE : EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    Session& s = *g_session;
    // Window coordinates for moves and releases outside the canvas; canvas ones for presses.
    double x = e->targetX, y = e->targetY;
    if (type != EMSCRIPTEN_EVENT_MOUSEDOWN) {
        double left = 0, top = 0;
        EM_ASM({
            var r = document.querySelector(UTF8ToString($0)).getBoundingClientRect();
            HEAPF64[$1 >> 3] = r.left;
            HEAPF64[$2 >> 3] = r.top;
        }, kCanvas, &left, &top);
        x = e->clientX - left;
        y = e->clientY - top;
    }
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            return s.host->pointerDown(host::Host::kMouse, s.toDesign(x, y)) ? EM_TRUE : EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE: s.host->pointerMove(host::Host::kMouse, s.toDesign(x, y)); break;
        case EMSCRIPTEN_EVENT_MOUSEUP: s.host->pointerUp(host::Host::kMouse, s.toDesign(x, y)); break;
        default: break;
    }
    return EM_FALSE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    Session& s = *g_session;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const Vec2 p = s.toDesign(t.targetX, t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) s.host->pointerDown(t.identifier, p);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) s.host->pointerMove(t.identifier, p);
        else s.host->pointerUp(t.identifier, p);  // a cancelled touch (the system took it) still ends where it was
    }
    return EM_TRUE;  // no scrolling, zooming, emulated mouse or long-press menu
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    Session& s = *g_session;
    if (e->ctrlKey || e->metaKey) return EM_FALSE;  // the browser's own shortcuts
    const KeyCode k = mapKey(*e);
    if (k == KeyCode::KEY_NONE) return EM_FALSE;
    if (!e->repeat) s.host->key(k, type == EMSCRIPTEN_EVENT_KEYDOWN);
    // Keys that would scroll the page or leave it stay with the game.
    return k == KeyCode::KEY_SPACE || k == KeyCode::KEY_TAB || k == KeyCode::KEY_BACKSPACE ||
                   (k >= KeyCode::KEY_LEFT_ARROW && k <= KeyCode::KEY_DOWN_ARROW)
               ? EM_TRUE
               : EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
    g_session->host->cancelPointers();
    return EM_FALSE;
}

void start(Session& s) {
    FileUtils* files = FileUtils::getInstance();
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
    emscripten_webgl_make_context_current(s.context);
    s.graphics = std::make_unique<WebGraphics>();
    if (!s.graphics->isReady()) {
        palmora_web_fail("このブラウザでは描画できません。\nThis browser cannot draw the game: its WebGL 2 shaders do not compile.");
        return;
    }
    s.audio = std::make_unique<WebAudioPlayer>();
    setAudioPlayer(s.audio.get());
    if (s.hooks.setUpAudio) s.hooks.setUpAudio(*s.audio);
    Clock::setUnixTime(static_cast<int64_t>(std::time(nullptr)));

    s.director = Director::getInstance();
    s.director->setGraphicsBackend(s.graphics.get());
    s.host = std::make_unique<host::Host>(s);
    s.host->setScreenshotDir("/screenshots/");  // in memory, not the store
    if (!s.script.steps.empty()) {
        // A script's times are game time: frames of one interval on a manual clock, as a
        // headless desktop run steps them, so its steps land on the same frames.
        Clock::setManual(true);
        s.host->setFixedSteps(true);
        s.host->setScript(std::move(s.script));
    }
    s.followDrawableSize();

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

    if (!s.storageOk) engine::log("palmora: the browser refused its store: nothing saved is kept");
    host::RunHooks hooks;
    hooks.versionName = s.hooks.versionName;
    hooks.setVibrator = s.hooks.setVibrator;
    if (!s.host->launch(s.makeApp, hooks, s.resourceRoot, s.opt.dataDir)) {
        palmora_web_fail("ゲームを開始できませんでした。\nThe game could not start.");
        return;
    }
    emscripten_request_animation_frame_loop(onFrame, nullptr);
}

// The test page's files (window.palmoraTest.files: name -> text), written into the save
// folder before the game reads it, so a scripted run starts from known saves.
void takeTestFiles(const std::string& dir) {
    EM_ASM({
        var t = typeof window !== 'undefined' && window.palmoraTest;
        if (!t || !t.files) return;
        var d = UTF8ToString($0);
        for (var name in t.files) FS.writeFile(d + '/' + name, t.files[name]);
    }, dir.c_str());
}

// The script, once there: parsed, then the store is read in and the game starts.
void useScript(const std::string& name, const std::string& text) {
    Session& s = *g_session;
    s.script = parseScript(text);
    if (!s.script.error.empty()) {
        const std::string why = "script '" + name + "', " + s.script.error;
        engine::log("palmora: %s", why.c_str());
        palmora_web_fail(("スクリプトを使えません。\nThe script cannot be used: " + why).c_str());
        return;
    }
    palmora_web_mount_storage(s.opt.dataDir.c_str());  // continues in palmora_web_storage_ready
}

}  // namespace

void runApplication(const RunOptions& opt, const std::string& resourceRoot, host::AppFactory makeApp, RunHooks hooks) {
    static Session session;
    g_session = &session;
    session.opt = opt;
    if (session.opt.dataDir.empty()) session.opt.dataDir = "/persistent";
    session.resourceRoot = resourceRoot;
    session.makeApp = std::move(makeApp);
    session.hooks = std::move(hooks);
    // Saves reach IndexedDB right after each save point, not on a timer.
    engine::files::setFlushHandler([] { palmora_web_flush_storage(); });
    // A script handed in by a test page, or named in the URL (?script=FILE, from the site).
    const std::string handedIn = emscripten_run_script_string(
        "(typeof window !== 'undefined' && window.palmoraTest && typeof window.palmoraTest.script === 'string')"
        " ? window.palmoraTest.script : ''");
    if (!handedIn.empty()) {
        useScript("(the test page's)", handedIn);
        return;
    }
    if (const std::string name = urlQueryValue("script"); !name.empty()) {
        // Only a file of this site: a link must not drive the game from somewhere else.
        if (name.find(':') != std::string::npos || name.find("..") != std::string::npos || name[0] == '/' ||
            name[0] == '\\') {
            const std::string why = "script '" + name + "' is not a file of this site";
            engine::log("palmora: %s", why.c_str());
            palmora_web_fail(("スクリプトを読み込めません。\nThe script cannot be loaded: " + why).c_str());
            return;
        }
        static std::string scriptName;
        scriptName = name;
        emscripten_async_wget_data(
            name.c_str(), nullptr,
            [](void*, void* data, int size) { useScript(scriptName, std::string(static_cast<char*>(data), size)); },
            [](void*) {
                const std::string why = "script '" + scriptName + "' cannot be read from the site";
                engine::log("palmora: %s", why.c_str());
                palmora_web_fail(("スクリプトを読み込めません。\nThe script cannot be loaded: " + why).c_str());
            });
        return;
    }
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
    g_session->storageOk = ok != 0;
    engine::web::takeTestFiles(g_session->opt.dataDir);
    engine::web::start(*g_session);
}

// library_web.js: the page was hidden (1) or shown again (0).
EMSCRIPTEN_KEEPALIVE void palmora_web_page_hidden(int hidden) {
    using engine::web::g_session;
    if (!g_session || !g_session->host || !g_session->host->application()) return;
    if (hidden) g_session->host->enterBackground();
    else g_session->host->enterForeground();
}

}
