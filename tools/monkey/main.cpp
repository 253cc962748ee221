// palmora-monkey: plays the game headless with random taps, drags, swipes, keys, lever
// holds and trips to the background, from a seed, for a given length of game time.
//
//   palmora-monkey SEED SECONDS [--data-dir DIR] [--hang-seconds N]
//
// It fails (non-zero, with the reason and the screen's tree on stderr) on a crash or a
// sanitizer report (the process ends), on a hang (a frame that does not end within the
// hang limit of real time), or on a screen that stays the same for a minute of game time
// while every button on it has been pressed.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/node/Scene.h"
#include "engine/widget/MenuItem.h"
#include "platform/NativeBridge.h"
#include "platform/Random.h"
#include "scenes/GameApp.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kUnchangedLimit = 60.0;  // game seconds
// The area random touches are drawn from.
constexpr float kDesignW = 768, kDesignH = 1024;

// Set around each frame by the main thread and read by the watchdog, hence atomic.
std::atomic<int64_t> g_frameStartedMs{-1};  // -1: no frame running
std::atomic<bool> g_done{false};
// Set before an action reaches the driver, so a hang message names the action under way.
std::string g_lastAction = "start";

// The steady clock does not jump when the system time is changed, which could otherwise look like
// a hang.
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// Ends the process when a frame runs past the limit: the main thread is stuck inside it.
void watchdog(int limitSeconds) {
    while (!g_done.load()) {
        // The poll interval sets how late a hang is noticed, and also how long main may wait in
        // join at the end.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const int64_t started = g_frameStartedMs.load();
        if (started >= 0 && nowMs() - started > limitSeconds * 1000LL) {
            std::fprintf(stderr, "palmora-monkey: hang: a frame has not ended after %d s (last action: %s)\n",
                         limitSeconds, g_lastAction.c_str());
            // _exit runs no exit handlers or destructors, which might need state the stuck main
            // thread still holds, so the output is flushed by hand.
            std::fflush(stderr);
            ::_exit(3);
        }
    }
}

// The environment variable wins. Otherwise it climbs from the program's folder: for /a/build/bin/x
// it tries resources in /a/build/bin, /a/build and /a, but not in the root. The last resort is
// relative to the working directory.
std::string findResources(const char* argv0) {
    if (const char* env = std::getenv("PALMORA_RESOURCES"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = argv0;
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (fs::is_directory(dir / "resources", ec)) return (dir / "resources").string();
    return "resources";
}

// Folds texture paths, positions and colours, in draw order, into one number by xor and multiply.
// Texture coordinates are left out, so a change in them alone does not count.
uint64_t frameHash(const std::vector<engine::DrawCommand>& frame) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (const auto& c : frame) {
        for (char ch : c.texturePath) mix(static_cast<unsigned char>(ch));
        for (const auto& v : c.vertices) {
            // Positions count in quarter units: 10.1 and 10.2 both become 40, while 10.25 becomes
            // 41. Smaller jitter mostly leaves the hash alone.
            mix(static_cast<uint64_t>(static_cast<int64_t>(v.pos.x * 4)));
            mix(static_cast<uint64_t>(static_cast<int64_t>(v.pos.y * 4)));
            mix((uint64_t(v.color.r) << 24) | (uint64_t(v.color.g) << 16) | (uint64_t(v.color.b) << 8) | v.color.a);
        }
    }
    return h;
}

// A hidden node hides its whole subtree, but a disabled item is only left out itself and its
// children are still searched.
void collectButtons(engine::Node* n, std::vector<engine::MenuItem*>& out) {
    if (!n->isVisible()) return;
    if (auto* item = dynamic_cast<engine::MenuItem*>(n); item && item->isEnabled()) out.push_back(item);
    for (engine::Node* c : n->getChildren()) collectButtons(c, out);
}

engine::Vec2 centreOf(const engine::MenuItem* item) {
    const engine::Size s = item->getContentSize();
    return item->convertToWorldSpace({s.width / 2, s.height / 2});
}

class Monkey {
public:
    Monkey(uint64_t seed, double seconds) : rng_(seed), seconds_(seconds) {}

    // Returns the exit status: 0 for a finished run, 1 if the game did not start, 4 for a stuck
    // screen. The watchdog uses 3 and bad arguments give 2.
    int run() {
        driver_ = std::make_unique<engine::HeadlessDriver>();
        app_ = std::make_unique<GameApp>();
        if (!app_->applicationDidFinishLaunching()) {
            std::fprintf(stderr, "palmora-monkey: the game did not start\n");
            return 1;
        }
        // A frame of zero length, so that the first hash is taken after launch and before game
        // time passes.
        step(0);
        lastHash_ = frameHash(driver_->lastFrame());
        while (driver_->now() < seconds_) {
            act();
            if (int bad = checkScreen()) return bad;
        }
        std::printf("palmora-monkey: %.0f s of game time, %d actions (%d button presses, %d lever holds), "
                    "%zu screens seen, no fault\n",
                    driver_->now(), actions_, presses_, holds_, scenesSeen_.size());
        // The game goes before the driver it was started on.
        app_.reset();
        driver_.reset();
        return 0;
    }

private:
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    // Needs n of at least 1, as the range is 0 to n - 1; callers check for an empty list first.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // Braces evaluate left to right, so x is drawn from the generator before y with any compiler.
    engine::Vec2 anywhere() { return {uniform(0, kDesignW), uniform(0, kDesignH)}; }

    void step(float dt) {
        // The watchdog measures only between these two stores; back at -1, time spent outside the
        // frame does not count.
        g_frameStartedMs.store(nowMs());
        driver_->step(dt);
        g_frameStartedMs.store(-1);
    }
    void advance(float seconds) {
        const float frame = 1.0f / 45;
        // The last step is trimmed to what is left: 0.05 s runs as two frames of about 0.022 and
        // one of about 0.006.
        for (float t = 0; t < seconds; t += frame) step(std::min(frame, seconds - t));
    }

    void act() {
        ++actions_;
        // The roll out of 100 gives 35 button presses, 15 taps, 12 drags, 8 swipes, 12 holds, 10
        // keys, 3 trips to the background and 5 waits. With no button on screen the press share
        // falls through to taps, making 50.
        const int r = pick(100);
        std::vector<engine::MenuItem*> buttons;
        // Collected anew for each action, because frames run in between may have destroyed earlier
        // buttons.
        if (engine::Scene* s = driver_->runningScene()) collectButtons(s, buttons);
        if (r < 35 && !buttons.empty()) {
            engine::MenuItem* b = buttons[pick(static_cast<int>(buttons.size()))];
            g_lastAction = "press button '" + b->getName() + "'";
            // Name and pointer are taken before the tap, since the tap may lead to the button
            // being destroyed.
            pressedSinceChange_.insert(b);
            ++presses_;
            driver_->tap(centreOf(b));
        } else if (r < 50) {
            g_lastAction = "tap";
            driver_->tap(anywhere());
        } else if (r < 62) {
            g_lastAction = "drag";
            driver_->drag(anywhere(), anywhere(), 2 + pick(10));
        } else if (r < 70) {
            g_lastAction = "swipe";
            const engine::Vec2 from = anywhere();
            const float dx = uniform(-500, 500), dy = uniform(-120, 120);
            // The end point is not clamped: a start at x = 700 can finish at 1200, outside the
            // screen.
            driver_->drag(from, {from.x + dx, from.y + dy}, 3);
        } else if (r < 82) {
            // A lever hold: a finger kept down for a while, in the lower part where the lever sits.
            g_lastAction = "hold";
            ++holds_;
            const engine::Vec2 p{uniform(0, kDesignW), uniform(0, kDesignH * 0.5f)};
            driver_->touchDown(p);
            // The game keeps running under the finger, which goes up where it went down, so this
            // is no drag.
            advance(uniform(0.3f, 6.0f));
            driver_->touchUp(p);
        } else if (r < 92) {
            static const engine::KeyCode keys[] = {engine::KeyCode::KEY_SPACE,      engine::KeyCode::KEY_BACK,
                                                   engine::KeyCode::KEY_ENTER,      engine::KeyCode::KEY_ESCAPE,
                                                   engine::KeyCode::KEY_LEFT_ARROW, engine::KeyCode::KEY_RIGHT_ARROW,
                                                   engine::KeyCode::KEY_UP_ARROW,   engine::KeyCode::KEY_DOWN_ARROW};
            // The range has to match the number of entries in keys.
            const engine::KeyCode k = keys[pick(8)];
            g_lastAction = "key " + std::to_string(static_cast<int>(k));
            driver_->keyDown(k);
            advance(uniform(0.02f, 1.5f));
            driver_->keyUp(k);
        } else if (r < 95) {
            g_lastAction = "background";
            driver_->enterBackground();
            driver_->enterForeground();
        } else {
            g_lastAction = "wait";
            advance(uniform(0.2f, 3.0f));
        }
        // Each action is followed by at least 0.05 s of play, so its effect can reach the frame
        // checkScreen hashes, and game time moves on until the run ends.
        advance(uniform(0.05f, 0.6f));
    }

    // The screen must change while its buttons are pressed.
    int checkScreen() {
        if (engine::Scene* s = driver_->runningScene()) scenesSeen_.insert(sceneName(s));
        const uint64_t h = frameHash(driver_->lastFrame());
        if (h != lastHash_) {
            lastHash_ = h;
            changedAt_ = driver_->now();
            // The set holds bare addresses. After a change, a new button could sit at the address
            // of an old one and pass as already pressed.
            pressedSinceChange_.clear();
            return 0;
        }
        // With the last change at 100 s, the buttons are first examined at 160 s.
        if (driver_->now() - changedAt_ < kUnchangedLimit) return 0;
        std::vector<engine::MenuItem*> buttons;
        if (engine::Scene* s = driver_->runningScene()) collectButtons(s, buttons);
        // One button not yet pressed gives the screen more time. A screen without buttons has
        // nothing to wait for and fails at the limit.
        for (engine::MenuItem* b : buttons)
            if (!pressedSinceChange_.count(b)) return 0;
        std::fprintf(stderr,
                     "palmora-monkey: the screen has not changed for %.0f s of game time while all %zu of its "
                     "buttons were pressed\n%s",
                     driver_->now() - changedAt_, buttons.size(), driver_->dumpTree().c_str());
        return 4;
    }

    static std::string sceneName(engine::Scene* s) {
        if (s->getChildrenCount() == 0) return "empty";
        // The scene's first child stands for the screen. typeid on the reference gives its actual
        // class, and the name only has to differ between classes for the count.
        const engine::Node* main = s->getChildren().front();
        return typeid(*main).name();
    }

    std::mt19937_64 rng_;
    double seconds_;
    // Declared before app_, so on the early returns, too, the game is destroyed first.
    std::unique_ptr<engine::HeadlessDriver> driver_;
    std::unique_ptr<GameApp> app_;
    uint64_t lastHash_ = 0;
    double changedAt_ = 0;
    // Addresses are only compared here, never followed, so entries may outlive their buttons.
    std::set<const engine::MenuItem*> pressedSinceChange_;
    std::set<std::string> scenesSeen_;
    int actions_ = 0, presses_ = 0, holds_ = 0;
};

int usage() {
    std::fprintf(stderr, "usage: palmora-monkey SEED SECONDS [--data-dir DIR] [--hang-seconds N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    char* end = nullptr;
    const unsigned long long seed = std::strtoull(argv[1], &end, 10);
    // Refuses an empty argument and trailing characters, such as "12x".
    if (!*argv[1] || *end) return usage();
    const double seconds = std::strtod(argv[2], &end);
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!*argv[2] || *end || !(seconds > 0)) return usage();
    std::string dataDir;
    int hangSeconds = 30;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        // An option in last place has no value and ends in the usage message. A hang limit that is
        // not a number reads as 0 and is raised to 1.
        if (a == "--data-dir" && i + 1 < argc) dataDir = argv[++i];
        else if (a == "--hang-seconds" && i + 1 < argc) hangSeconds = std::max(1, std::atoi(argv[++i]));
        else return usage();
    }
    // Only a folder created here is deleted at the end; one given with --data-dir keeps its saves.
    bool ownDir = false;
    if (dataDir.empty()) {
        std::string tmpl = (fs::temp_directory_path() / "palmora-monkey-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) return 1;
        // mkdtemp has replaced the X's in place, so tmpl now holds the real path.
        dataDir = tmpl;
        ownDir = true;
    }
    auto* files = engine::FileUtils::getInstance();
    // Both paths are set before the game starts, so that it loads and saves in the chosen places
    // from its first frame.
    files->setWritablePath(dataDir);
    files->setResourceRoot(findResources(argv[0]));
    // The game's own chance draws from the same seed as the monkey's choices.
    platform::Random::get().seed(seed);
    // stderr is for faults: a save or sound line per action would bury them.
    engine::setLogEcho(false);
    // Links and posts the monkey opens go nowhere, and nothing vibrates.
    NativeBridge::setLauncher([](const std::vector<std::string>&) { return true; });
    NativeBridge::setVibrateHandler([](int) {});

    std::thread dog(watchdog, hangSeconds);
    // The Monkey is a temporary, so game and driver are gone by the end of this line, before the
    // data folder is removed.
    const int code = Monkey(seed, seconds).run();
    // Must come before join: the watchdog loops until it sees this flag.
    g_done.store(true);
    dog.join();
    // Runs after a failed run as well; only a hang, which leaves through _exit, keeps the
    // temporary folder.
    if (ownDir) {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    return code;
}
