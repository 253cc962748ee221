#pragma once
// What the game loads: every image with the sheet that holds it, its size and the
// function that draws it; the sheets and their folders; the audio keys and their files.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

using DrawFn = std::function<void(cairo_t*, int w, int h)>;

struct SheetSpec {
    std::string plist;  // name the screens load, e.g. "02_Game.plist"
    std::string dir;    // folder under the resource root (on the search path)
};

struct ImageSpec {
    std::string name;   // frame or file name the screens ask for
    std::string sheet;  // plist of the sheet holding it; empty: a file only
    int w, h;
    DrawFn draw;
    std::string file;   // loose file path under the resource root; empty: none
};

const std::vector<SheetSpec>& sheets();
const std::vector<ImageSpec>& images();
const SheetSpec* findSheet(const std::string& plist);

// --- sound ---
enum class AudioGroup { BGM, SE };
struct AudioSpec {
    std::string key;
    AudioGroup group;
    std::string kind;  // "music", "jingle", "effect", "voice"
};
const std::vector<AudioSpec>& audioKeys();
// File name written into audio.json for a key (no extension: the player adds ".wav").
std::string audioFileBase(const AudioSpec& a);

}  // namespace assetgen
