/*
 * Exercises plist and text saving, start-up folder checks, writable and resource path lookup, and
 * the save files' layout as another plist reader sees it. The file tests work through the one
 * FileUtils instance, so a test that changes its paths or root saves the old values first and puts
 * them back at the end. Files are made in temporary folders, and failures are provoked with real
 * file-system limits instead of mocks. The last tests hand plists to python3 and are skipped where
 * it cannot run.
 */
#include "engine/files/FileUtils.h"

#include "engine/Log.h"
#include "engine/files/StartChecks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "data/CoinLog.h"
#include "data/HistoryData.h"
#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "data/TrickData.h"
#include "support/FreshStores.h"
#if !defined(__EMSCRIPTEN__)
#include "support/ProgramRun.h"
#endif

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using testsupport::TempDir;

FileUtils* fu() { return FileUtils::getInstance(); }

// Directory iteration has no fixed order, so the names are sorted to let tests compare whole
// listings.
std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileUtilsPlist, EveryValueTypeRoundTrips) {
    TempDir dir;
    // The values sit at the edges of each type: -2147483647 - 1 is the lowest 32-bit int, written
    // so because 2147483648 does not fit in an int, and 1 << 40 needs 64 bits. The text mixes
    // multi-byte characters with &, < and quotes, which XML must escape. Empty strings, lists and
    // dicts must come back as themselves and not vanish.
    const ValueMap original{
        {"yes", Value(true)},
        {"no", Value(false)},
        {"zero", Value(0)},
        {"negative", Value(-2147483647 - 1)},
        {"big", Value(int64_t{1} << 40)},
        {"real", Value(0.1)},
        {"tiny", Value(-1.5e-300)},
        {"text", Value("総ゲーム数1000G達成 & <tags> \"quoted\"")},
        {"empty text", Value("")},
        {"list", Value(ValueVector{Value(1), Value("two"), Value(ValueVector{}), Value(ValueMap{})})},
        {"dict", Value(ValueMap{{"inner", Value(ValueMap{{"deep", Value(3)}})}, {"flag", Value(true)}})},
        {"empty dict", Value(ValueMap{})},
    };
    const std::string path = dir.file("all.plist");
    ASSERT_TRUE(fu()->writeValueMapToFile(original, path));
    // Starts false, so the check below passes only if the reader sets it to true.
    bool ok = false;
    EXPECT_EQ(fu()->getValueMapFromFile(path, &ok), original);
    EXPECT_TRUE(ok);
}

TEST(FileUtilsPlist, MissingOrBrokenFileReadsAsEmpty) {
    TempDir dir;
    // Starts true, the opposite of what is expected, so a reader that never touches the flag is
    // caught. It is set to true again before the second read for the same reason.
    bool ok = true;
    EXPECT_TRUE(fu()->getValueMapFromFile(dir.file("absent.plist"), &ok).empty());
    EXPECT_FALSE(ok);
    // The text stops with the dict and the plist still open; the entry begun before the cut must
    // not leak into the result.
    testsupport::writeText(dir.file("broken.plist"), "<plist><dict><key>a</key>");
    ok = true;
    EXPECT_TRUE(fu()->getValueMapFromFile(dir.file("broken.plist"), &ok).empty());
    EXPECT_FALSE(ok);
}

TEST(FileUtilsAtomicSave, ReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir.file("save.plist");
    ASSERT_TRUE(fu()->writeValueMapToFile({{"n", Value(1)}}, path));
    // The second write meets an existing file, so this covers replacing as well as creating.
    ASSERT_TRUE(fu()->writeValueMapToFile({{"n", Value(2)}}, path));
    EXPECT_EQ(fu()->getValueMapFromFile(path)["n"].asInt(), 2);
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"save.plist"});
}

// A write that cannot complete leaves the old file as it was and no temporary behind.
TEST(FileUtilsAtomicSave, FailedWriteKeepsTheOldFile) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "emscripten's file systems cut long names instead of refusing them";
#endif
    TempDir dir;
    // The temporary's name outgrows the file-name limit while the file itself fits.
    const std::string longName(250, 'f');
    // 250 characters leave only five below the usual limit of 255 bytes, so a temporary named by
    // adding a longer suffix cannot be created.
    const std::string path = dir.file(longName);
    testsupport::writeText(path, "old content");
    EXPECT_FALSE(fu()->writeStringToFile("new content", path));
    EXPECT_EQ(testsupport::readText(path), "old content");
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{longName});
}

TEST(FileUtilsAtomicSave, ReadOnlyDirectoryKeepsTheOldFile) {
    // Permission bits do not stop root, so the write would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    TempDir dir;
    const std::string path = dir.file("save.plist");
    testsupport::writeText(path, "old content");
    // Mode 0555 forbids creating or renaming entries in the folder, while the old file itself
    // stays writable. Code that wrote straight into the old file would therefore succeed here and
    // fail the test.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    EXPECT_FALSE(fu()->writeStringToFile("new content", path));
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(testsupport::readText(path), "old content");
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"save.plist"});
}

TEST(StartChecks, MissingResourcesAreNamedAndAWorkingFolderPasses) {
    TempDir dir;
    testsupport::writeText(dir.file("a-file"), "x");
    fs::create_directories(dir.file("empty"));
    fs::create_directories(dir.file("ready/img"));
    // Each pair is a root and whether a problem is expected. A path that does not exist, a plain
    // file and an empty folder are all refused, while a folder holding just an empty img folder is
    // enough to pass.
    const std::pair<std::string, bool> cases[] = {
        {dir.file("nowhere"), true}, {dir.file("a-file"), true}, {dir.file("empty"), true},
        {"", true}, {dir.file("ready"), false}};
    for (const auto& [root, bad] : cases) {
        SCOPED_TRACE(root);
        const std::string problem = engine::files::resourcesProblem(root);
        EXPECT_EQ(!problem.empty(), bad) << problem;
        if (bad) {
            // The message has to name the variable that the player can set to put things right.
            EXPECT_NE(problem.find("PALMORA_RESOURCES"), std::string::npos) << problem;
        }
    }
    // Where the variable is set, the real resources must pass the same check.
    if (const char* res = std::getenv("PALMORA_RESOURCES"); res && *res) {
        EXPECT_EQ(engine::files::resourcesProblem(res), "");
    }
}

TEST(StartChecks, SaveFolderThatCannotBeMadeIsSaidOnceNotForEveryFile) {
    TempDir dir;
    testsupport::writeText(dir.file("blocker"), "x");
    // An empty answer means the folder is usable; the call also creates it, along with its parent,
    // as the next check shows.
    EXPECT_EQ(engine::files::saveFolderProblem(dir.file("new/deeper")), "");
    EXPECT_TRUE(fs::is_directory(dir.file("new/deeper")));

    const std::string data = dir.file("blocker/data");  // below a plain file: never a folder
    const std::string problem = engine::files::saveFolderProblem(data);
    EXPECT_NE(problem.find("cannot be created"), std::string::npos) << problem;
    std::vector<std::string> lines;
    // The sink holds a reference to the local list, so it must be cleared before the test returns.
    engine::setLogSink([&](const std::string& line, bool) { lines.push_back(line); });
    // The folder's problem was already reported above, so these writes must fail by return value
    // alone, without logging a line each.
    for (const char* f : {"File_Vol.plist", "File_Root_Data.plist", "File_History_Data.plist"})
        EXPECT_FALSE(fu()->writeStringToFile("x", data + "/" + f));
    engine::setLogSink({});
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

#if !defined(__EMSCRIPTEN__)  // runs the desktop program
TEST(StartChecks, GameWithoutItsResourcesSaysSoAndFailsAndOneWithoutASaveFolderPlaysOn) {
    TempDir dir;
    const char* res = std::getenv("PALMORA_RESOURCES");
    // Copied before setenv runs, because changing the environment may invalidate the pointer
    // getenv returned.
    const std::string saved = res ? res : "";
    ::setenv("PALMORA_RESOURCES", dir.file("no-resources").c_str(), 1);
    const auto missing = testsupport::runPalmora(dir.path(), dir.file("data"), "tests/scenes/title.script",
                                                 {"--seconds", "1"});
    // Put back before the checks and before the second run, which needs working resources to reach
    // exit code 0.
    if (res) ::setenv("PALMORA_RESOURCES", saved.c_str(), 1);
    else ::unsetenv("PALMORA_RESOURCES");
    EXPECT_EQ(missing.exit, 1) << missing.log;
    EXPECT_NE(missing.log.find("resources are missing"), std::string::npos) << missing.log;

    testsupport::writeText(dir.file("blocker"), "x");
    const auto unsaved = testsupport::runPalmora(dir.path(), dir.file("blocker/data"), "tests/scenes/title.script",
                                                 {"--seconds", "2"});
    EXPECT_EQ(unsaved.exit, 0) << unsaved.log;
    size_t said = 0;
    // Counts how often the folder is mentioned; the step of one moves past the start of the last
    // match, or find would return it forever.
    for (size_t at = 0; (at = unsaved.log.find("blocker/data", at)) != std::string::npos; ++at) ++said;
    EXPECT_EQ(said, 1u) << unsaved.log;  // once, at start, not once for every file
    EXPECT_NE(unsaved.log.find("nothing is saved"), std::string::npos) << unsaved.log;
}
#endif

// Sets (or unsets, for nullopt) environment variables for the life of the object.
class EnvGuard {
public:
    // The old value is kept only on the first call for a name, so setting one variable twice still
    // restores what was there before the guard.
    void set(const char* name, std::optional<std::string> value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    // nullopt records that the variable was unset, which is restored differently from one set to
    // an empty string.
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(FileUtilsWritablePath, EnvironmentOrder) {
    TempDir dir;
    const std::string saved = fu()->getWritablePath();
    struct Case {
        const char* name;
        std::optional<std::string> dataDir, xdg, home;
        std::string expect;
    };
    // The data folder is used as given, with only a slash added, while the XDG and HOME choices
    // get a palmora folder of their own. In the third case the data folder is set but empty, so
    // the result is x/palmora/ and not a bare slash.
    const Case cases[] = {
        {"data dir wins", dir.file("d"), dir.file("x"), dir.file("h"), dir.file("d") + "/"},
        {"then XDG", std::nullopt, dir.file("x"), dir.file("h"), dir.file("x") + "/palmora/"},
        {"empty data dir is ignored", std::string(), dir.file("x"), dir.file("h"), dir.file("x") + "/palmora/"},
        {"then HOME", std::nullopt, std::nullopt, dir.file("h"), dir.file("h") + "/.local/share/palmora/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so one case's variables are undone before the next begins.
        EnvGuard env;
        env.set("PALMORA_DATA_DIR", c.dataDir);
        env.set("XDG_DATA_HOME", c.xdg);
        env.set("HOME", c.home);
        fu()->setWritablePath("");  // back to the default
        EXPECT_EQ(fu()->getWritablePath(), c.expect);
        EXPECT_TRUE(fs::is_directory(c.expect)) << "created when missing";
    }
    fu()->setWritablePath(saved);
}

TEST(FileUtilsSearchPaths, LookupOrder) {
    TempDir root;
    const std::string savedRoot = fu()->getResourceRoot();
    const auto savedPaths = fu()->getSearchPaths();
    fs::create_directories(root.file("img"));
    fs::create_directories(root.file("fonts"));
    // The same name exists in both folders with different content, so the path found shows which
    // folder was searched first.
    testsupport::writeText(root.file("img/a.png"), "img a");
    testsupport::writeText(root.file("fonts/a.png"), "fonts a");
    testsupport::writeText(root.file("fonts/f.ttf"), "font");
    testsupport::writeText(root.file("top.json"), "top");

    fu()->setResourceRoot(root.path());
    // One folder is given without a trailing slash and one with it; both must join into clean
    // paths.
    fu()->setSearchPaths({"img", "fonts/"});
    EXPECT_EQ(fu()->fullPathForFilename("a.png"), root.file("img/a.png"));
    EXPECT_EQ(fu()->fullPathForFilename("f.ttf"), root.file("fonts/f.ttf"));
    // This file lies in the root itself, in neither search folder, and must still be found.
    EXPECT_EQ(fu()->fullPathForFilename("top.json"), root.file("top.json"));
    EXPECT_EQ(fu()->fullPathForFilename("nowhere.png"), "");
    EXPECT_FALSE(fu()->isFileExist("nowhere.png"));
    EXPECT_EQ(fu()->getStringFromFile("top.json"), "top");
    // An absolute path skips the search: it gives the file in fonts although img comes first.
    EXPECT_EQ(fu()->fullPathForFilename(root.file("fonts/a.png")), root.file("fonts/a.png"));

    // The folder is already listed second; adding it at the front must make its a.png win over the
    // one in img.
    fu()->addSearchPath("fonts", /*front=*/true);
    EXPECT_EQ(fu()->fullPathForFilename("a.png"), root.file("fonts/a.png"));

    EXPECT_TRUE(fu()->removeFile(root.file("top.json")));
    // The name was found earlier, so a remembered lookup result must not outlive the file.
    EXPECT_FALSE(fu()->isFileExist("top.json"));

    fu()->setResourceRoot(savedRoot);
    fu()->setSearchPaths(savedPaths);
}

// The save files must read in other plist readers. Python's plistlib dumps every entry as
// "path<TAB>type<TAB>value"; the tables below are the layouts the game's files promise.
class SaveFilesInOtherReaders : public testsupport::FreshStoresTest {};

// Under emscripten (node) a test starts no other programs.
bool pythonReadsPlists() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    // The status is 0 only if python3 starts and can import plistlib, so both are tested at once.
    return std::system("python3 -c 'import plistlib' >/dev/null 2>&1") == 0;
#endif
}

// Returns one line per leaf value, or nullopt if python3 cannot be started or fails; the latter
// also records a test failure with its output.
std::optional<std::set<std::string>> describeWithPython(const std::string& path) {
    // Nested keys are joined with slashes, so ITE inside data_0 becomes data_0/ITE. Booleans print
    // as 0 or 1 but keep the type bool, so a flag saved as an integer still differs. An empty dict
    // prints nothing.
    const std::string script =
        "import plistlib,sys\n"
        "def walk(p,v):\n"
        "    if isinstance(v,dict):\n"
        "        for k,x in v.items(): walk(p+'/'+k if p else k, x)\n"
        "    else:\n"
        "        t='bool' if isinstance(v,bool) else type(v).__name__\n"
        "        print(p+'\\t'+t+'\\t'+str(int(v) if t in ('bool','int') else v))\n"
        "walk('', plistlib.load(open(sys.argv[1],'rb')))\n";
    const std::string scriptPath = path + ".describe.py";
    testsupport::writeText(scriptPath, script);
    // Both paths stand in single quotes, so they must not contain one. Error output joins the
    // normal output to appear in the failure message.
    FILE* p = ::popen(("python3 '" + scriptPath + "' '" + path + "' 2>&1").c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = ::pclose(p);
    std::remove(scriptPath.c_str());
    if (status != 0) {
        ADD_FAILURE() << "python3 could not read " << path << ":\n" << out;
        return std::nullopt;
    }
    // A set makes the comparison independent of the order of keys in the file.
    std::set<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.insert(out.substr(start, nl - start));
    return lines;
}

// Builds a line in the script's format: Tenzyo, int and 999, parted by tabs. Booleans are passed
// as 0 or 1.
std::string entry(const std::string& path, const char* type, int value) {
    return path + "\t" + type + "\t" + std::to_string(value);
}

TEST_F(SaveFilesInOtherReaders, FirstRunFilesHoldTheirTables) {
    if (!pythonReadsPlists()) GTEST_SKIP() << "python3 cannot be run here";

    // References into a std::map stay valid as more entries are added, so the tables below can be
    // filled through them.
    std::map<std::string, std::set<std::string>> expected;
    auto& playing = expected["File_Playing_Data.plist"];
    for (const char* k : {"Settei", "Mode", "Total_Num", "Game", "Big", "Reg", "Medal", "Toshigaku",
                          "MedalShoji", "PayOut", "MedalMAX", "MedalMIN", "Renchan", "RenchanMAX", "Within32G",
                          "Bell", "Rep", "Sui", "CheN", "CheK", "CheC", "Rea", "Nil", "BonusG", "Stock"})
        playing.insert(entry(k, "int", 0));
    playing.insert(entry("Tenzyo", "int", 999));
    playing.insert(entry("stayBonus", "bool", 0));

    auto& root = expected["File_Root_Data.plist"];
    root.insert(entry("data_0/ITE", "int", 5));
    root.insert(entry("data_0/AUTOTURBO", "int", 0));
    root.insert(entry("data_0/GODEYEMODE", "bool", 0));
    root.insert(entry("data_0/KEIHIN", "int", 0));
    root.insert(entry("data_0/DAIKEY", "bool", 0));
    // Index 0 belongs to LEVER01, so levers 1 and 6 start at 1 and the four between them at 0.
    const int levers[] = {1, 0, 0, 0, 0, 1};
    for (int i = 1; i <= 6; ++i) {
        char lever[32], mode[32];
        std::snprintf(lever, sizeof lever, "data_1/LEVER%02d", i);
        std::snprintf(mode, sizeof mode, "data_2/MODE%02d", i);
        root.insert(entry(lever, "int", levers[i - 1]));
        root.insert(entry(mode, "bool", 1));
    }

    auto& history = expected["File_History_Data.plist"];
    for (const char* k : {"ALLLKADOU", "ALLGAME", "ALLBIG", "ALLREG", "ONERENCHAN", "MAXRENCHAN", "RENCHANWITH32",
                          "MAXSAMAI", "MINSAMAI", "TOTALSHUSHI", "ALLLOGINDAYS", "LOGINDAY"})
        history.insert(entry(std::string("data_0/") + k, "int", 0));

    auto& mission = expected["File_Mission_Data.plist"];
    // The keys run from 000 to 099, unlike the catalogue's, which run from M001 to M100.
    for (int i = 0; i < 100; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "%03d", i);
        mission.insert(entry(key, "bool", 0));
    }

    auto& trick = expected["File_Trick_Data.plist"];
    for (const char* k : {"YOYAKU", "TW001", "TW002", "TW003"}) trick.insert(entry(k, "bool", 1));

    expected["File_Coin_Data.plist"].insert(entry("000", "int", 0));

    // The results are dropped: fetching each store for the first time must be enough to put its
    // file on disk, with default values.
    PlayingData::getIns();
    RootData::getIns();
    HistoryData::getIns();
    MissionData::getIns();
    TrickData::getIns();
    CoinLog::getIns();

    for (const auto& [name, want] : expected) {
        SCOPED_TRACE(name);
        auto got = describeWithPython(file(name));
        // Must stop the test here, since the next line dereferences the result.
        ASSERT_TRUE(got.has_value());
        // Whole sets are compared, so an extra key fails just as a lost one or a changed type
        // does.
        EXPECT_EQ(*got, want);
    }
}

// The catalogue as shipped in the resources.
TEST(MissionCatalogueAsset, ReadsInPythonWithAHundredEntries) {
    if (!pythonReadsPlists()) GTEST_SKIP() << "python3 cannot be run here";
    const char* res = std::getenv("PALMORA_RESOURCES");
    ASSERT_NE(res, nullptr) << "PALMORA_RESOURCES names the generated resources dir";
    // Python exits with 0 only if the keys are exactly M001 to M100, each title is a non-empty
    // string and each star count is from 1 to 5. The type is compared exactly because isinstance
    // would accept a boolean as an int.
    const std::string cmd = std::string("python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                                        "ok=sorted(d)==['M%03d'%i for i in range(1,101)] and all("
                                        "isinstance(e['TITLE'],str) and e['TITLE'] and type(e['STAR']) is int and "
                                        "1<=e['STAR']<=5 for e in d.values()); sys.exit(0 if ok else 1)\" '") +
                            res + "/Mission.plist'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
