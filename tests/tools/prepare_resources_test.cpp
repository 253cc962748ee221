// tools/web/prepare-resources on a small resource tree: what the web build packages, and
// the clear refusals on a tree it cannot convert.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <set>
#include <sstream>
#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/FreshStores.h"

namespace {

namespace fs = std::filesystem;
// Shared by the WAV writer, the tone generator and the one-sample tolerance on the loop length, so
// the three stay in step.
constexpr int kRate = 44100;

// Writes a mono 16-bit PCM file with the plain 44-byte header. The integers go out as they lie in
// memory, which matches RIFF's little-endian order on a little-endian host. The folder must
// already exist, since opening the stream creates none.
void writeWav(const std::string& path, const std::vector<int16_t>& samples) {
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    o.write("RIFF", 4);
    // RIFF counts what follows its first 8 bytes: the 44-byte header less 8 is 36, plus the
    // samples. Two seconds are 88200 samples or 176400 bytes, so the field holds 176436.
    u32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    // The format chunk's 16 bytes: PCM, one channel, the sample rate, bytes per second, bytes per
    // sample frame, bits per sample. Changing the channel count or sample width means changing the
    // derived fields too.
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, kRate);
    u32(o, kRate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, bytes);
    o.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// A tone whose every component repeats a whole number of times in `seconds`, so the clip
// loops seamlessly, with a swell that gives the delay search something to hold on to.
std::vector<int16_t> loopingTone(double seconds) {
    // The seam is smooth when seconds * 441 is whole: 2.0 s holds 882 cycles of the lower tone and
    // 1764 of the upper, while the swell goes round once in any length.
    std::vector<int16_t> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double swell = 0.6 + 0.4 * std::sin(2 * M_PI * t / seconds);
        // The swell peaks at 1.0 and the two sines together stay under 1.5, so the value stays
        // below 13500 and the cast to 16 bits cannot overflow.
        s[i] = static_cast<int16_t>(9000 * swell * (std::sin(2 * M_PI * 441 * t) + 0.5 * std::sin(2 * M_PI * 882 * t)));
    }
    return s;
}

// The exit code, or -1 when the command did not exit normally, with stdout and stderr together.
struct Result {
    int status;
    std::string output;
};

// Paths are wrapped in single quotes for the shell, so spaces are fine but a path containing a
// single quote would break the command. The log lies beside the two trees, not inside them, so it
// never becomes part of what is converted.
Result prepare(const testsupport::TempDir& dir, const std::string& in, const std::string& out) {
    const std::string log = dir.file("log.txt");
    const std::string cmd = std::string("'") + PALMORA_TEST_SOURCE_DIR + "/tools/web/prepare-resources' '" + in +
                            "' '" + out + "' >'" + log + "' 2>&1";
    // std::system returns a wait status, not an exit code; WEXITSTATUS has meaning only when
    // WIFEXITED holds.
    const int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, testsupport::readText(log)};
}

// A tree shaped as the asset generator's: music with loop points, an effect, an image, a save.
void makeTree(const std::string& root, double musicSeconds) {
    // The folders come first because writeWav and copy_file do not create them.
    fs::create_directories(root + "/sound/bgm");
    fs::create_directories(root + "/sound/se");
    fs::create_directories(root + "/img");
    writeWav(root + "/sound/bgm/BGM_T.wav", loopingTone(musicSeconds));
    // A fifth of a second, 8820 samples, with no loop points.
    std::vector<int16_t> blip(kRate / 5);
    for (size_t i = 0; i < blip.size(); ++i) blip[i] = static_cast<int16_t>(8000 * std::sin(0.1 * i));
    writeWav(root + "/sound/se/SE_T.wav", blip);
    // The loop end is the clip's own length: 2.0 becomes "2.000", giving the entry [path, 0.0,
    // 2.000].
    char len[32];
    std::snprintf(len, sizeof len, "%.3f", musicSeconds);
    // A BGM entry is an array of path, loop start and loop end, an SE entry a bare path; both
    // paths go in without an extension and are expected back with .mp3.
    testsupport::writeText(root + "/audio.json", std::string("{\n  \"BGM\": {\"BGM_T\": [\"sound/bgm/BGM_T\", 0.0, ") +
                                                     len + "]},\n  \"SE\": {\"SE_T\": \"sound/se/SE_T\"}\n}\n");
    testsupport::writeText(root + "/Mission.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>\n");
    // A real picture from the build's resources, so they must have been generated: copy_file
    // throws when the source is missing.
    fs::copy_file(std::string(PALMORA_TEST_RESOURCES) + "/img/Slot/02_Game.png", root + "/img/02_Game.png");
}

TEST(PrepareResources, ConvertsTheTreeForTheBrowser) {
    testsupport::TempDir dir;
    const std::string in = dir.file("native"), out = dir.file("web");
    makeTree(in, 2.0);
    const Result r = prepare(dir, in, out);
    // Fatal, because the checks below read files that exist only after a successful run.
    ASSERT_EQ(r.status, 0) << r.output;

    // Sounds become MP3 beside nothing else; the rest comes over as it was.
    EXPECT_TRUE(testsupport::fileExists(out + "/sound/bgm/BGM_T.mp3"));
    EXPECT_TRUE(testsupport::fileExists(out + "/sound/se/SE_T.mp3"));
    EXPECT_FALSE(testsupport::fileExists(out + "/sound/bgm/BGM_T.wav"));
    EXPECT_FALSE(testsupport::fileExists(out + "/sound/se/SE_T.wav"));
    EXPECT_EQ(testsupport::readText(out + "/Mission.plist"), testsupport::readText(in + "/Mission.plist"));
    ASSERT_TRUE(testsupport::fileExists(out + "/img/02_Game.png"));
    EXPECT_LE(fs::file_size(out + "/img/02_Game.png"), fs::file_size(in + "/img/02_Game.png"));
    // The two-second WAV is 176444 bytes, so the MP3 must come in under 44111.
    EXPECT_LT(fs::file_size(out + "/sound/bgm/BGM_T.mp3"), fs::file_size(in + "/sound/bgm/BGM_T.wav") / 4);

    rapidjson::Document audio;
    audio.Parse(testsupport::readText(out + "/audio.json").c_str());
    // rapidjson's operator[] requires an object and an existing member, so the shape is asserted
    // before going deeper.
    ASSERT_TRUE(audio.IsObject());
    ASSERT_TRUE(audio["BGM"]["BGM_T"].IsArray());
    EXPECT_STREQ(audio["BGM"]["BGM_T"][0].GetString(), "sound/bgm/BGM_T.mp3");
    EXPECT_STREQ(audio["SE"]["SE_T"].GetString(), "sound/se/SE_T.mp3");

    // One loop long, inside the stretch repeated after the loop's end.
    rapidjson::Document loops;
    loops.Parse(testsupport::readText(out + "/sound/loops.json").c_str());
    ASSERT_TRUE(loops.IsObject());
    ASSERT_TRUE(loops.HasMember("sound/bgm/BGM_T.mp3")) << testsupport::readText(out + "/sound/loops.json");
    const auto& lp = loops["sound/bgm/BGM_T.mp3"];
    const double start = lp["loopStart"].GetDouble(), end = lp["loopEnd"].GetDouble();
    // The loop may be shifted but not stretched: a start of 0.5 needs an end of 2.5, within one
    // sample (about 23 microseconds).
    EXPECT_NEAR(end - start, 2.0, 1.0 / kRate);
    EXPECT_GT(start, 0.0);
    EXPECT_LT(start, 1.0);
    // The list went in with 0.0 and 2.000; it must come out with exactly the times in loops.json,
    // so that both files describe the same loop.
    EXPECT_DOUBLE_EQ(audio["BGM"]["BGM_T"][1].GetDouble(), start);
    EXPECT_DOUBLE_EQ(audio["BGM"]["BGM_T"][2].GetDouble(), end);
    EXPECT_NE(r.output.find("seam error"), std::string::npos) << r.output;
}

TEST(PrepareResources, RefusesATreeItCannotConvertAndSaysWhy) {
    // The spoilers are plain function pointers, so their lambdas cannot capture and work from the
    // root path alone.
    struct Case {
        const char* what;
        void (*spoil)(const std::string& root);
        const char* message;
    };
    const Case cases[] = {
        {"no audio.json", [](const std::string& root) { fs::remove(root + "/audio.json"); }, "audio.json"},
        {"audio.json not JSON", [](const std::string& root) { testsupport::writeText(root + "/audio.json", "{\"BGM\": ["); },
         "audio.json"},
        {"a loop too short to pad",
         [](const std::string& root) {
             writeWav(root + "/sound/bgm/BGM_T.wav", loopingTone(0.5));
         },
         "too short"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps one case's damage out of the next.
        testsupport::TempDir dir;
        const std::string in = dir.file("native"), out = dir.file("web");
        makeTree(in, 2.0);
        c.spoil(in);
        const Result r = prepare(dir, in, out);
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ": " << r.output;
        // Python heads an uncaught exception with "Traceback"; a crash also exits non-zero, so
        // this tells a deliberate refusal from one.
        EXPECT_EQ(r.output.find("Traceback"), std::string::npos) << c.what << ": " << r.output;
    }
    // The output is replaced whole: never inside the resources it reads.
    testsupport::TempDir dir;
    makeTree(dir.file("native"), 2.0);
    const Result r = prepare(dir, dir.file("native"), dir.file("native/web"));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("outside"), std::string::npos) << r.output;
    // The input must survive the refusal, which therefore has to come before anything is cleared.
    EXPECT_TRUE(testsupport::fileExists(dir.file("native/audio.json")));
}

// The browser build's first package, split from the game's own tree: every file in exactly
// one of the two packages (the rest byte for byte at its index's range), and the desktop
// build on the first package alone shows the splash and the title of a first visit, login
// bonus included, and the focus ring an arrow key brings, with nothing missing.
TEST(PrepareResources, TheFirstPackageCarriesTheSplashAndTheTitleTheRestIsPackedWhole) {
    const fs::path exe = fs::path(PALMORA_TEST_BINARY_DIR) / "palmora";
    if (!fs::exists(exe)) GTEST_SKIP() << "palmora not built";
    testsupport::TempDir dir;
    const std::string res = PALMORA_TEST_RESOURCES;
    const std::string log = dir.file("split.txt");
    const std::string split = std::string("'") + PALMORA_TEST_SOURCE_DIR + "/tools/web/prepare-resources' --split '" +
                              res + "' '" + dir.file("first.txt") + "' '" + dir.file("more.data") + "' '" +
                              dir.file("more.json") + "' >'" + log + "' 2>&1";
    ASSERT_EQ(std::system(split.c_str()), 0) << testsupport::readText(log);

    std::set<std::string> first, more, all;
    std::istringstream lines(testsupport::readText(dir.file("first.txt")));
    // One path per line, relative to the resource root. Copying the listed files builds a tree
    // holding the first package alone, which the program runs on below. A path listed twice would
    // make copy_file throw, as the target already exists.
    for (std::string f; std::getline(lines, f);) {
        first.insert(f);
        fs::create_directories(fs::path(dir.file("first/" + f)).parent_path());
        fs::copy_file(res + "/" + f, dir.file("first/" + f));
    }
    rapidjson::Document index;
    index.Parse(testsupport::readText(dir.file("more.json")).c_str());
    ASSERT_TRUE(index.IsObject() && index["files"].IsArray());
    const std::string packed = testsupport::readText(dir.file("more.data"));
    EXPECT_EQ(packed.size(), index["size"].GetUint64());
    for (const auto& f : index["files"].GetArray()) {
        const std::string path = f["path"].GetString();
        more.insert(path);
        const size_t start = f["start"].GetUint64(), end = f["end"].GetUint64();
        // The end is exclusive: 100 to 140 is 40 bytes. compare() silently clips a length that
        // runs past the string, so the bound is checked first.
        ASSERT_LE(end, packed.size()) << path;
        EXPECT_TRUE(packed.compare(start, end - start, testsupport::readText(res + "/" + path)) == 0) << path;
    }
    for (const auto& e : fs::recursive_directory_iterator(res))
        if (e.is_regular_file()) all.insert(fs::relative(e.path(), res).string());
    std::set<std::string> both;
    std::set_intersection(first.begin(), first.end(), more.begin(), more.end(), std::inserter(both, both.end()));
    // The message dereferences begin() only when the check fails, and then the set is not empty.
    EXPECT_TRUE(both.empty()) << *both.begin();
    std::set<std::string> joined = first;
    joined.insert(more.begin(), more.end());
    // Equality catches both a file left out of the two packages and a listed path that is not in
    // the tree.
    EXPECT_EQ(joined, all);
    EXPECT_LT(first.size(), all.size() / 4);

    testsupport::writeText(dir.file("title.script"), "at 6 key RIGHT down\nat 6.1 key RIGHT up\nat 8 quit\n");
    // The variable is set for this one command and points at the copied first package. The data
    // folder is new, so no earlier save is found; the exit status carries the verdict.
    const std::string run = "PALMORA_RESOURCES='" + dir.file("first") + "' '" + exe.string() +
                            "' --headless --strict-assets --script '" + dir.file("title.script") + "' --data-dir '" +
                            dir.file("data") + "' >'" + dir.file("run.txt") + "' 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << testsupport::readText(dir.file("run.txt"));
}

// A file the first package must hold that is gone: the build stops and says which.
TEST(PrepareResources, TheSplitRefusesATreeWithoutTheTitlesFiles) {
    testsupport::TempDir dir;
    // This small tree converts well enough in the tests above but holds just a handful of files,
    // so the split has to fail on what the title needs.
    makeTree(dir.file("web"), 2.0);
    const std::string cmd = std::string("'") + PALMORA_TEST_SOURCE_DIR + "/tools/web/prepare-resources' --split '" +
                            dir.file("web") + "' '" + dir.file("first.txt") + "' '" + dir.file("more.data") + "' '" +
                            dir.file("more.json") + "' >'" + dir.file("log.txt") + "' 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    const std::string out = testsupport::readText(dir.file("log.txt"));
    EXPECT_NE(out.find("first package"), std::string::npos) << out;
    EXPECT_EQ(out.find("Traceback"), std::string::npos) << out;
}

}  // namespace
