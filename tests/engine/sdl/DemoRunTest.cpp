// End to end: the palmora program runs the demonstration headless from a script and its
// screenshots are probed at points where each node kind must (or must not) have drawn.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program; runPalmora passes it on, so the child inherits the
// test's own environment.
extern char** environ;

namespace {

// Channels run 0 to 255 but are held as int, so distance() can subtract them without wrapping.
struct Rgb {
    int r, g, b;
};

// A screenshot loaded from disk and read in design coordinates. It owns its surface and frees it
// in the destructor, so a Shot is used where it is constructed and not copied.
class Shot {
public:
    explicit Shot(const std::string& path) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (raw) {
            // Whatever pixel format the PNG loads as, at() needs 32 bits per pixel with fixed
            // channel positions. If loading or converting fails, s_ stays null and ok() reports
            // it.
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Shot() {
        if (s_) SDL_FreeSurface(s_);
    }
    // Check this before anything else: the size and pixel methods dereference s_ without a test.
    bool ok() const { return s_ != nullptr; }
    int width() const { return s_->w; }
    int height() const { return s_->h; }
    // At a design point: the headless frame is 768 x 1024 pixels, y up.
    Rgb at(float x, float y) const {
        // Surface rows run downwards, so y is flipped: in a frame 1024 high, y = 1014 reads row 9
        // and y = 0 reads row 1023. Nothing is clamped, so callers must stay inside the frame.
        int px = static_cast<int>(x), py = s_->h - 1 - static_cast<int>(y);
        // The pitch is in bytes and may include padding, so the row step in pixels is pitch / 4
        // rather than the width.
        uint32_t p = static_cast<uint32_t*>(s_->pixels)[py * (s_->pitch / 4) + px];
        return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
    }
    // Pixels in a design rectangle that satisfy `pred`.
    template <class P>
    int count(float x0, float y0, float x1, float y1, P pred) const {
        int n = 0;
        // The upper bounds are excluded: 220..550 by 396..444 visits 330 * 48 = 15840 pixels.
        for (float y = y0; y < y1; y += 1)
            for (float x = x0; x < x1; x += 1) n += pred(at(x, y));
        return n;
    }

private:
    SDL_Surface* s_ = nullptr;
};

// Sum of the three channel differences, from 0 to 765. A tolerance in the tests is therefore
// shared by all channels, not granted to each.
int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The first scene's background: a vertical gradient from the top colour to the bottom one.
Rgb background(float y) {
    // t is 0 at the top edge and 1 at the bottom. For y = 80 it is about 0.92, which gives (112,
    // 22, 83).
    const float t = (1024 - y) / 1024;
    auto mix = [t](int top, int bottom) { return static_cast<int>(std::lround(top + (bottom - top) * t)); };
    return {mix(20, 120), mix(40, 20), mix(120, 80)};
}

// Runs the program with `args`, its log going to logFile; returns the exit code.
int runPalmora(std::vector<std::string> args, const std::string& logFile) {
    const char* bin = std::getenv("PALMORA_BINARY_DIR");
    args.insert(args.begin(), std::string(bin ? bin : ".") + "/palmora");
    // These pointers look into the strings of args, so args must be complete before the loop and
    // stay untouched until the spawn. The list ends with a null pointer, as posix_spawn requires.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    // Only stderr is kept, so the log checks see nothing printed to stdout. Truncating lets one
    // log path serve several runs without old text left in it.
    posix_spawn_file_actions_addopen(&fa, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // Stays -1 when the program cannot be spawned. A death by signal becomes 128 plus its number,
    // so signal 11 gives 139 and cannot pass for a clean exit.
    int code = -1;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&fa);
    return code;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Results of the one shared run: set in SetUpTestSuite, then read by the tests.
std::string g_dir;
int g_exit = -1;
std::string g_log;

// Runs the program once for every test here.
class DemoRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char templ[] = "/tmp/palmora-demo-run-XXXXXX";
        // mkdtemp writes the final name over the X's, which is why templ is a writable array.
        g_dir = mkdtemp(templ);
        {
            // The enclosing block closes the stream, so the whole script is on disk before the
            // program starts.
            std::ofstream script(g_dir + "/demo.script");
            // The order matters to the tests: the touch ends at (384, 630), where a.png and b.png
            // are probed, SPACE falls between those two shots, c.png lands in the middle of the
            // cross-fade and d.png after it.
            script << "at 0.5 down 300 630\n"
                      "at 0.6 move 384 630\n"
                      "at 0.7 up 384 630\n"
                      "at 1.0 shot " << g_dir << "/a.png\n"
                      "at 1.2 key SPACE down\n"
                      "at 1.25 key SPACE up\n"
                      "at 1.5 shot " << g_dir << "/b.png\n"
                      "at 2.5 shot " << g_dir << "/c.png\n"
                      "at 3.5 shot " << g_dir << "/d.png\n"
                      "at 3.6 quit\n";
        }
        // The exit code is only stored here; the first test asserts it. The tests on the log also
        // depend on --verbose for the lines they look for.
        g_exit = runPalmora({"--demo", "--headless", "--verbose", "--data-dir", g_dir + "/data", "--script", g_dir + "/demo.script",
                             "--strict-assets"},
                            g_dir + "/run.log");
        g_log = readText(g_dir + "/run.log");
    }
    static void TearDownTestSuite() {
        if (!::testing::Test::HasFailure()) std::filesystem::remove_all(g_dir);  // kept to look at otherwise
    }
};

}  // namespace

TEST_F(DemoRun, TheRunSucceedsAndWritesEveryShot) {
    const char* bin = std::getenv("PALMORA_BINARY_DIR");
    const std::string exe = std::string(bin ? bin : ".") + "/palmora";
    // Checked first so that an unbuilt program is named as such instead of showing up as a
    // puzzling exit code.
    ASSERT_EQ(access(exe.c_str(), X_OK), 0) << "the palmora program is not built at " << exe;
    ASSERT_EQ(g_exit, 0) << g_log;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
        Shot s(g_dir + "/" + name);
        ASSERT_TRUE(s.ok()) << name << "\n" << g_log;
        EXPECT_EQ(s.width(), 768);
        EXPECT_EQ(s.height(), 1024);
    }
}

TEST_F(DemoRun, FirstSceneProbes) {
    Shot s(g_dir + "/a.png");
    ASSERT_TRUE(s.ok()) << g_log;
    struct Probe {
        const char* what;
        float x, y;
        std::function<bool(Rgb)> ok;
    };
    // The returned predicates capture by value because they outlive the arguments they were built
    // from.
    auto near = [](Rgb want, int tol) { return [=](Rgb c) { return distance(c, want) <= tol; }; };
    auto isBackground = [](float y) { return [y](Rgb c) { return distance(c, background(y)) <= 24; }; };
    // The limits differ on purpose: a colour between 24 and 80 away from the gradient counts
    // neither as background nor as something drawn.
    auto notBackground = [](float y) { return [y](Rgb c) { return distance(c, background(y)) > 80; }; };
    // Many rows pair a point inside a shape with one just outside it. The reel must draw at y =
    // 880 but not at 898, and at 700 but not at 682, which pins both edges of its window to within
    // 18 units.
    const std::vector<Probe> probes = {
        {"gradient, top", 10, 1014, near({20, 40, 120}, 12)},
        {"gradient, low", 10, 80, isBackground(80)},
        {"rounded box: corner cut away", 68, 924, isBackground(924)},
        {"rounded box: other corner cut away", 316, 676, isBackground(676)},
        {"rounded box: red disc in the middle", 192, 800, near({220, 40, 40}, 30)},
        {"rounded box: edge kept", 70, 800, [](Rgb c) { return c.r > 230 && c.g > 130 && c.b < 60; }},
        {"reel: inside the window", 576, 880, notBackground(880)},
        {"reel: inside the window, low", 576, 700, notBackground(700)},
        {"reel: cut above the window", 576, 898, isBackground(898)},
        {"reel: cut below the window", 576, 682, isBackground(682)},
        {"plain card: white", 96, 520, near({255, 255, 255}, 15)},
        {"plain card: arrow on the left", 60, 514, near({30, 90, 220}, 40)},
        {"rotated card: tinted red", 288, 520, near({255, 80, 80}, 25)},
        {"rotated card: a corner turned out", 268, 592, [](Rgb c) { return c.r > 150 && c.g < 120; }},
        {"flipped card: green square moved left", 442, 558, [](Rgb c) { return c.g > c.r + 60 && c.g > c.b + 40; }},
        {"flipped card: no green where it was", 518, 558, [](Rgb c) { return !(c.g > c.r + 60 && c.g > c.b + 40); }},
        {"nested card: turned, so its corner reaches up", 672, 590, [](Rgb c) { return c.r > 200 && c.g > 200; }},
        {"nested card: scaled, so it stops short", 732, 580, isBackground(580)},
        {"cloud: screen blend brightens", 620, 200, [](Rgb c) { return c.r > 190 && c.g > 190 && c.b > 190; }},
        {"drawing node: dot", 250, 200, near({51, 230, 77}, 40)},
        {"touch marker: cyan", 384, 630, near({0, 255, 255}, 30)},
    };
    for (const Probe& p : probes) {
        Rgb c = s.at(p.x, p.y);
        EXPECT_TRUE(p.ok(c)) << p.what << " at (" << p.x << ", " << p.y << "): " << c.r << "," << c.g << "," << c.b;
    }
}

// Counts pixels of the text colour instead of comparing glyph shapes, so small changes in
// rasterising do not matter.
TEST_F(DemoRun, LabelsHaveInk) {
    Shot s(g_dir + "/a.png");
    ASSERT_TRUE(s.ok()) << g_log;
    auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    auto led = [](Rgb c) { return c.r > 200 && c.g < 110 && c.b < 90; };
    const int japanese = s.count(220, 396, 550, 444, white);
    EXPECT_GT(japanese, 400) << "Japanese label";
    // At most half of the 15840 pixels, 7920, may be white; glyphs drawn as filled boxes would go
    // over that.
    EXPECT_LT(japanese, 330 * 48 / 2) << "Japanese label: solid boxes?";
    EXPECT_GT(s.count(120, 235, 380, 305, led), 500) << "seven-segment label";
    EXPECT_GT(s.count(180, 90, 590, 135, white), 300) << "two centred lines";
}

// The same point is cyan in a.png. Magenta is 510 away from cyan, so a tolerance of 40 cannot
// accept a marker that missed the key.
TEST_F(DemoRun, KeysReachKeyboardListeners) {
    Shot s(g_dir + "/b.png");
    ASSERT_TRUE(s.ok()) << g_log;
    Rgb c = s.at(384, 630);
    EXPECT_LE(distance(c, {255, 0, 255}), 40) << c.r << "," << c.g << "," << c.b;
}

TEST_F(DemoRun, CrossFadeShowsBothScenesMidwayThenTheSecond) {
    Shot mid(g_dir + "/c.png"), after(g_dir + "/d.png");
    ASSERT_TRUE(mid.ok() && after.ok()) << g_log;
    Rgb m = mid.at(10, 1014), d = after.at(10, 1014);
    // First scene's top (20, 40, 120), second's (20, 140, 60): halfway is near (20, 90, 90).
    EXPECT_GT(m.g, 60);
    // Red is 20 in both scenes and tells nothing, so green and blue are tested. The ranges leave
    // out both scenes' own values, 40 and 140 for green, 120 and 60 for blue, so neither scene
    // alone can pass.
    EXPECT_LT(m.g, 120);
    EXPECT_GT(m.b, 70);
    EXPECT_LT(m.b, 110);
    EXPECT_LE(distance(d, {20, 140, 60}), 12) << d.r << "," << d.g << "," << d.b;
}

TEST_F(DemoRun, ClosingRanTheBackgroundStepAndSawNoMissingAsset) {
    EXPECT_EQ(g_log.find("missing"), std::string::npos) << g_log;
    EXPECT_NE(g_log.find("shot " + g_dir + "/d.png"), std::string::npos) << g_log;
    // 3.6 is the time of the script's quit step, so changing one means changing the other.
    EXPECT_NE(g_log.find("to the background at 3.6"), std::string::npos) << g_log;
    EXPECT_EQ(g_log.find("back to the foreground"), std::string::npos) << g_log;
}

TEST_F(DemoRun, WrongCommandLinesAndScriptsFailClearly) {
    {
        // The first line is valid and the second is not, so the expected message also proves that
        // line numbers count from 1. The block closes the file before a case reads it.
        std::ofstream bad(g_dir + "/bad.script");
        bad << "at 0.5 down 10 20\nat 1 tap 3 4\n";
    }
    const struct {
        std::vector<std::string> args;
        int code;
        std::string says;
    } cases[] = {
        {{"--help"}, 0, ""},
        {{"--bogus"}, 2, "unknown option '--bogus'"},
        {{"--headless", "--seconds", "soon"}, 2, "--seconds"},
        {{"--headless", "--script", g_dir + "/no-such.script"}, 2, "palmora: script '" + g_dir + "/no-such.script' cannot be read: No such file or directory"},
        {{"--headless", "--script", g_dir + "/bad.script"}, 2, "palmora: script '" + g_dir + "/bad.script', line 2: unknown step 'tap'"},
        {{"--headless", "--script", g_dir}, 2, "palmora: script '" + g_dir + "' cannot be read: Is a directory"},
        {{"--headless", "--demo", "--verbose", "--seconds", "0.1", "--data-dir", g_dir + "/data2"}, 0, "ran "},
    };
    // Each case starts the program afresh and checks both its exit code and its stderr: 2 for a
    // wrong option, value or script, 0 for a normal run.
    for (const auto& c : cases) {
        const std::string log = g_dir + "/case.log";
        EXPECT_EQ(runPalmora(c.args, log), c.code) << c.args[0];
        EXPECT_NE(readText(log).find(c.says), std::string::npos) << c.args[0] << ": " << readText(log);
    }
}
