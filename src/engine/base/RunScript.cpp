/*
 * Turns command-line arguments into RunOptions and script text into a time-ordered list of steps.
 * Both parsers stop at the first mistake and report it in the result's error string, so callers
 * must check that before using the rest. Numbers go through parseNumber, apart from the seed, and
 * script key and button names are checked while parsing, so a misspelt name is reported before any
 * step is handed out.
 */
#include "engine/base/RunScript.h"


#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace engine {

namespace {

// Accepts a finite number only when strtod consumes the whole string, so '5s', 'nan' and 'inf'
// fail. On failure the output keeps its old value, which lets callers preset a default.
bool parseNumber(const std::string& s, double* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

bool parseSize(const std::string& s, int* w, int* h) {
    // '768x1024' splits at the first x into 768 and 1024. Both sides must be whole numbers from 16
    // to 16384, and the outputs are written only after both have passed.
    auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    double a = 0, b = 0;
    if (!parseNumber(s.substr(0, x), &a) || !parseNumber(s.substr(x + 1), &b)) return false;
    if (a < 16 || b < 16 || a > 16384 || b > 16384 || a != std::floor(a) || b != std::floor(b)) return false;
    *w = static_cast<int>(a);
    *h = static_cast<int>(b);
    return true;
}

std::string upper(std::string s) {
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Names the same options that parseRunOptions accepts, so an option added there needs a line here
// too.
std::string runUsage() {
    return "usage: palmora [options]\n"
           "  --data-dir DIR     where the saves go (see below)\n"
           "  --fullscreen       fill the display\n"
           "  --window WxH       window size in pixels (headless: the frame size)\n"
           "  --headless         no window: frames are drawn offscreen, as fast as they can be\n"
           "  --seconds N        quit after N seconds of game time\n"
           "  --script FILE      timed steps in design points and game time: 'at T down X Y',\n"
           "                     'move X Y', 'up X Y', 'key NAME down|up', 'pad BUTTON down|up',\n"
           "                     'shot FILE.png', 'quit'\n"
           "  --seed N           seed the random source, so a scripted run plays the same games\n"
           "  --strict-assets    fail the run when an image, frame, font or sound is missing\n"
           "  --demo             the engine's demonstration scene\n"
           "  --verbose          also print trace lines (taps, pages, renderer, timings)\n"
           "  --version          print the version and exit\n"
           "  -h, --help         print this and exit\n"
           "\n"
           "Saves go to the first of: --data-dir DIR; $PALMORA_DATA_DIR; $XDG_DATA_HOME/palmora;\n"
           "~/.local/share/palmora; ./palmora-data when $HOME is not set. The directory is created\n"
           "when missing. F12 screenshots go to its screenshots/ folder.\n"
           "Resources come from $PALMORA_RESOURCES, else resources/ beside the program, else\n"
           "share/palmora/resources of the prefix the program is installed in.\n";
}

RunOptions parseRunOptions(const std::vector<std::string>& args) {
    RunOptions o;
    // The loop ends as soon as an error is set, so the first mistake is the one reported.
    for (size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        std::string a = args[i], value;
        bool inlineValue = false;
        if (a.rfind("--", 0) == 0) {
            if (auto eq = a.find('='); eq != std::string::npos) {
                // '--seconds=5' becomes the option '--seconds' with the value '5'. The value is
                // cut out first, because the next line shortens the string it comes from.
                value = a.substr(eq + 1);
                a = a.substr(0, eq);
                inlineValue = true;
            }
        }
        // Fetches an option's value, either the part after '=' or the next argument. In the second
        // case it moves i on, so the loop does not read the value as an option; the next argument
        // is taken even when it starts with a dash.
        auto take = [&](std::string* out) {
            if (inlineValue) {
                *out = value;
                return true;
            }
            if (i + 1 >= args.size()) {
                o.error = a + " needs a value";
                return false;
            }
            *out = args[++i];
            return true;
        };
        // Returns true for a bare switch. With an inline value, as in '--demo=1', it sets the
        // error and returns false, so the option stays off.
        auto flag = [&]() {
            if (inlineValue) o.error = a + " takes no value";
            return inlineValue == false;
        };
        std::string v;
        if (a == "--data-dir") {
            if (take(&v)) {
                if (v.empty()) o.error = "--data-dir needs a directory";
                o.dataDir = v;
            }
        } else if (a == "--headless") {
            o.headless = flag();
        } else if (a == "--seconds") {
            double s = -1;
            if (take(&v) && (!parseNumber(v, &s) || s < 0)) o.error = "--seconds wants a number of seconds, not '" + v + "'";
            else if (o.error.empty()) o.seconds = s;
        } else if (a == "--script") {
            if (take(&v)) o.scriptFile = v;
        } else if (a == "--fullscreen") {
            o.fullscreen = flag();
        } else if (a == "--window") {
            if (take(&v) && !parseSize(v, &o.windowWidth, &o.windowHeight))
                o.error = "--window wants WIDTHxHEIGHT in pixels, like 768x1024, not '" + v + "'";
        } else if (a == "--demo") {
            o.demo = flag();
        } else if (a == "--strict-assets") {
            o.strictAssets = flag();
        } else if (a == "--seed") {
            if (take(&v)) {
                char* end = nullptr;
                // strtoull reports overflow only through errno, which it does not clear on
                // success, so an old ERANGE would make a good seed fail.
                errno = 0;
                const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
                // The empty string needs its own test because its end pointer also sits on the
                // terminator. A leading minus is refused because strtoull would accept '-1' and
                // wrap it to the largest value.
                if (v.empty() || *end != '\0' || v[0] == '-' || errno == ERANGE) {
                    o.error = "--seed wants a whole number, not '" + v + "'";
                } else {
                    o.seed = n;
                    // Recorded separately, so that a seed of 0 can be told from no seed at all.
                    o.seeded = true;
                }
            }
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = flag();
        } else if (a == "--verbose") {
            o.verbose = flag();
        } else {
            o.error = "unknown option '" + a + "'";
        }
    }
    return o;
}

// Matches names in any letter case, with or without the KEY_ prefix: 'key_left' becomes 'LEFT' and
// finds the left arrow. Returns false for an unknown name and leaves the output alone.
bool keyCodeFromName(const std::string& name, KeyCode* out) {
    static const std::pair<const char*, KeyCode> kNames[] = {
        {"BACK", KeyCode::KEY_BACK},           {"ESCAPE", KeyCode::KEY_ESCAPE},
        {"ENTER", KeyCode::KEY_ENTER},         {"RETURN", KeyCode::KEY_ENTER},
        {"SPACE", KeyCode::KEY_SPACE},         {"TAB", KeyCode::KEY_TAB},
        {"BACKSPACE", KeyCode::KEY_BACKSPACE}, {"LEFT_ARROW", KeyCode::KEY_LEFT_ARROW},
        {"RIGHT_ARROW", KeyCode::KEY_RIGHT_ARROW}, {"UP_ARROW", KeyCode::KEY_UP_ARROW},
        {"DOWN_ARROW", KeyCode::KEY_DOWN_ARROW},   {"LEFT", KeyCode::KEY_LEFT_ARROW},
        {"RIGHT", KeyCode::KEY_RIGHT_ARROW},   {"UP", KeyCode::KEY_UP_ARROW},
        {"DOWN", KeyCode::KEY_DOWN_ARROW},     {"SHIFT", KeyCode::KEY_SHIFT},
        {"CTRL", KeyCode::KEY_CTRL},           {"ALT", KeyCode::KEY_ALT},
        {"MENU", KeyCode::KEY_MENU},
    };
    std::string n = upper(name);
    if (n.rfind("KEY_", 0) == 0) n = n.substr(4);
    for (const auto& [k, code] : kNames) {
        if (n == k) {
            *out = code;
            return true;
        }
    }
    // Letters and digits are offsets from KEY_A and KEY_0, so those enum ranges must stay
    // consecutive: 'C' is KEY_A + 2.
    if (n.size() == 1 && n[0] >= 'A' && n[0] <= 'Z') {
        *out = static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (n[0] - 'A'));
        return true;
    }
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
        *out = static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (n[0] - '0'));
        return true;
    }
    // A lone 'F' has already been taken as a letter. 'F12' gives 12 and so KEY_F1 + 11, which
    // needs the function keys to be consecutive as well.
    if (n.size() >= 2 && n[0] == 'F') {
        double f;
        if (parseNumber(n.substr(1), &f) && f >= 1 && f <= 12 && f == std::floor(f)) {
            *out = static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_F1) + static_cast<int>(f) - 1);
            return true;
        }
    }
    return false;
}

// The comparison is case-sensitive and the table is in capitals, so parseScript converts the name
// first.
bool isPadControlName(const std::string& name) {
    static const char* const kNames[] = {"A",  "B",  "X",  "Y",         "START",      "BACK",    "LB",
                                         "RB", "LT", "RT", "DPAD_LEFT", "DPAD_RIGHT", "DPAD_UP", "DPAD_DOWN"};
    for (const char* n : kNames)
        if (name == n) return true;
    return false;
}

// Reads one step per line. The time set by 'at' is absolute and carries over to the following
// lines, so 'at 2 down 10 20' followed by 'up 10 20' puts both steps at 2 s.
Script parseScript(const std::string& text) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    double now = 0;
    // Clears the steps already read, so a failed script never comes back half filled. Callers use
    // it as 'return fail(...), script', where the comma runs fail first and then returns the
    // script with its error.
    auto fail = [&](const std::string& why) {
        script.error = "line " + std::to_string(lineNo) + ": " + why;
        script.steps.clear();
    };
    while (std::getline(in, raw)) {
        // Counted before blank lines are skipped, so messages and steps carry the line number of
        // the file.
        ++lineNo;
        // A '#' starts a comment anywhere in the line, even inside a word, so file names cannot
        // contain one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        size_t k = 0;
        if (w[0] == "at") {
            double t;
            // Requiring three words guarantees that a verb exists at index 2 when it is read
            // below.
            if (w.size() < 3 || !parseNumber(w[1], &t) || t < 0) return fail("'at' wants a time in seconds and a step"), script;
            now = t;
            k = 2;
        }
        ScriptStep step;
        step.at = now;
        step.line = lineNo;
        const std::string& verb = w[k];
        // Counts the words after the verb: 'at 2 down 10 20' has five words and k is 2, which
        // leaves 2.
        const size_t argc = w.size() - k - 1;
        if (verb == "down" || verb == "move" || verb == "up") {
            double x, y;
            if (argc != 2 || !parseNumber(w[k + 1], &x) || !parseNumber(w[k + 2], &y))
                return fail("'" + verb + "' wants X Y in design points"), script;
            step.kind = verb == "down" ? ScriptStep::Kind::Down : verb == "move" ? ScriptStep::Kind::Move : ScriptStep::Kind::Up;
            step.pos = {static_cast<float>(x), static_cast<float>(y)};
        } else if (verb == "key") {
            if (argc != 2 || (w[k + 2] != "down" && w[k + 2] != "up"))
                return fail("'key' wants a key name and down or up"), script;
            // The key is looked up now and stored as a code, so the step needs no name later.
            if (!keyCodeFromName(w[k + 1], &step.key)) return fail("unknown key '" + w[k + 1] + "'"), script;
            step.kind = ScriptStep::Kind::Key;
            step.pressed = w[k + 2] == "down";
        } else if (verb == "pad") {
            if (argc != 2 || (w[k + 2] != "down" && w[k + 2] != "up"))
                return fail("'pad' wants a button name and down or up"), script;
            const std::string name = upper(w[k + 1]);
            if (!isPadControlName(name)) return fail("unknown pad button '" + w[k + 1] + "'"), script;
            step.kind = ScriptStep::Kind::Pad;
            // Pad steps carry the button name, in capitals, in the same field that holds a shot's
            // file name.
            step.file = name;
            step.pressed = w[k + 2] == "down";
        } else if (verb == "shot") {
            // Words are split at white space, so a file name containing a space counts as two
            // arguments and is refused.
            if (argc != 1) return fail("'shot' wants one file name"), script;
            step.kind = ScriptStep::Kind::Shot;
            step.file = w[k + 1];
        } else if (verb == "quit") {
            if (argc != 0) return fail("'quit' takes nothing"), script;
            step.kind = ScriptStep::Kind::Quit;
        } else {
            return fail("unknown step '" + verb + "'"), script;
        }
        script.steps.push_back(step);
    }
    // Lines may be written out of time order. The sort has to be stable, because steps with equal
    // times must keep their file order: a 'down' and an 'up' both at 2 s would otherwise be free
    // to swap.
    std::stable_sort(script.steps.begin(), script.steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
    return script;
}

}  // namespace engine
