// palmora-assetgen: draws every image, packs the sprite sheets, synthesizes the sounds,
// writes audio.json and copies the static assets into the resource tree.
//
//   palmora-assetgen --out DIR --assets DIR [--contact-sheet DIR]
//   palmora-assetgen --screens-sheet OUT.png PICTURE.png...   (one sheet of screenshots)
//   palmora-assetgen --icon SIZE OUT.png [--maskable]            (the app icon at one size)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <unistd.h>

#include "assetgen/Art.h"
#include "assetgen/Atlas.h"
#include "assetgen/Audio.h"
#include "assetgen/Canvas.h"
#include "assetgen/Inventory.h"
#include "assetgen/Mockup.h"
#include "assetgen/Output.h"
#include "assetgen/ScreensSheet.h"

namespace fs = std::filesystem;
using namespace assetgen;

// Fontconfig keeps its caches until exit; under the sanitizer builds that would read as a
// leak and fail the resource step.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

struct Args {
    std::string out, assets, contact;
};

// Walks the arguments left to right as flag and value pairs. An unknown flag, or a known one with
// nothing after it, fails the parse, and main then prints the usage line and returns 2. A repeated
// flag keeps its last value.
bool parseArgs(int argc, char** argv, Args* a) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        // Moves the loop's own counter on, so the value just taken is not read again as a flag.
        // The value is not looked at: one that starts with dashes is accepted as it stands.
        auto val = [&](std::string* dst) {
            if (i + 1 >= argc) return false;
            *dst = argv[++i];
            return true;
        };
        if (k == "--out") {
            if (!val(&a->out)) return false;
        } else if (k == "--assets") {
            if (!val(&a->assets)) return false;
        } else if (k == "--contact-sheet") {
            if (!val(&a->contact)) return false;
        } else {
            return false;
        }
    }
    // The output directory is the one required setting. A missing --assets is allowed because
    // copyAssets treats an empty path as nothing to do, and an empty contact path turns the
    // contact sheets off.
    return !a->out.empty();
}

// Runs on several images at once from main, so it works on a surface of its own. A cairo error is
// printed with the image's name, but the picture is still returned and the exit code does not
// change.
art::Surface render(const ImageSpec& im) {
    art::Surface s(im.w, im.h);
    {
        // The context lives in an inner block so that it is gone before the surface is flushed and
        // returned.
        art::Ctx cr(s);
        im.draw(cr, im.w, im.h);
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
            std::fprintf(stderr, "assetgen: cairo error in %s: %s\n", im.name.c_str(),
                         cairo_status_to_string(cairo_status(cr)));
    }
    // Completes any pending drawing, so code that reads the pixels later sees the finished
    // picture.
    cairo_surface_flush(s.get());
    return s;
}

// Cuts at the last dot: "a.b.plist" gives "a.b". A name without a dot comes back whole, which the
// contact sheet titled "Files" relies on.
std::string stem(const std::string& plist) { return plist.substr(0, plist.rfind('.')); }

// One labelled picture per sheet for reviewing the art.
art::Surface contactSheet(const std::string& title, const std::vector<const ImageSpec*>& frames,
                          const std::vector<art::Surface*>& pics) {
    const int cols = 4, cell = 300, label = 44, gap = 16, head = 64;
    // Rounds up to whole rows: 5 frames give (5 + 3) / 4 = 2 rows, and no frames give 0, leaving
    // just the title band.
    int rows = int((frames.size() + cols - 1) / cols);
    // With 2 rows the sheet is 4 * 316 + 16 = 1280 wide and 64 + 2 * 360 + 16 = 800 high.
    int W = cols * (cell + gap) + gap, H = head + rows * (cell + label + gap) + gap;
    art::Surface sheet(W, H);
    art::Ctx cr(sheet);
    cairo_set_source_rgb(cr, 0.14, 0.15, 0.19);
    cairo_paint(cr);
    art::TextStyle st;
    st.font = art::latin(28, true);
    st.align = art::Align::Left;
    drawText(cr, st, title, gap, head / 2.0);
    for (size_t i = 0; i < frames.size(); ++i) {
        int c = int(i % cols), r = int(i / cols);
        double x = gap + c * (cell + gap), y = head + r * (cell + label + gap);
        // checkerboard shows transparency
        for (int yy = 0; yy < cell; yy += 16)
            for (int xx = 0; xx < cell; xx += 16) {
                cairo_rectangle(cr, x + xx, y + yy, 16, 16);
                // Neighbouring squares differ by 16 in xx or yy, so the parity of the sum over 16
                // alternates the two greys. The last square starts at 288 and ends at 304, 4
                // pixels into the gap between cells.
                bool dark = ((xx + yy) / 16) % 2;
                cairo_set_source_rgb(cr, dark ? 0.32 : 0.4, dark ? 0.32 : 0.4, dark ? 0.36 : 0.44);
                cairo_fill(cr);
            }
        const ImageSpec& im = *frames[i];
        // The 1.0 keeps small pictures at their own size; larger ones shrink to fit. A 600 x 300
        // picture gets min(1, 0.5, 1) = 0.5 and is drawn 300 x 150, centred 75 pixels down the
        // cell. pics[i] must be the picture of frames[i].
        double s = std::min({1.0, double(cell) / im.w, double(cell) / im.h});
        art::paintSurface(cr, *pics[i], x + (cell - im.w * s) / 2, y + (cell - im.h * s) / 2, s);
        art::TextStyle lt;
        lt.font = art::latin(14, true);
        drawTextFit(cr, lt, im.name, x + cell / 2.0, y + cell + 14, cell);
        lt.font = art::latin(12, false);
        lt.fill = {{0, art::hex(0xa0a8c0)}};
        drawText(cr, lt, std::to_string(im.w) + " x " + std::to_string(im.h), x + cell / 2.0, y + cell + 32);
    }
    return sheet;
}

// No source path, or one that does not exist, counts as success with nothing copied.
bool copyAssets(const std::string& from, Output& out) {
    if (from.empty() || !fs::exists(from)) return true;
    bool ok = true;
    for (const auto& e : fs::recursive_directory_iterator(from)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The path below the source folder is kept, so from/img/a.png is written as img/a.png. A
        // failed write is remembered in ok while the loop goes on to the remaining files.
        ok &= out.write(fs::relative(e.path(), from).string(), bytes);
    }
    return ok;
}

// Puts a backslash before quotes and backslashes; other bytes, UTF-8 among them, pass through
// unchanged.
std::string jsonEscape(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '"' || c == '\\') o += '\\';
        o += c;
    }
    return o;
}

// The app icon drawn at its size (not scaled from the 256 px picture). A maskable one keeps
// everything inside the central circle a launcher's mask always leaves, on a full background.
bool writeIcon(int size, const std::string& outPath, bool maskable) {
    // Checked before a surface of that size is made. main passes the result of atoi, which is 0
    // for text that is not a number, so that is refused here as well.
    if (size < 16 || size > 2048) return false;
    art::Surface s(size, size);
    {
        art::Ctx cr(s);
        if (maskable) {
            // the icon's own sky and rays beyond the circle
            cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, size);
            cairo_pattern_add_color_stop_rgb(sky, 0, 0x1a / 255.0, 0x6a / 255.0, 1);
            cairo_pattern_add_color_stop_rgb(sky, 1, 0x08 / 255.0, 0x20 / 255.0, 0x7a / 255.0);
            cairo_set_source(cr, sky);
            cairo_paint(cr);
            cairo_pattern_destroy(sky);
            // Sixteen wedges start a sixteenth of a turn apart and are half that wide, so rays and
            // gaps are equal at 11.25 degrees. The radius is the full size, which reaches past the
            // corners, and one fill below paints them all.
            for (int i = 0; i < 16; ++i) {
                const double a = 6.283185307179586 * i / 16;
                cairo_move_to(cr, size / 2.0, size / 2.0);
                cairo_arc(cr, size / 2.0, size / 2.0, size, a, a + 3.141592653589793 / 16);
                cairo_close_path(cr);
            }
            cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
            cairo_fill(cr);
            const double r = size * 0.4, inner = 0.7;
            // The clip circle is set while units are still whole pixels; the shift comes next,
            // then the scale. At size 512 the circle's radius is 204.8 and the icon is drawn 358.4
            // wide, starting 76.8 in from the left and top.
            cairo_arc(cr, size / 2.0, size / 2.0, r, 0, 6.283185307179586);
            cairo_clip(cr);
            cairo_translate(cr, size * (1 - inner) / 2, size * (1 - inner) / 2);
            cairo_scale(cr, inner, inner);
        }
        art::appIcon(cr, size, size);
    }
    const std::vector<unsigned char> png = s.png();
    std::ofstream f(outPath, std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A file that could not be opened is caught here too: writing to such a stream does nothing
    // and it stays in its failed state.
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    // The two single-purpose modes are tried before parseArgs, which would reject their flags.
    // They return 0 or 1 and skip the rest of the build.
    if (argc >= 4 && std::strcmp(argv[1], "--icon") == 0)
        return writeIcon(std::atoi(argv[2]), argv[3], argc > 4 && std::strcmp(argv[4], "--maskable") == 0) ? 0 : 1;
    if (argc >= 3 && std::strcmp(argv[1], "--screens-sheet") == 0)
        return writeScreensSheet(argv[2], std::vector<std::string>(argv + 3, argv + argc)) ? 0 : 1;
    Args args;
    if (!parseArgs(argc, argv, &args)) {
        std::fprintf(stderr, "usage: palmora-assetgen --out DIR --assets DIR [--contact-sheet DIR]\n");
        return 2;
    }
    auto t0 = std::chrono::steady_clock::now();
    Output out(args.out);
    bool ok = true;

    // --- images ---
    const auto& ims = images();
    std::vector<art::Surface> pics;
    pics.reserve(ims.size());
    // Fills the list with 1 x 1 placeholders so that the vector has its final length before the
    // workers start. Each worker then replaces just its own element and nothing moves in memory.
    for (size_t i = 0; i < ims.size(); ++i) pics.emplace_back(1, 1);
    parallelFor(ims.size(), [&](size_t i) { pics[i] = render(ims[i]); });

    // loose files
    parallelFor(ims.size(), [&](size_t i) {
        // The result of write is dropped here, as in the other parallel steps; out.failed() is
        // looked at near the end instead. An image may have both a loose file and a place on a
        // sheet.
        if (!ims[i].file.empty()) out.write(ims[i].file, pics[i].png());
    });

    // sheets
    const auto& shs = sheets();
    // members[s] holds indices into ims and pics, in the order of the images. The packing step
    // below depends on that order.
    std::vector<std::vector<size_t>> members(shs.size());
    for (size_t i = 0; i < ims.size(); ++i) {
        if (ims[i].sheet.empty()) continue;
        bool found = false;
        for (size_t s = 0; s < shs.size(); ++s)
            if (shs[s].plist == ims[i].sheet) {
                members[s].push_back(i);
                found = true;
            }
        if (!found) {
            // An unknown sheet name makes the run return 1 at the end, but the other images and
            // sheets are still made.
            std::fprintf(stderr, "assetgen: %s names unknown sheet %s\n", ims[i].name.c_str(), ims[i].sheet.c_str());
            ok = false;
        }
    }
    parallelFor(shs.size(), [&](size_t s) {
        std::vector<PackItem> items;
        for (size_t i : members[s]) items.push_back({ims[i].name, ims[i].w, ims[i].h});
        AtlasLayout layout = packAtlas(items);
        art::Surface atlas(layout.w, layout.h);
        {
            art::Ctx cr(atlas);
            for (size_t k = 0; k < members[s].size(); ++k) {
                // Frame k of the layout is taken to belong to item k handed to packAtlas, and so
                // to members[s][k]. A packer that returned its frames in another order would put
                // pictures under the wrong names.
                const auto& f = layout.frames[k];
                cairo_set_source_surface(cr, pics[members[s][k]].get(), f.x, f.y);
                cairo_rectangle(cr, f.x, f.y, f.w, f.h);
                cairo_fill(cr);
            }
        }
        // "X.plist" is paired with "X.png". Both land in the sheet's directory, so the plist is
        // given the bare picture name.
        std::string png = stem(shs[s].plist) + ".png";
        out.write(shs[s].dir + "/" + png, atlas.png());
        out.write(shs[s].dir + "/" + shs[s].plist, atlasPlist(layout, png));
    });

    // --- sound ---
    const auto& keys = audioKeys();
    std::vector<std::vector<float>> clips(keys.size());
    std::vector<std::string> errors(keys.size());
    // The process id keeps two runs at the same time out of each other's scratch files.
    std::string scratch = (fs::temp_directory_path() / ("palmora-assetgen-" + std::to_string(getpid()))).string();
    fs::create_directories(scratch);
    // Holds char because std::vector<bool> packs its flags into shared words, where workers
    // setting neighbouring flags would race.
    std::vector<char> audioOk(keys.size(), 1);
    parallelFor(keys.size(), [&](size_t i) {
        // A directory per key is needed because renderVoice uses fixed file names such as raw.wav,
        // which voices made in parallel would otherwise overwrite.
        std::string dir = scratch + "/" + keys[i].key;
        fs::create_directories(dir);
        audioOk[i] = renderAudio(keys[i], dir, &clips[i], &errors[i]);
        // Written even when the sound failed; audioOk carries the failure to the loop below, which
        // prints it and makes the run return 1.
        out.write(audioFileBase(keys[i]) + ".wav", encodeWav(clips[i], kSampleRate));
    });
    std::error_code ec;
    // The error_code form does not throw, so scratch files that cannot be removed do not stop the
    // build.
    fs::remove_all(scratch, ec);
    for (size_t i = 0; i < keys.size(); ++i)
        if (!audioOk[i]) {
            std::fprintf(stderr, "assetgen: %s: %s\n", keys[i].key.c_str(), errors[i].c_str());
            ok = false;
        }

    // audio.json: music as [file, loop start, loop end] in seconds, effects as file names
    std::ostringstream js;
    js << "{\n  \"BGM\": {\n";
    bool first = true;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].group != AudioGroup::BGM) continue;
        char len[32];
        // The loop runs from 0.0 to the clip's full length: 2.5 * kSampleRate samples are written
        // as 2.500.
        std::snprintf(len, sizeof len, "%.3f", clips[i].size() / double(kSampleRate));
        js << (first ? "" : ",\n") << "    \"" << keys[i].key << "\": [\"" << jsonEscape(audioFileBase(keys[i]))
           << "\", 0.0, " << len << "]";
        first = false;
    }
    js << "\n  },\n  \"SE\": {\n";
    first = true;
    for (const auto& k : keys) {
        if (k.group != AudioGroup::SE) continue;
        js << (first ? "" : ",\n") << "    \"" << k.key << "\": \"" << jsonEscape(audioFileBase(k)) << "\"";
        first = false;
    }
    js << "\n  }\n}\n";
    out.write("audio.json", js.str());

    ok &= copyAssets(args.assets, out);
    // search-path folders with nothing generated into them yet (fonts come from the system)
    for (const char* d : {"fonts", "img/Indicator_Parts"}) fs::create_directories(fs::path(args.out) / d, ec);

    // --- contact sheets ---
    if (!args.contact.empty()) {
        // An Output of its own, so the file counts in the closing line cover the resource tree
        // alone.
        Output cs(args.contact);
        // The one extra job, with s equal to shs.size(), gathers the images that belong to no
        // sheet.
        parallelFor(shs.size() + 1, [&](size_t s) {
            std::vector<const ImageSpec*> fr;
            std::vector<art::Surface*> ps;
            std::string title;
            if (s < shs.size()) {
                title = shs[s].plist;
                for (size_t i : members[s]) {
                    fr.push_back(&ims[i]);
                    ps.push_back(&pics[i]);
                }
            } else {
                title = "Files";
                for (size_t i = 0; i < ims.size(); ++i)
                    if (ims[i].sheet.empty()) {
                        fr.push_back(&ims[i]);
                        ps.push_back(&pics[i]);
                    }
            }
            cs.write(stem(title) + ".png", contactSheet(title, fr, ps).png());
        });
        std::map<std::string, const art::Surface*> byName;
        // The map points into pics, which must not change size while the mockups are drawn. If two
        // images share a name, the later one is used.
        for (size_t i = 0; i < ims.size(); ++i) byName[ims[i].name] = &pics[i];
        for (auto& [name, pic] : mockups(byName)) cs.write(name, pic.png());
    }

    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("assetgen: %zu images, %zu sheets, %zu sounds; %d files written, %d unchanged; %.1f s\n", ims.size(),
                shs.size(), keys.size(), out.written(), out.unchanged(), secs);
    // Catches the writes whose results were dropped above.
    if (out.failed() > 0) ok = false;
    return ok ? 0 : 1;
}
