// Every picture a screen asks for is there once that screen's sheets are loaded, every
// sheet is a well-formed format-2 atlas over a real texture, and the loose files exist.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "assetgen_resources.h"
#include "engine/files/FileUtils.h"

using namespace assetgen_test;

namespace {

// Checks the sprite sheets and loose pictures against what the screens ask for. loadSheet finds a
// plist on the search paths, parses it and keeps the result in a cache that the tests share.
// screens() pairs the sheets a screen loads with the frames it wants, and kAllSheets names the
// sheets whose metadata and frame rectangles are checked one by one. A sheet that is not found or
// does not parse is cached with an empty root, and its plist path stays empty when it was not
// found.
struct Sheet {
    std::filesystem::path plist;
    engine::ValueMap root;
};

// Returns a reference into the static map, which stays valid while later calls add sheets because
// std::map does not move its elements. A failed load is cached as well, so a bad sheet is tried
// once per run of the program.
Sheet& loadSheet(const std::string& name) {
    static std::map<std::string, Sheet> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    Sheet s;
    if (auto p = locate(name)) {
        s.plist = *p;
        auto bytes = readBytes(*p);
        if (auto m = engine::parsePlistDictionary(std::string(bytes.begin(), bytes.end()))) s.root = *m;
    }
    return cache.emplace(name, std::move(s)).first->second;
}

// Merges the frame names of several sheets into one set. A name held by two sheets counts once,
// and the set does not tell which sheet it came from: a screen is satisfied when at least one of
// its sheets has the frame.
std::set<std::string> framesOf(const std::vector<std::string>& sheets) {
    std::set<std::string> out;
    for (const auto& sh : sheets)
        for (const auto& [k, v] : loadSheet(sh).root["frames"].asValueMap()) out.insert(k);
    return out;
}

// Ex_Mission.plist is loaded by the splash and stays for every later screen.
const std::vector<std::string> kTitle = {"Ex_Mission.plist", "01_Title.plist", "00_Common_Dock.plist", "00_Common.plist"};
// The base list for the play screen. The panels and dialogs checked on top of it add their own
// sheet through with().
const std::vector<std::string> kGame = {"Ex_Mission.plist",     "00_Common.plist",    "02_Game.plist",
                                        "04_Radiation-0.plist", "04_Radiation-1.plist", "04_Bonus_002.plist",
                                        "06_InputDevice.plist", "04_Bonus_Hibiscus.plist"};

// Takes base by value, so the shared list is copied and stays as it was: with(kTitle,
// {"08_BasicMode.plist"}) gives five names while kTitle keeps its four.
std::vector<std::string> with(std::vector<std::string> base, std::initializer_list<std::string> more) {
    base.insert(base.end(), more);
    return base;
}

// One row of the table: the frames must all be found in the union of the sheets. The name is used
// only in the failure message.
struct Screen {
    const char* name;
    std::vector<std::string> sheets;
    std::vector<std::string> frames;
};

std::vector<Screen> screens() {
    // Each of the eight symbols needs a still picture and a blurred one, so this adds sixteen
    // names, from Image_Reel_SEVEN.png to Image_Reel_BLANK_Blur.png.
    std::vector<std::string> reels;
    for (const char* s : {"SEVEN", "BAR", "BELL", "REP", "SUI", "CHE_RED", "CHE_BLUE", "BLANK"}) {
        reels.push_back(std::string("Image_Reel_") + s + ".png");
        reels.push_back(std::string("Image_Reel_") + s + "_Blur.png");
    }
    std::vector<std::string> game = {"Title_Image_Bg.png", "Common_Cloud.png", "Swipe_Trigger_Image_DOWN.png",
                                     "Common_Logo_PALMORA.png", "Hibiscus_Bg.png", "Hibiscus_Leaf.png",
                                     "Hibiscus_Petal.png", "Hibiscus_Rainbow.png", "Image_Bonus_Bg.png",
                                     "Image_Bonus_Bg_bkup.png", "Chou_LEFT_OFF.png", "Chou_RIGHT_OFF.png",
                                     "Chou_LEFT.png", "Chou_RIGHT.png", "Game_Img_Chara_OFF.png",
                                     "Game_Img_Chara_ON_02.png", "Lever_Bg.png", "Lever.png", "Stop_Btn_Bg.png",
                                     "Stop_Btn_NO.png", "Stop_Btn_YES.png", "Chara_Banzai.png"};
    game.insert(game.end(), reels.begin(), reels.end());
    // Checked twice below, once over kGame and once over kTitle, so these frames have to be found
    // whichever base list is loaded.
    std::vector<std::string> config = {"Config_Base.png", "Config_Btn_M_Base.png", "Config_Btn_M_CLOSE.png",
                                       "Config_Btn_S_Base.png", "Config_Btn_S_LOCK.png", "Config_Btn_Vol_Minus.png",
                                       "Config_Btn_Vol_Plus.png", "Config_Num_EYE.png", "Config_Num_VIVE_OFF.png",
                                       "Config_Num_VIVE_ON.png", "Config__Btn_SS_Base.png"};
    // The values are kept as text because the leading zeros are part of the file name, as in
    // Config_Num_001.png, and because they do not form a run.
    for (const char* n : {"001", "003", "005", "010", "100", "999"}) config.push_back(std::string("Config_Num_") + n + ".png");
    std::vector<std::string> basic = {"BasicMode_Base.png", "BasicMode_Btn_M_Base.png", "BasicMode_Btn_M_CLOSE.png",
                                      "BasicMode_Btn_M_START.png", "BasicMode_Btn_S_Base.png",
                                      "BasicMode_Lock_ALL_01.png", "BasicMode_Lock_ALL_02.png"};
    // These numbers carry no leading zeros: BasicMode_Num_1.png to BasicMode_Num_6.png.
    for (int n = 1; n <= 6; ++n) basic.push_back("BasicMode_Num_" + std::to_string(n) + ".png");
    return {
        {"title",
         kTitle,
         {"Title_Image_Bg.png", "Common_Cloud.png", "Title_Image_Chara.png", "Title_Image_Logo.png",
          "Title_Btn_Start.png", "Title_Btn_Btm_01.png", "Title_Btn_Btm_03.png", "Dock_Twitter.png", "Dock_Review.png",
          "Dock_Config.png", "Dock_Site.png", "Dock_Apps.png", "Dock_Help.png", "Keihin.png", "Common_Btn_CLOSE.png",
          "Chara_Banzai.png", "Common_Login_Band.png", "Common_Login_Plate.png"}},
        {"play", kGame, game},
        {"results panel",
         with(kGame, {"05_Swipe.plist"}),
         {"Swipe_Trigger_Image_UP.png", "Swipe_Trigger_Image_DOWN.png", "Swipe_Btn_Config.png", "Swipe_Btn_Exit.png",
          "Swipe_Btn_Tweet.png", "Swipe_Tab_Left.png", "Swipe_Tab_Right.png", "MaskSeal_Btn.png", "MaskSeal_Btn_OFF.png",
          "Keihin.png"}},
        {"exit and closing dialogs",
         with(kGame, {"00_Common_Review.plist"}),
         {"Common_Review_Bg.png", "Common_Exit_Btn_SEISAN.png", "Common_Exit_Btn_CLOSE.png",
          "Common_Exit_Btn_BREAK.png", "Common_Btn_1of2_LEFT.png", "Common_Btn_1of2_RIGHT.png",
          "Common_Btn_Str_Seisan.png", "Common_Btn_Str_Kotowaru.png"}},
        {"pause", with(kGame, {"00_Common_Pause.plist"}), {"Common_Pause_Btn_TITLE.png", "Common_Pause_Btn_RESUME.png"}},
        {"review",
         with(kTitle, {"00_Common_Review.plist"}),
         {"Common_Review_Bg.png", "Common_Img_Read_Review.png", "Common_Btn_1of2_LEFT.png", "Common_Btn_1of2_RIGHT.png",
          "Common_Btn_Str_Review.png", "Common_Btn_Str_Kotowaru.png"}},
        {"config on the play screen", with(kGame, {"08_ConfigParts.plist"}), config},
        {"config on the title", with(kTitle, {"08_ConfigParts.plist"}), config},
        {"setting selection", with(kTitle, {"08_BasicMode.plist"}), basic},
        {"help",
         with(kTitle, {"00_Common_Help.plist", "00_Common_Twitter.plist"}),
         {"Common_Help_Outline.png", "Common_Help_page001.png", "Common_Help_page002.png", "Common_Help_page003.png",
          "Common_Help_page004.png", "Credit_Icon_01.png", "Credit_Btn_Link.png"}},
        {"mission and history panels", with(kTitle, {"09_Modalbase.plist"}), {"Modalbase_Bg.png", "Modalbase_Btn_CLOSE.png", "Modalbase_List.png"}},
        {"prize trade", with(kTitle, {"Ex_TradeShop.plist"}), {"Trade_Bg.png", "Trade_Btn_CLOSE.png"}},
    };
}

// Kept by hand and separate from screens(): a new sheet gets its format and overlap checks only
// once it is added here as well.
const char* kAllSheets[] = {"00_Common.plist",         "00_Common_Dock.plist",   "00_Common_Help.plist",
                            "00_Common_Twitter.plist", "00_Common_Pause.plist",  "00_Common_Review.plist",
                            "01_Title.plist",          "02_Game.plist",          "04_Radiation-0.plist",
                            "04_Radiation-1.plist",    "04_Bonus_002.plist",     "04_Bonus_Hibiscus.plist",
                            "05_Swipe.plist",          "06_InputDevice.plist",   "08_BasicMode.plist",
                            "08_ConfigParts.plist",    "09_Modalbase.plist",     "Ex_Mission.plist",
                            "Ex_TradeShop.plist"};

// Reads a rectangle such as {{2,4},{176,112}} as x 2, y 4, width 176, height 112. The whole string
// has to match, so a space after a comma or a fraction makes it return false with the outputs
// untouched. A minus sign is accepted for x and y, which lets the caller report such a frame as
// outside the texture.
bool parseRect(const std::string& s, int* x, int* y, int* w, int* h) {
    // Static, because building the pattern is costly and the function runs for each frame of each
    // sheet.
    static const std::regex re(R"(\{\{(-?\d+),(-?\d+)\},\{(\d+),(\d+)\}\})");
    std::smatch m;
    if (!std::regex_match(s, m, re)) return false;
    *x = std::stoi(m[1]);
    *y = std::stoi(m[2]);
    *w = std::stoi(m[3]);
    *h = std::stoi(m[4]);
    return true;
}

}  // namespace

TEST(AssetgenSheets, EveryScreenFindsItsFrames) {
    for (const auto& screen : screens()) {
        auto have = framesOf(screen.sheets);
        // EXPECT and not ASSERT, so one run lists every missing frame of every screen.
        for (const auto& f : screen.frames) EXPECT_TRUE(have.count(f)) << screen.name << ": missing frame " << f;
    }
}

TEST(AssetgenSheets, EverySheetIsAWellFormedAtlas) {
    for (const char* name : kAllSheets) {
        // Puts the sheet's name into each failure message of this pass, including those whose own
        // text names only a frame.
        SCOPED_TRACE(name);
        Sheet& s = loadSheet(name);
        // The checks below need a real file, so the test stops at the first sheet that cannot be
        // found.
        ASSERT_FALSE(s.plist.empty()) << "sheet not found on the search paths";
        auto root = s.root;
        auto& meta = root["metadata"].asValueMap();
        EXPECT_EQ(meta["format"].asInt(), 2);
        // The texture name is taken relative to the plist's own folder, not looked up on the
        // search paths.
        auto tex = s.plist.parent_path() / meta["textureFileName"].asString();
        auto png = readBytes(tex);
        int tw = 0, th = 0;
        ASSERT_TRUE(pngSize(png, &tw, &th)) << "texture " << tex << " is not a PNG";
        // The size the sheet states must equal the one in the PNG header, written without spaces,
        // for example {1024,512}.
        EXPECT_EQ(meta["size"].asString(), "{" + std::to_string(tw) + "," + std::to_string(th) + "}");
        auto& frames = root["frames"].asValueMap();
        EXPECT_FALSE(frames.empty());
        for (auto& [fname, fv] : frames) {
            auto f = fv.asValueMap();
            int x, y, w, h;
            ASSERT_TRUE(parseRect(f["frame"].asString(), &x, &y, &w, &h)) << fname;
            // The far edges are exclusive: in a texture 1024 wide, a frame 176 wide may start at
            // 848 at the latest, since 848 + 176 = 1024.
            EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= tw && y + h <= th) << fname << " outside the texture";
            // This and the next two checks mean that frames are stored whole: not trimmed, not
            // turned, and with a source size equal to the rectangle on the sheet.
            EXPECT_EQ(f["offset"].asString(), "{0,0}") << fname;
            EXPECT_FALSE(f["rotated"].asBool()) << fname;
            EXPECT_EQ(f["sourceSize"].asString(), "{" + std::to_string(w) + "," + std::to_string(h) + "}") << fname;
        }
    }
}

TEST(AssetgenSheets, FramesDoNotOverlap) {
    for (const char* name : kAllSheets) {
        struct R {
            int x, y, w, h;
            std::string n;
        };
        std::vector<R> rs;
        auto root = loadSheet(name).root;
        for (auto& [fname, fv] : root["frames"].asValueMap()) {
            auto f = fv.asValueMap();
            R r{0, 0, 0, 0, fname};
            // A rectangle that does not parse is left out here; the atlas test above reports it.
            if (parseRect(f["frame"].asString(), &r.x, &r.y, &r.w, &r.h)) rs.push_back(r);
        }
        // Starting j at i + 1 compares each pair once and never a frame with itself. The work
        // grows with the square of the frame count: 20 frames make 190 pairs.
        for (size_t i = 0; i < rs.size(); ++i)
            for (size_t j = i + 1; j < rs.size(); ++j) {
                const R &a = rs[i], &b = rs[j];
                // Two rectangles are apart when one ends at or before the start of the other on
                // either axis. Frames that touch pass: x 0 with width 10 next to x 10 is fine,
                // while x 9 in the same rows overlaps.
                bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << name << ": " << a.n << " overlaps " << b.n;
            }
    }
}

TEST(AssetgenSheets, ImagesLoadedAsFilesExist) {
    // splash pictures, the app icon, the counter panel, and loose copies of sheet frames
    const struct {
        const char* name;
        int w, h;
    } files[] = {{"Def.png", 1024, 1024},           {"Default.png", 560, 300},     {"img/Icon/Icon_PALMORA.png", 256, 256},
                 {"Counter_Bg.png", 566, 148},      {"Title_Image_Bg.png", 1024, 1024}, {"Keihin.png", 160, 160},
                 {"Stop_Btn_Bg.png", 1344, 368},    {"Hibiscus_Bg.png", 256, 230}};
    for (const auto& f : files) {
        // locate returns the first hit in search order, so when a name exists in several folders
        // the size checked is that of the first copy.
        auto p = locate(f.name);
        ASSERT_TRUE(p.has_value()) << f.name << " not found on the search paths";
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(readBytes(*p), &w, &h)) << f.name;
        EXPECT_EQ(w, f.w) << f.name;
        EXPECT_EQ(h, f.h) << f.name;
    }
}

TEST(AssetgenSheets, SizesFitHowTheScreensShowThem) {
    // frame sizes the layouts rely on: counter 566 x 148, stop-button row 672 x 184 at
    // scale 0.5, reel pictures 176 wide, strip pictures 98 high at scale 0.9
    auto root = loadSheet("06_InputDevice.plist").root;
    EXPECT_EQ(root["frames"].asValueMap()["Stop_Btn_Bg.png"].asValueMap()["sourceSize"].asString(), "{1344,368}");
    root = loadSheet("02_Game.plist").root;
    // Taken after root is assigned again, because the reference points into the map that root now
    // holds.
    auto& fr = root["frames"].asValueMap();
    EXPECT_EQ(fr["Counter_Bg.png"].asValueMap()["sourceSize"].asString(), "{566,148}");
    EXPECT_EQ(fr["Image_Reel_SEVEN.png"].asValueMap()["sourceSize"].asString(), "{176,112}");
    // At scale 0.9 the strip picture comes to 176.4 by 98.1, so it matches the 176 pixel width of
    // the still picture above.
    EXPECT_EQ(fr["Image_Reel_SEVEN_Blur.png"].asValueMap()["sourceSize"].asString(), "{196,109}");
}
