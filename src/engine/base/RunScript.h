#pragma once
// The runner's command line and its scripted runs.
//
// A script is a text file of timed steps against game time, one per line:
//   at 1.5 down 384 200      touch down at a design point (also: move X Y, up X Y)
//   at 2.0 key SPACE down    a key (KeyCode names without KEY_, or with it)
//   at 2.0 pad A down        a game controller's button (A B X Y START BACK LB RB LT RT
//                            DPAD_LEFT DPAD_RIGHT DPAD_UP DPAD_DOWN), on a virtual pad
//                            plugged in at the first such step
//   at 2.5 shot out/a.png    save the next frame as PNG
//   at 9 quit                leave as closing the window does (the background step runs)
// "at SECONDS" may be left out to mean "at the time of the step before". '#' starts a
// comment. Steps at the same time run in file order, before the frame that starts then.
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/event/KeyCode.h"

namespace engine {

struct RunOptions {
    std::string dataDir;     // --data-dir: the writable directory (wins over $PALMORA_DATA_DIR)
    bool headless = false;   // --headless: offscreen frames, manual clock, no sound device
    double seconds = -1;     // --seconds: quit after this much game time (<0: no limit)
    std::string scriptFile;  // --script
    bool fullscreen = false;  // --fullscreen
    int windowWidth = 0, windowHeight = 0;  // --window WxH (headless: the frame size)
    bool demo = false;       // --demo: the demonstration scene
    bool strictAssets = false;  // --strict-assets: a missing asset fails the run
    bool seeded = false;        // --seed N: the application's random source is seeded with N
    unsigned long long seed = 0;
    bool verbose = false;       // --verbose: trace lines on stderr too
    bool help = false;
    bool version = false;       // --version
    std::string error;       // set when the command line is wrong
};

RunOptions parseRunOptions(const std::vector<std::string>& args);  // without the program name
std::string runUsage();

struct ScriptStep {
    enum class Kind { Down, Move, Up, Key, Shot, Quit, Pad };
    double at = 0;
    Kind kind = Kind::Quit;
    Vec2 pos;              // Down, Move, Up
    KeyCode key = KeyCode::KEY_NONE;
    bool pressed = false;  // Key
    std::string file;      // Shot; Pad: the button's name
    int line = 0;
};

struct Script {
    std::vector<ScriptStep> steps;  // sorted by time, file order kept for equal times
    std::string error;              // "line 3: ..." when the text is wrong
    double endTime() const { return steps.empty() ? 0 : steps.back().at; }
};

Script parseScript(const std::string& text);

// "SPACE", "KEY_SPACE", "a", "F1", "LEFT_ARROW" or "LEFT"; false when unknown.
bool keyCodeFromName(const std::string& name, KeyCode* out);
// The pad names a script may use, upper case.
bool isPadControlName(const std::string& name);

}  // namespace engine
