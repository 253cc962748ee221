/*
 * Builds the catalogue the asset generator works from: which sheets exist, which pictures go in
 * them and how each is drawn, and which sounds are needed. The sheet and audio tables are
 * constants, while the picture list is assembled by build() the first time images() is called and
 * then kept for the rest of the run. Each picture entry carries a callable that draws it later, so
 * nothing is rendered here. Entries refer to their sheet by plist name, and findSheet() turns that
 * name into a folder when the loose file paths are filled in. The accessors at the end hand out
 * references to this shared, unchanging data, and audioFileBase() derives a sound's path from its
 * entry.
 */
#include "assetgen/Inventory.h"

#include "assetgen/Art.h"

namespace assetgen {

using namespace art;

namespace {

// Sheet folders follow the search paths the game adds at start-up.
const std::vector<SheetSpec> kSheets = {
    {"00_Common.plist", "img/common"},          // title + play: backdrop, clouds, logo, prize medal
    {"00_Common_Dock.plist", "img/common"},     // title dock icons
    {"00_Common_Help.plist", "img/common"},     // help pages
    {"00_Common_Twitter.plist", "img/common"},  // credits page icons and link button
    {"00_Common_Pause.plist", "img/common"},    // leave dialog after settlement
    {"00_Common_Review.plist", "img/common"},   // review prompt, exit dialog, closing alert
    {"01_Title.plist", "img/01_Title"},         // title screen
    {"02_Game.plist", "img/Slot"},              // play screen: reels, pull tab, counter panel
    {"04_Radiation-0.plist", "img/Slot"},       // bonus view: front light beam
    {"04_Radiation-1.plist", "img/Slot"},       // bonus view: back light beam
    {"04_Bonus_002.plist", "img/Slot"},         // bonus view: butterflies, character
    {"04_Bonus_Hibiscus.plist", "img/Slot"},    // hibiscus lamps
    {"05_Swipe.plist", "img/Slot"},             // results panel
    {"06_InputDevice.plist", "img/Slot/Lever"}, // lever and stop buttons
    {"08_BasicMode.plist", "img/Slot"},         // setting selection
    {"08_ConfigParts.plist", "img/Slot"},       // config screen
    {"09_Modalbase.plist", "img"},              // mission and history panels
    {"Ex_Mission.plist", "img"},                // mission popup (loaded at the splash, kept)
    {"Ex_TradeShop.plist", "img"},              // prize trade
};

// Loose copies of sheet frames let a screen that loads a picture as a file find it too.
std::vector<ImageSpec> build() {
    // Fills the list in three steps: sheet frames are added without a file path, pictures with no
    // sheet are added with an explicit one, and a final loop derives the missing paths. The
    // drawing callables outlive this function because the list is kept in a static, so each lambda
    // below captures by value; capturing a loop variable by reference would leave it dangling once
    // the list is used.
    std::vector<ImageSpec> v;
    // Registers a sheet frame. The empty last field is the mark the loop at the end looks for, so
    // the path need not be repeated on each entry.
    auto add = [&](std::string name, std::string sheet, int w, int h, DrawFn fn) {
        v.push_back({std::move(name), std::move(sheet), w, h, std::move(fn), ""});
    };
    // Registers a picture that exists only as a file. With an empty sheet name the final loop
    // skips it, so the path given here is the one that stays.
    auto file = [&](std::string name, std::string path, int w, int h, DrawFn fn) {
        v.push_back({std::move(name), "", w, h, std::move(fn), std::move(path)});
    };

    // --- files loaded by name before any sheet, or as files ---
    file("Def.png", "img/Def.png", 1024, 1024, splashBackground);
    file("Default.png", "img/Default.png", 560, 300, splashLogo);
    file("Icon_PALMORA.png", "img/Icon/Icon_PALMORA.png", 256, 256, appIcon);
    file("Common_Focus_Ring.png", "img/common/Common_Focus_Ring.png", 96, 96, focusRing);

    // --- 00_Common ---
    const std::string common = "00_Common.plist";
    add("Title_Image_Bg.png", common, 1024, 1024, hallBackground);
    add("Common_Cloud.png", common, 1024, 512, cloud);
    add("Common_Logo_PALMORA.png", common, 1000, 220, [](cairo_t* c, int w, int h) { logo(c, w, h, true); });
    add("Keihin.png", common, 160, 160, keihin);
    add("Common_Login_Band.png", common, 768, 144, loginBand);
    add("Common_Login_Plate.png", common, 460, 80, loginHeadingPlate);
    // The same pill with the same colours and captions is registered again for the modal sheet at
    // 260x76. Each is drawn at its own size, so a change of look has to be made in both entries to
    // keep them matching.
    add("Common_Btn_CLOSE.png", common, 300, 100,
        [](cairo_t* c, int w, int h) { pillButton(c, w, h, 0x6ac0ff, 0x0a5ad0, {"CLOSE", "閉じる"}); });

    // --- 01_Title ---
    const std::string title = "01_Title.plist";
    add("Title_Image_Chara.png", title, 460, 700, charaTitle);
    add("Title_Image_Logo.png", title, 1200, 520, [](cairo_t* c, int w, int h) { logo(c, w, h, false); });
    add("Title_Btn_Start.png", title, 360, 96, titleStart);
    add("Title_Btn_Btm_01.png", title, 210, 80,
        [](cairo_t* c, int w, int h) { titleSmall(c, w, h, {"MISSION", "ミッション"}, 0x1a8cff, 0); });
    add("Title_Btn_Btm_03.png", title, 210, 80,
        [](cairo_t* c, int w, int h) { titleSmall(c, w, h, {"DATA", "遊技履歴"}, 0x10a060, 1); });

    // --- 00_Common_Dock: x1 icons, the help icon at x2 (shown at scale 0.5) ---
    const std::string dock = "00_Common_Dock.plist";
    // The position in this array is also the number passed to dockIcon(), so reordering the names
    // would pair them with the wrong icons. Adding a name means raising the loop bound of 6 as
    // well.
    const char* dockNames[] = {"Dock_Twitter.png", "Dock_Review.png", "Dock_Config.png",
                               "Dock_Site.png", "Dock_Apps.png", "Dock_Help.png"};
    for (int i = 0; i < 6; ++i) {
        // Index 5 is the help icon: 152 pixels shown at scale 0.5 cover 76, the same as the five
        // others at full size.
        int s = i == 5 ? 152 : 76;
        add(dockNames[i], dock, s, s, [i](cairo_t* c, int w, int h) { dockIcon(c, w, h, i); });
    }

    // --- 02_Game ---
    const std::string game = "02_Game.plist";
    // The pull tab shown on the play screen lives in the game sheet, while its UP counterpart is
    // in the swipe sheet. The two frames therefore need different sheets loaded.
    add("Swipe_Trigger_Image_DOWN.png", game, 1152, 420, swipeTabDown);
    // Each symbol yields two frames, for example Image_Reel_BAR.png and Image_Reel_BAR_Blur.png.
    // The text becomes part of the frame name, and the enum value selects what is drawn.
    const std::pair<const char*, Symbol> symbols[] = {
        {"SEVEN", Symbol::SEVEN}, {"BAR", Symbol::BAR},         {"BELL", Symbol::BELL},         {"REP", Symbol::REP},
        {"SUI", Symbol::SUI},     {"CHE_RED", Symbol::CHE_RED}, {"CHE_BLUE", Symbol::CHE_BLUE}, {"BLANK", Symbol::BLANK}};
    for (auto [n, s] : symbols) {
        // stop symbols fill the 112-high window; strip pictures are 98 high at scale 0.9
        add(std::string("Image_Reel_") + n + ".png", game, 176, 112,
            [s](cairo_t* c, int w, int h) { reelSymbol(c, w, h, s); });
        // The size follows from the 0.9 scale: 109 * 0.9 is about 98, the strip height, and 196 *
        // 0.9 is about 176, the width of the stop symbol. Changing the scale or the stop width
        // means recomputing both numbers.
        add(std::string("Image_Reel_") + n + "_Blur.png", game, 196, 109,
            [s](cairo_t* c, int w, int h) { reelSymbolBlur(c, w, h, s); });
    }
    add("Counter_Bg.png", game, 566, 148, counterBackground);

    // --- bonus view ---
    add("Image_Bonus_Bg.png", "04_Radiation-0.plist", 640, 640, [](cairo_t* c, int w, int h) { bonusBeam(c, w, h, false); });
    // Despite its name this is a frame in its own right: the back beam, drawn by the same function
    // as the front one with the flag set, and packed in a separate sheet.
    add("Image_Bonus_Bg_bkup.png", "04_Radiation-1.plist", 640, 640, [](cairo_t* c, int w, int h) { bonusBeam(c, w, h, true); });
    const std::string b2 = "04_Bonus_002.plist";
    // The first flag selects the right-hand butterfly and the second the lit state, so the four
    // entries cover each combination once. Lit and unlit frames share one size, which lets one
    // replace the other without a change of layout.
    add("Chou_LEFT_OFF.png", b2, 170, 140, [](cairo_t* c, int w, int h) { butterflyLamp(c, w, h, false, false); });
    add("Chou_LEFT.png", b2, 170, 140, [](cairo_t* c, int w, int h) { butterflyLamp(c, w, h, false, true); });
    add("Chou_RIGHT_OFF.png", b2, 170, 140, [](cairo_t* c, int w, int h) { butterflyLamp(c, w, h, true, false); });
    add("Chou_RIGHT.png", b2, 170, 140, [](cairo_t* c, int w, int h) { butterflyLamp(c, w, h, true, true); });
    add("Game_Img_Chara_OFF.png", b2, 180, 220, [](cairo_t* c, int w, int h) { charaInGame(c, w, h, false); });
    add("Game_Img_Chara_ON_02.png", b2, 180, 220, [](cairo_t* c, int w, int h) { charaInGame(c, w, h, true); });
    const std::string hib = "04_Bonus_Hibiscus.plist";
    // One function draws all four parts, each on a canvas of the same size. Keep the sizes equal
    // when changing one, since the parts belong to a single lamp and are laid out from the width
    // and height passed in.
    add("Hibiscus_Bg.png", hib, 256, 230, [](cairo_t* c, int w, int h) { hibiscusLamp(c, w, h, LampPart::Housing); });
    add("Hibiscus_Leaf.png", hib, 256, 230, [](cairo_t* c, int w, int h) { hibiscusLamp(c, w, h, LampPart::Leaf); });
    add("Hibiscus_Petal.png", hib, 256, 230, [](cairo_t* c, int w, int h) { hibiscusLamp(c, w, h, LampPart::Petal); });
    add("Hibiscus_Rainbow.png", hib, 256, 230, [](cairo_t* c, int w, int h) { hibiscusLamp(c, w, h, LampPart::Rainbow); });

    // --- 06_InputDevice: drawn at x2, shown at scale 0.5 ---
    const std::string input = "06_InputDevice.plist";
    add("Lever_Bg.png", input, 400, 620, leverBase);
    add("Lever.png", input, 220, 220, leverKnob);
    // At scale 0.5 the bar covers 672x184 and each 280-pixel stop button covers 140x140. A new
    // size here changes the size on screen unless the display scale changes with it.
    add("Stop_Btn_Bg.png", input, 1344, 368, stopButtonBar);
    add("Stop_Btn_NO.png", input, 280, 280, [](cairo_t* c, int w, int h) { stopButton(c, w, h, false); });
    add("Stop_Btn_YES.png", input, 280, 280, [](cairo_t* c, int w, int h) { stopButton(c, w, h, true); });

    // --- 05_Swipe: x2 ---
    const std::string swipe = "05_Swipe.plist";
    add("Swipe_Trigger_Image_UP.png", swipe, 1152, 200, swipeHandleUp);
    add("Swipe_Btn_Config.png", swipe, 560, 144,
        [](cairo_t* c, int w, int h) { swipeButton(c, w, h, 0, {"CONFIG", "設定"}, 0x2a7ae0); });
    add("Swipe_Btn_Exit.png", swipe, 560, 144,
        [](cairo_t* c, int w, int h) { swipeButton(c, w, h, 1, {"EXIT", "休憩・精算"}, 0xe02a6a); });
    add("Swipe_Btn_Tweet.png", swipe, 560, 144,
        [](cairo_t* c, int w, int h) { swipeButton(c, w, h, 2, {"POST", "結果を投稿"}, 0x1aa0f0); });
    add("Swipe_Tab_Left.png", swipe, 552, 88, [](cairo_t* c, int w, int h) { swipeTab(c, w, h, {"GRAPH", "グラフ"}, true); });
    add("Swipe_Tab_Right.png", swipe, 552, 88, [](cairo_t* c, int w, int h) { swipeTab(c, w, h, {"RESULT", "結果"}, false); });
    add("MaskSeal_Btn.png", swipe, 300, 300, [](cairo_t* c, int w, int h) { maskSeal(c, w, h, true); });
    add("MaskSeal_Btn_OFF.png", swipe, 300, 300, [](cairo_t* c, int w, int h) { maskSeal(c, w, h, false); });

    // --- 00_Common_Review: x2 ---
    const std::string review = "00_Common_Review.plist";
    add("Common_Review_Bg.png", review, 578, 578, dialogCard);
    add("Common_Img_Read_Review.png", review, 720, 64, readReview);
    add("Common_Exit_Btn_SEISAN.png", review, 360, 140,
        [](cairo_t* c, int w, int h) { pillButton(c, w, h, 0x5ac0ff, 0x0a6ae0, {"精算", "SETTLE"}); });
    add("Common_Exit_Btn_CLOSE.png", review, 360, 140,
        [](cairo_t* c, int w, int h) { pillButton(c, w, h, 0xb8c0cc, 0x6a7484, {"閉じる", "CLOSE"}); });
    add("Common_Exit_Btn_BREAK.png", review, 360, 140,
        [](cairo_t* c, int w, int h) { pillButton(c, w, h, 0xff7ab0, 0xd0105a, {"休憩", "BREAK"}); });
    // LEFT and RIGHT make the same drawing call at the same size. They are separate entries
    // because the screens ask for frames by name.
    add("Common_Btn_1of2_LEFT.png", review, 480, 150, [](cairo_t* c, int w, int h) { whiteBase(c, w, h, -1); });
    add("Common_Btn_1of2_RIGHT.png", review, 480, 150, [](cairo_t* c, int w, int h) { whiteBase(c, w, h, -1); });
    add("Common_Btn_Str_Seisan.png", review, 300, 90, [](cairo_t* c, int w, int h) { captionOnly(c, w, h, {"精算", ""}, false); });
    add("Common_Btn_Str_Kotowaru.png", review, 300, 90, [](cairo_t* c, int w, int h) { captionOnly(c, w, h, {"断る", ""}, false); });
    add("Common_Btn_Str_Review.png", review, 300, 90, [](cairo_t* c, int w, int h) { captionOnly(c, w, h, {"レビュー", ""}, false); });

    // --- 00_Common_Pause: x2, tinted by the code ---
    const std::string pause = "00_Common_Pause.plist";
    // The base runs from white to light grey, so the picture brings no hue of its own and the
    // colour comes from the tint applied at run time.
    add("Common_Pause_Btn_TITLE.png", pause, 880, 200,
        [](cairo_t* c, int w, int h) { pillButton(c, w, h, 0xffffff, 0xd0d0d0, {"TITLE", "タイトルへ戻る"}, true); });
    add("Common_Pause_Btn_RESUME.png", pause, 880, 200,
        [](cairo_t* c, int w, int h) { pillButton(c, w, h, 0xffffff, 0xd0d0d0, {"RESUME", "結果を見る"}, true); });

    // --- 00_Common_Help ---
    const std::string help = "00_Common_Help.plist";
    add("Common_Help_Outline.png", help, 530, 790, helpOutline);
    // The counter is both the page number and the name suffix, giving Common_Help_page001.png to
    // Common_Help_page004.png. The "00" prefix is fixed text, so a tenth page would come out as
    // page0010.
    for (int i = 1; i <= 4; ++i)
        add("Common_Help_page00" + std::to_string(i) + ".png", help, 480, 700,
            [i](cairo_t* c, int w, int h) { helpPage(c, w, h, i); });

    // --- 00_Common_Twitter: the credits page ---
    const std::string tw = "00_Common_Twitter.plist";
    // Names count from 1 but creditIcon() takes an index from 0: Credit_Icon_01.png is drawn with
    // 0 and Credit_Icon_04.png with 3.
    for (int i = 1; i <= 4; ++i)
        add("Credit_Icon_0" + std::to_string(i) + ".png", tw, 96, 96, [i](cairo_t* c, int w, int h) { creditIcon(c, w, h, i - 1); });
    add("Credit_Btn_Link.png", tw, 160, 52, creditLink);

    // --- 09_Modalbase, Ex_TradeShop, Ex_Mission ---
    add("Modalbase_Bg.png", "09_Modalbase.plist", 578, 1024, modalBackground);
    add("Modalbase_List.png", "09_Modalbase.plist", 578, 520, modalListWindow);
    add("Modalbase_Btn_CLOSE.png", "09_Modalbase.plist", 260, 76,
        [](cairo_t* c, int w, int h) { pillButton(c, w, h, 0x6ac0ff, 0x0a5ad0, {"CLOSE", "閉じる"}); });
    add("Trade_Bg.png", "Ex_TradeShop.plist", 578, 1024, tradeBackground);
    add("Trade_Btn_CLOSE.png", "Ex_TradeShop.plist", 260, 76,
        [](cairo_t* c, int w, int h) { pillButton(c, w, h, 0xffa040, 0xd0500a, {"CLOSE", "閉じる"}); });
    add("Chara_Banzai.png", "Ex_Mission.plist", 240, 300, charaBanzai);
    // Reuses the login heading plate at 150x44 instead of 460x80, so changes to
    // loginHeadingPlate() must still look right at both sizes.
    add("Mission_Pop_Plate.png", "Ex_Mission.plist", 150, 44, loginHeadingPlate);

    // --- 08_BasicMode: x1 ---
    const std::string bm = "08_BasicMode.plist";
    add("BasicMode_Base.png", bm, 560, 400, basicModeBase);
    add("BasicMode_Btn_M_Base.png", bm, 236, 76, [](cairo_t* c, int w, int h) { whiteBase(c, w, h, -1); });
    add("BasicMode_Btn_M_CLOSE.png", bm, 180, 48, [](cairo_t* c, int w, int h) { captionOnly(c, w, h, {"CLOSE", ""}, true); });
    add("BasicMode_Btn_M_START.png", bm, 180, 48, [](cairo_t* c, int w, int h) { captionOnly(c, w, h, {"START", ""}, false); });
    add("BasicMode_Btn_S_Base.png", bm, 80, 80, [](cairo_t* c, int w, int h) { whiteBase(c, w, h, 16); });
    // Produces BasicMode_Num_1.png to BasicMode_Num_6.png, with n copied into each callable so
    // that every frame keeps its own digit.
    for (int n = 1; n <= 6; ++n)
        add("BasicMode_Num_" + std::to_string(n) + ".png", bm, 56, 56,
            [n](cairo_t* c, int w, int h) { basicModeNumber(c, w, h, n); });
    add("BasicMode_Lock_ALL_01.png", bm, 532, 74,
        [](cairo_t* c, int w, int h) { lockPlate(c, w, h, "設定選択はロックされています"); });
    add("BasicMode_Lock_ALL_02.png", bm, 532, 74,
        [](cairo_t* c, int w, int h) { lockPlate(c, w, h, "遊技中は設定を変更できません"); });

    // --- 08_ConfigParts: x2 (volume buttons x4) ---
    const std::string cf = "08_ConfigParts.plist";
    add("Config_Base.png", cf, 1156, 500, configBase);
    add("Config_Btn_M_Base.png", cf, 440, 130, [](cairo_t* c, int w, int h) { whiteBase(c, w, h, -1); });
    add("Config_Btn_M_CLOSE.png", cf, 300, 80, [](cairo_t* c, int w, int h) { captionOnly(c, w, h, {"CLOSE", ""}, true); });
    add("Config_Btn_S_Base.png", cf, 168, 168, [](cairo_t* c, int w, int h) { paddedBase(c, w, h, 26, 16); });
    add("Config_Btn_S_LOCK.png", cf, 100, 110, configLock);
    // At x4 these 176 pixels cover 44 on screen, whereas the 1156-pixel base at x2 covers 578.
    add("Config_Btn_Vol_Minus.png", cf, 176, 176, [](cairo_t* c, int w, int h) { volumeButton(c, w, h, false); });
    add("Config_Btn_Vol_Plus.png", cf, 176, 176, [](cairo_t* c, int w, int h) { volumeButton(c, w, h, true); });
    // The first text is the id used in the frame name, the second the label drawn on it. "010"
    // gives Config_Num_010.png showing "10".
    const std::pair<const char*, const char*> speeds[] = {{"001", "1"}, {"003", "3"}, {"005", "5"},
                                                          {"010", "10"}, {"100", "100"}, {"999", "TURBO"}};
    for (auto [id, label] : speeds) {
        // The id is wrapped in a std::string so that the text is compared; comparing two char
        // pointers would compare addresses. "999" gives TURBO with AUTO, and "001" gives 1 with
        // GAME.
        std::string big = label, small = std::string(id) == "999" ? "AUTO" : "GAME";
        add(std::string("Config_Num_") + id + ".png", cf, 150, 110,
            [big, small](cairo_t* c, int w, int h) { configSpeedNumber(c, w, h, big, small); });
    }
    add("Config_Num_EYE.png", cf, 200, 90, [](cairo_t* c, int w, int h) { captionOnly(c, w, h, {"神の目", "GOD EYE"}, false); });
    add("Config_Num_VIVE_OFF.png", cf, 200, 90, [](cairo_t* c, int w, int h) { captionOnly(c, w, h, {"OFF", "VIBRATION"}, false); });
    add("Config_Num_VIVE_ON.png", cf, 200, 90, [](cairo_t* c, int w, int h) { captionOnly(c, w, h, {"ON", "VIBRATION"}, false); });
    add("Config__Btn_SS_Base.png", cf, 232, 120, [](cairo_t* c, int w, int h) { paddedBase(c, w, h, 24, 6); });

    // Runs last, once every entry is in the list. Lever.png in 06_InputDevice.plist, for instance,
    // becomes img/Slot/Lever/Lever.png. Several sheets share a folder such as img/Slot, so frame
    // names must be unique across those sheets, not just within one; otherwise two entries would
    // get the same path.
    for (auto& im : v) {
        if (im.file.empty() && !im.sheet.empty()) {
            const SheetSpec* s = findSheet(im.sheet);
            // A sheet name that is not in kSheets raises no error: its pictures get a path
            // directly under img. When adding a sheet, add its row to kSheets too.
            im.file = (s ? s->dir : std::string("img")) + "/" + im.name;
        }
    }
    return v;
}

// The kind and the group are independent: voices belong to the SE group yet have a folder of their
// own. The kind is matched as exact text in audioFileBase(), so its spelling matters.
const std::vector<AudioSpec> kAudio = {
    {"BGM_001", AudioGroup::BGM, "music"},
    {"BGM_002", AudioGroup::BGM, "music"},
    {"BGM_BIG", AudioGroup::BGM, "music"},
    {"BGM_REG", AudioGroup::BGM, "music"},
    {"SINGLE_BIG", AudioGroup::SE, "jingle"},
    {"SINGLE_REG", AudioGroup::SE, "jingle"},
    {"SINGLE_BONUSEND", AudioGroup::SE, "jingle"},
    {"SE_BTN_NORMAL_001", AudioGroup::SE, "effect"},
    {"SE_BTN_NORMAL_002", AudioGroup::SE, "effect"},
    {"SE_BTN_NORMAL_POP", AudioGroup::SE, "effect"},
    {"SE_BTN_NORMAL_POP_CLOSE", AudioGroup::SE, "effect"},
    {"SE_PAPER_OPEN", AudioGroup::SE, "effect"},
    {"SE_PAPER_CLOSE", AudioGroup::SE, "effect"},
    {"SE_SUCCESS", AudioGroup::SE, "effect"},
    {"SE_FAILURE", AudioGroup::SE, "effect"},
    {"SE_LOGIN", AudioGroup::SE, "effect"},
    {"SE_FLASH_001", AudioGroup::SE, "effect"},
    {"SE_FLASH_002", AudioGroup::SE, "effect"},
    {"SE_FLASH_003", AudioGroup::SE, "effect"},
    {"SE_FLASH_004", AudioGroup::SE, "effect"},
    {"SE_FLASH_DEF", AudioGroup::SE, "effect"},
    {"SE_REEL_STOP_1ST", AudioGroup::SE, "effect"},
    {"SE_REEL_STOP_3RD", AudioGroup::SE, "effect"},
    {"SE_REEL_STOP_DEF", AudioGroup::SE, "effect"},
    {"SE_REEL_STOP_PAY", AudioGroup::SE, "effect"},
    {"SE_UI_LEFT", AudioGroup::SE, "effect"},
    {"SE_UI_RIGHT", AudioGroup::SE, "effect"},
    {"SE_SETTEI_OPEN", AudioGroup::SE, "effect"},
    {"SWIPE_OPEN", AudioGroup::SE, "effect"},
    {"SWIPE_CLOSE", AudioGroup::SE, "effect"},
    {"CV_HELP", AudioGroup::SE, "voice"},
    {"CV_THANK", AudioGroup::SE, "voice"},
    {"CV_TIK_PLAY", AudioGroup::SE, "voice"},
    {"CV_TIK_REP", AudioGroup::SE, "voice"},
    {"CV_REVIEW", AudioGroup::SE, "voice"},
    {"CV_CHORUCKY", AudioGroup::SE, "voice"},
    {"CV_AROHA", AudioGroup::SE, "voice"},
    {"CV_CHANCE", AudioGroup::SE, "voice"},
    {"CV_NAKAKARA", AudioGroup::SE, "voice"},
    {"CV_HIDARIKARA", AudioGroup::SE, "voice"},
    {"CV_MIGIKARA", AudioGroup::SE, "voice"},
    {"CV_1KAKU", AudioGroup::SE, "voice"},
    {"CV_MAASONDENE", AudioGroup::SE, "voice"},
    {"CV_ZKARE", AudioGroup::SE, "voice"},
    {"CV_MOUICCHAUNO", AudioGroup::SE, "voice"},
    {"CV_OKAERIDESUKA", AudioGroup::SE, "voice"},
    {"CV_DOUSAREMASUKA", AudioGroup::SE, "voice"},
    {"CV_HEITEN", AudioGroup::SE, "voice"},
};

}  // namespace

const std::vector<SheetSpec>& sheets() { return kSheets; }

// The static local is built on the first call, and the language guarantees that this happens once
// even if several threads arrive together. Don't call it from another file's static initializer,
// because build() reads kSheets, which may not be constructed by then.
const std::vector<ImageSpec>& images() {
    static const std::vector<ImageSpec> v = build();
    return v;
}

// Linear search by exact name, returning the first match or null when there is none. The pointer
// refers into kSheets, so the caller must not free it, and it stays valid until the program exits.
const SheetSpec* findSheet(const std::string& plist) {
    for (const auto& s : kSheets)
        if (s.plist == plist) return &s;
    return nullptr;
}

const std::vector<AudioSpec>& audioKeys() { return kAudio; }

// The folder depends on the kind alone; the group is not consulted. CV_HELP gives
// sound/voice/CV_HELP, and SINGLE_BIG, a jingle, gives sound/se/SINGLE_BIG. Any kind other than
// "music" or "voice" lands in sound/se/, a misspelt one included.
std::string audioFileBase(const AudioSpec& a) {
    const char* dir = a.kind == "music" ? "sound/bgm/" : a.kind == "voice" ? "sound/voice/" : "sound/se/";
    return dir + a.key;
}

}  // namespace assetgen
