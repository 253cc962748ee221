// The desktop shell around the game: where the design area sits in a window, the game
// controller's keys, the command line, and the program run the way a
// player meets it (F12 on the title, a wide window, an install into a prefix).
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/sdl/GamepadKeys.h"
#include "engine/base/RunScript.h"
#include "engine/sdl/SdlRunner.h"

extern char** environ;

namespace fs = std::filesystem;
using engine::KeyCode;
using namespace engine::sdl;
using engine::parseRunOptions;
using engine::RunOptions;
using engine::runUsage;

namespace {

std::string binaryDir() {
    const char* b = std::getenv("PALMORA_BINARY_DIR");
    return b ? b : ".";
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Scratch {
    fs::path dir;
    Scratch() {
        char templ[] = "/tmp/palmora-desktop-XXXXXX";
        dir = mkdtemp(templ);
    }
    ~Scratch() {
        if (!::testing::Test::HasFailure()) fs::remove_all(dir);  // kept to look at otherwise
    }
    std::string operator/(const std::string& name) const { return (dir / name).string(); }
};

// Runs argv in cwd with stdout and stderr to logFile; env entries "NAME" unset, "NAME=v" set.
int run(std::vector<std::string> argv, const std::string& cwd, const std::string& logFile,
        const std::vector<std::string>& envChanges = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        bool drop = false;
        for (const std::string& c : envChanges) {
            const std::string name = c.substr(0, c.find('='));
            drop |= kv.rfind(name + "=", 0) == 0;
        }
        if (!drop) env.push_back(kv);
    }
    for (const std::string& c : envChanges)
        if (c.find('=') != std::string::npos) env.push_back(c);
    std::vector<char*> a, e;
    for (auto& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    for (auto& s : env) e.push_back(s.data());
    e.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
    posix_spawn_file_actions_addopen(&fa, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = 0;
    int code = -1;
    if (posix_spawnp(&pid, a[0], &fa, nullptr, a.data(), e.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&fa);
    return code;
}

struct Pixel {
    int r = 0, g = 0, b = 0;
};
// The shot's size and the colour at (x, y) from its top left.
bool pixelAt(const std::string& png, int x, int y, Pixel* p, int* w = nullptr, int* h = nullptr) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return false;
    if (w) *w = s->w;
    if (h) *h = s->h;
    const auto* px = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    *p = {px[0], px[1], px[2]};
    SDL_FreeSurface(s);
    return true;
}

TEST(DesignArea, WideAndVeryNarrowWindowsGetBlackBarsNarrowOnesAreFilled) {
    struct Case {
        int w, h;
        SDL_Rect want;
    };
    const Case cases[] = {
        {768, 1024, {0, 0, 768, 1024}},    // the design's own aspect
        {1200, 600, {375, 0, 450, 600}},   // wide: centred, full height
        {1280, 1024, {256, 0, 768, 1024}},  // a fullscreen display
        {600, 1024, {0, 0, 600, 1024}},    // narrow: filled, the visible width follows
        {500, 1000, {0, 55, 500, 889}},    // narrower than the layout: its narrowest, bands above and below
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const SDL_Rect r = designArea(c.w, c.h);
        EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h;
    }
}

TEST(GamepadKeys, ButtonsAndTriggerAreTheGamesKeys) {
    GamepadKeys pad;
    std::vector<std::pair<KeyCode, bool>> sent;
    auto emit = [&](KeyCode k, bool down) { sent.push_back({k, down}); };
    using Sent = std::vector<std::pair<KeyCode, bool>>;

    const std::map<int, KeyCode> table = {
        {SDL_CONTROLLER_BUTTON_A, KeyCode::KEY_PAD_A},  {SDL_CONTROLLER_BUTTON_X, KeyCode::KEY_Z},
        {SDL_CONTROLLER_BUTTON_Y, KeyCode::KEY_X},      {SDL_CONTROLLER_BUTTON_B, KeyCode::KEY_PAD_B},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::KEY_Z}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::KEY_C},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::KEY_LEFT_ARROW}, {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::KEY_UP_ARROW},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::KEY_RIGHT_ARROW},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::KEY_DOWN_ARROW},
        {SDL_CONTROLLER_BUTTON_START, KeyCode::KEY_BACK}, {SDL_CONTROLLER_BUTTON_GUIDE, KeyCode::KEY_NONE},
    };
    for (const auto& [button, key] : table) EXPECT_EQ(GamepadKeys::keyForButton(button), key) << button;

    // The lever stays held while either A or the right trigger is.
    pad.button(SDL_CONTROLLER_BUTTON_A, true, emit);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000, emit);
    pad.button(SDL_CONTROLLER_BUTTON_A, false, emit);
    EXPECT_EQ(sent, (Sent{{KeyCode::KEY_PAD_A, true}}));
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000, emit);  // between the two lines: still held
    EXPECT_EQ(sent.size(), 1u);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0, emit);
    EXPECT_EQ(sent, (Sent{{KeyCode::KEY_PAD_A, true}, {KeyCode::KEY_PAD_A, false}}));

    // A pad pulled out lets go of what it held.
    sent.clear();
    pad.button(SDL_CONTROLLER_BUTTON_X, true, emit);
    pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true, emit);
    pad.releaseAll([&](KeyCode k) { sent.push_back({k, false}); });
    EXPECT_EQ(sent, (Sent{{KeyCode::KEY_Z, true}, {KeyCode::KEY_Z, false}}));
}

TEST(CommandLine, VersionVerboseAndAHelpThatNamesEverything) {
    const RunOptions o = parseRunOptions({"--version", "--verbose"});
    EXPECT_TRUE(o.error.empty());
    EXPECT_TRUE(o.version);
    EXPECT_TRUE(o.verbose);
    EXPECT_FALSE(parseRunOptions({"--verbose=1"}).error.empty());

    const std::string help = runUsage();
    for (const char* flag : {"--data-dir", "--fullscreen", "--window", "--headless", "--seconds", "--script", "--seed",
                             "--strict-assets", "--demo", "--verbose", "--version", "--help"}) {
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
        EXPECT_TRUE(parseRunOptions({flag, "1"}).error.find("unknown option '" + std::string(flag)) ==
                    std::string::npos)
            << flag;
    }
    for (const char* rule : {"$PALMORA_DATA_DIR", "$XDG_DATA_HOME/palmora", "~/.local/share/palmora", "$PALMORA_RESOURCES"})
        EXPECT_NE(help.find(rule), std::string::npos) << rule;

    Scratch tmp;
    ASSERT_EQ(run({binaryDir() + "/palmora", "--version"}, tmp.dir.string(), tmp / "v.log"), 0);
    EXPECT_EQ(readText(tmp / "v.log").rfind("palmora ", 0), 0u) << readText(tmp / "v.log");
}

// The player's F12, on the title (no play scene), twice, beside an older shot.
TEST(ProgramRun, F12OnTheTitleNumbersAfterTheHighestShot) {
    Scratch tmp;
    fs::create_directories(tmp / "data/screenshots");
    std::ofstream(tmp / "data/screenshots/screenshot-0003.png") << "older";
    std::ofstream(tmp / "f12.script") << "at 4.0 key F12 down\nat 4.1 key F12 up\n"
                                         "at 4.3 key F12 down\nat 4.4 key F12 up\nat 5 quit\n";
    // A data directory named relative to the working directory, as a player types it.
    const int code = run({binaryDir() + "/palmora", "--headless", "--data-dir", "data", "--script",
                          tmp / "f12.script", "--strict-assets"},
                         tmp.dir.string(), tmp / "run.log");
    ASSERT_EQ(code, 0) << readText(tmp / "run.log");
    EXPECT_EQ(readText(tmp / "data/screenshots/screenshot-0003.png"), "older");
    Pixel p;
    int w = 0, h = 0;
    EXPECT_TRUE(pixelAt(tmp / "data/screenshots/screenshot-0004.png", 384, 512, &p, &w, &h)) << readText(tmp / "run.log");
    EXPECT_EQ(w, 768);
    EXPECT_EQ(h, 1024);
    EXPECT_TRUE(fs::exists(tmp / "data/screenshots/screenshot-0005.png")) << readText(tmp / "run.log");
    EXPECT_FALSE(fs::exists(tmp / "data/screenshots/screenshot-0001.png"));
}

// A wide headless frame: the script's START taps (design points) open a visit, and beside
// the design area the frame is black, not the title's white.
TEST(ProgramRun, WideWindowKeepsDesignPointsAndBlackBars) {
    Scratch tmp;
    std::ofstream(tmp / "wide.script") << "at 5.5 key ESCAPE down\nat 5.6 key ESCAPE up\n"  // the login bonus
                                          "at 6.5 shot wide.png\n"
                                          "at 7 down 384 432\nat 7.1 up 384 432\n"  // START on the title
                                          "at 8.4 key ENTER down\nat 8.5 key ENTER up\n"  // START on the selection
                                          "at 10.5 quit\n";
    const int code = run({binaryDir() + "/palmora", "--headless", "--window", "1200x600", "--data-dir", tmp / "data",
                          "--script", tmp / "wide.script", "--strict-assets"},
                         tmp.dir.string(), tmp / "run.log");
    ASSERT_EQ(code, 0) << readText(tmp / "run.log");
    Pixel bar, middle;
    int w = 0, h = 0;
    ASSERT_TRUE(pixelAt(tmp / "wide.png", 20, 300, &bar, &w, &h));
    ASSERT_TRUE(pixelAt(tmp / "wide.png", 600, 300, &middle));
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(h, 600);
    EXPECT_LT(bar.r + bar.g + bar.b, 30) << bar.r << "," << bar.g << "," << bar.b;
    EXPECT_GT(middle.r + middle.g + middle.b, 60);
    // A visit was opened: the play data holds a setting.
    const std::string playing = readText(tmp / "data/File_Playing_Data.plist");
    const auto key = playing.find("<key>Settei</key>");
    ASSERT_NE(key, std::string::npos) << playing;
    const auto value = playing.find("<integer>", key) + 9;
    EXPECT_NE(std::atoi(playing.c_str() + value), 0) << "no visit opened:\n" << playing;
}

}  // namespace

namespace {

// The window carries the game's icon, so the taskbar shows it: a real window on an X
// server of its own, its _NET_WM_ICON read back while the game runs.
TEST(Window, CarriesTheGamesIcon) {
    if (run({"sh", "-c", "command -v Xvfb && command -v xprop && command -v xwininfo"}, "/tmp", "/dev/null") != 0)
        GTEST_SKIP() << "needs Xvfb, xprop and xwininfo";
    Scratch tmp;
    const std::string display = ":" + std::to_string(300 + ::getpid() % 600);
    const std::string script =
        "Xvfb " + display + " -screen 0 1024x768x24 -nolisten tcp & x=$!; sleep 1; export DISPLAY=" + display +
        "; SDL_AUDIODRIVER=dummy '" + binaryDir() + "/palmora' --data-dir '" + tmp / "data" +
        "' --seconds 5 --window 384x512 & p=$!; id=; for i in $(seq 40); do "
        "id=$(xwininfo -root -tree | awk '/\"Palmora\"/ {print $1; exit}'); [ -n \"$id\" ] && break; sleep 0.2; done; "
        "sleep 0.5; [ -n \"$id\" ] && xprop -id \"$id\" -notype 32c _NET_WM_ICON | cut -c1-40 > icon.txt; "
        "wait $p; kill $x";
    run({"sh", "-c", script}, tmp.dir.string(), tmp / "window.log");
    EXPECT_EQ(readText(tmp / "icon.txt").rfind("_NET_WM_ICON = 256, 256,", 0), 0u)
        << readText(tmp / "icon.txt") << readText(tmp / "window.log");
}

// `make install` into a scratch prefix: the menu entry's command starts the installed game
// from anywhere (no build tree, no $PALMORA_RESOURCES) and it reaches the title; the entry
// and the metainfo pass Debian's validators; every hicolor size is there.
TEST(Install, IntoAPrefixStartsFromTheMenuEntryAndValidates) {
    Scratch tmp;
    const std::string prefix = tmp / "prefix";
    ASSERT_EQ(run({"cmake", "--install", binaryDir(), "--prefix", prefix}, tmp.dir.string(), tmp / "install.log"), 0)
        << readText(tmp / "install.log");

    std::string desktop, metainfo;
    for (const auto& e : fs::directory_iterator(prefix + "/share/applications")) desktop = e.path().string();
    for (const auto& e : fs::directory_iterator(prefix + "/share/metainfo")) metainfo = e.path().string();
    ASSERT_FALSE(desktop.empty());
    ASSERT_FALSE(metainfo.empty());
    EXPECT_EQ(run({"desktop-file-validate", desktop}, tmp.dir.string(), tmp / "dfv.log"), 0) << readText(tmp / "dfv.log");
    EXPECT_EQ(run({"appstreamcli", "validate", "--no-net", metainfo}, tmp.dir.string(), tmp / "as.log"), 0)
        << readText(tmp / "as.log");

    // Rated for what it is, simulated gambling with no real money, and described as it plays.
    const std::string info = readText(metainfo);
    EXPECT_NE(info.find("<content_attribute id=\"money-gambling\">moderate</content_attribute>"), std::string::npos);
    EXPECT_EQ(info.find("to trade"), std::string::npos) << "the prize exchange spends nothing";

    const std::string entry = readText(desktop);
    const auto at = entry.find("\nExec=");
    ASSERT_NE(at, std::string::npos) << entry;
    const std::string exec = entry.substr(at + 6, entry.find('\n', at + 6) - at - 6);
    EXPECT_EQ(exec, prefix + "/bin/palmora");
    const std::string iconName = fs::path(desktop).stem().string();
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string icon =
            prefix + "/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/" + iconName + ".png";
        Pixel p;
        int w = 0, h = 0;
        ASSERT_TRUE(pixelAt(icon, size / 2, size / 2, &p, &w, &h)) << icon;
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
    }

    std::ofstream(tmp / "title.script") << "at 5 shot " << (tmp / "title.png") << "\nat 5.2 quit\n";
    const int code = run({exec, "--headless", "--data-dir", tmp / "data", "--script", tmp / "title.script",
                          "--strict-assets"},
                         "/", tmp / "run.log", {"PALMORA_RESOURCES"});
    ASSERT_EQ(code, 0) << readText(tmp / "run.log");
    EXPECT_EQ(readText(tmp / "run.log").find("missing"), std::string::npos) << readText(tmp / "run.log");
    Pixel middle;
    ASSERT_TRUE(pixelAt(tmp / "title.png", 384, 300, &middle));
    EXPECT_GT(middle.r + middle.g + middle.b, 60);
    EXPECT_TRUE(fs::exists(tmp / "data/File_Root_Data.plist"));
}

}  // namespace

namespace {

TEST(QuitSignals, TheFirstAsksTheSecondEndsAtOnce) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        installQuitSignals();
        raise(SIGTERM);
        if (!quitSignalled()) _exit(1);
        raise(SIGINT);  // as a loop that never gets round to quitting would see it
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
}

// A plain run says nothing on the terminal: no renderer line, no frame count, no traces.
TEST(ProgramRun, QuietByDefaultTracesWithVerbose) {
    Scratch tmp;
    const std::string exe = binaryDir() + "/palmora";
    ASSERT_EQ(run({exe, "--headless", "--seconds", "4", "--data-dir", tmp / "data"}, tmp.dir.string(), tmp / "quiet.log"), 0);
    const std::string quiet = readText(tmp / "quiet.log");
    for (const char* chatter : {"renderer", "palmora 1", "ran ", "background", "headless run", "ALSA"})
        EXPECT_EQ(quiet.find(chatter), std::string::npos) << chatter << " in:\n" << quiet;
    ASSERT_EQ(run({exe, "--headless", "--verbose", "--seconds", "4", "--data-dir", tmp / "data"}, tmp.dir.string(),
                  tmp / "verbose.log"),
              0);
    EXPECT_NE(readText(tmp / "verbose.log").find("renderer: "), std::string::npos) << readText(tmp / "verbose.log");
}

}  // namespace

namespace {

// A game controller plugged in through SDL (the script's virtual pad): Start closes the
// login bonus as Esc does, and the right trigger held is the lever held.
TEST(ProgramRun, GameControllerStartAndTriggerPlay) {
    Scratch tmp;
    std::ofstream(tmp / "pad.script") << "at 5.5 pad START down\nat 5.6 pad START up\n"
                                         "at 7 down 384 432\nat 7.1 up 384 432\n"
                                         "at 8.4 key ENTER down\nat 8.5 key ENTER up\n"
                                         "at 10.5 pad RT down\nat 11.5 pad RT up\nat 12 quit\n";
    const int code = run({binaryDir() + "/palmora", "--headless", "--seed", "3", "--data-dir", tmp / "data",
                          "--script", tmp / "pad.script", "--strict-assets"},
                         tmp.dir.string(), tmp / "run.log");
    ASSERT_EQ(code, 0) << readText(tmp / "run.log");
    const std::string playing = readText(tmp / "data/File_Playing_Data.plist");
    const auto key = playing.find("<key>Game</key>");
    ASSERT_NE(key, std::string::npos) << playing;
    EXPECT_GT(std::atoi(playing.c_str() + playing.find("<integer>", key) + 9), 0) << playing;
}

}  // namespace
