/*
 * Fills a parent node with one sample of each button builder, the saving overlay and the rounded
 * box. addUiKitDemo loads the sprite sheets first, because the buttons look their frames up by
 * name, then lays out a table of rows from the top down and puts a caption beside each button.
 * Each row gets a callback that logs the press, and the last two rows then have theirs replaced.
 * The menu ends up owning the buttons, and the parent owns the menu, the captions and the box.
 */
#include "ui/UiKitDemo.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Label.h"
#include "engine/node/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widget/Menu.h"
#include "ui/MenuItemUtils.h"
#include "ui/NormalIndicator.h"
#include "ui/RoundedBoxSprite.h"

namespace uikit {

namespace {

// The art the showcase borrows from the title, setting and config screens, with the folder
// each sheet sits in (used when the game's search paths are not set up).
struct Sheet {
    const char* name;
    const char* folder;
};
constexpr Sheet kSheets[] = {{"01_Title.plist", "img/01_Title/"},
                             {"00_Common_Dock.plist", "img/common/"},
                             {"08_BasicMode.plist", "img/Slot/"},
                             {"08_ConfigParts.plist", "img/Slot/"}};
constexpr const char* kBtnFrame = "Title_Btn_Start.png";
constexpr const char* kDefFrame = "Dock_Config.png";
constexpr const char* kFileImage = "img/Icon/Icon_PALMORA.png";
constexpr const char* kInnerBase = "BasicMode_Btn_S_Base.png";
constexpr const char* kInnerNumber = "BasicMode_Num_1.png";
constexpr const char* kInnerMark = "Config_Btn_S_LOCK.png";
constexpr const char* kDisabledFrame = "Title_Btn_Btm_01.png";
constexpr const char* kIndicatorFrame = "Title_Btn_Btm_03.png";
constexpr const char* kCaptionFont = "OmePlus-mid_min.ttf";
constexpr const char* kIndicatorName = "SAVE_INDICATOR";

// The left-middle anchor makes x the text's left edge and y the middle of its line, so a caption
// lines up with a button centred on the same y. Size 32 at half scale appears as 16 points.
void caption(engine::Node* parent, const std::string& text, float x, float y) {
    auto l = engine::Label::createWithTTF(text, kCaptionFont, 32, engine::Size::ZERO, engine::TextHAlignment::LEFT,
                                          engine::TextVAlignment::CENTER);
    l->setScale(0.5f);
    l->setAnchorPoint({0.0f, 0.5f});
    l->setPosition(x, y);
    parent->addChild(std::move(l), 2);
}

// Scales a button so its longer side is at most `fit` points, keeping tiny art readable.
void fitTo(engine::Node* item, float fit) {
    const engine::Size& s = item->getContentSize();
    const float longer = std::max(s.width, s.height);
    // Art that already fits keeps its scale. With a limit of 92.16, a button 200 by 80 is scaled
    // by about 0.46.
    if (longer > fit) item->setScale(fit / longer);
}

// Reuses the overlay already in the scene, found by its name, so repeated presses start its time
// over and do not stack a second one. A new overlay needs no show() call, because its init()
// already makes one.
void showIndicator(engine::Node* anyNode) {
    engine::Node* root = anyNode->getScene();
    // A node that is not in a scene has no root to hold the overlay, so nothing is shown.
    if (!root) return;
    if (auto* existing = dynamic_cast<NormalIndicator*>(root->getChildByName(kIndicatorName))) {
        existing->show();
        return;
    }
    root->addChild(NormalIndicator::create(), INT_MAX, kIndicatorName);
}

}  // namespace

void addUiKitDemo(engine::Node* parent) {
    if (!parent) return;
    auto* fu = engine::FileUtils::getInstance();
    for (const Sheet& sheet : kSheets) {
        // The bare name is tried first, which works when the search paths cover the sheet;
        // otherwise the folder is put in front.
        const std::string name = fu->isFileExist(sheet.name) ? sheet.name : std::string(sheet.folder) + sheet.name;
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(name);
    }

    const engine::Size area = parent->getContentSize();
    // A parent with no size of its own is laid out as 768 by 1024.
    const float w = area.width > 0 ? area.width : 768.0f;
    const float h = area.height > 0 ? area.height : 1024.0f;
    const float buttonX = w * 0.35f;
    const float captionX = w * 0.52f;
    const float rowGap = h * 0.1f;
    // At a height of 1024 the rows are 102.4 apart, so the seven run from about 881 down to about
    // 266.
    float y = h * 0.86f;

    auto menu = engine::Menu::create();
    // With the menu at the parent's origin, button positions and caption positions share the same
    // coordinates.
    menu->setPosition(0, 0);

    struct Row {
        std::unique_ptr<engine::MenuItemSprite> item;
        const char* text;
    };
    // The order matters: rows 4, 5 and 6 are picked out by index below, so a row added before them
    // means changing those numbers.
    Row rows[] = {
        {MenuItemUtils::createBtn(kBtnFrame), "createBtn: pressed fades"},
        {MenuItemUtils::createDef(kDefFrame, engine::Color3B{255, 200, 120}), "createDef: pressed grows (tinted)"},
        {MenuItemUtils::create(kFileImage), "create: pressed shrinks"},
        {MenuItemUtils::createInner(kInnerBase, kInnerNumber, kInnerMark, engine::Color3B{0, 177, 255},
                                    engine::Color3B{0, 120, 200}, engine::Color3B{128, 128, 128}),
         "createInner: two layers, tinted"},
        {MenuItemUtils::createBtn(kDisabledFrame), "disabled (tap the next one)"},
        {MenuItemUtils::createInner(kInnerBase, kInnerNumber, "", engine::Color3B{255, 255, 255},
                                    engine::Color3B{200, 200, 200}, engine::Color3B{128, 128, 128}),
         "switch the one above on/off"},
        {MenuItemUtils::createBtn(kIndicatorFrame), "show the saving overlay"},
    };

    engine::MenuItemSprite* disabled = nullptr;
    engine::MenuItemSprite* items[std::size(rows)] = {};
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto& r = rows[i];
        r.item->setAnchorPoint({0.5f, 0.5f});
        r.item->setPosition(buttonX, y);
        fitTo(r.item.get(), rowGap * 0.9f);
        const std::string text = r.text;
        // The callback keeps its own copy of the text, as rows is gone by the time a button is
        // pressed.
        r.item->setCallback([text](engine::Node*) { engine::log("ui kit demo: %s pressed", text.c_str()); });
        caption(parent, r.text, captionX, y);
        // The menu takes the button here and r.item is left empty, so later steps must go through
        // the plain pointers in items.
        items[i] = menu->addItem(std::move(r.item));
        y -= rowGap;
    }
    disabled = items[4];
    disabled->setEnabled(false);
    // Replaces the logging callback. The captured pointer stays good as long as the menu keeps
    // both buttons, since it owns the pressed one and the one being switched.
    items[5]->setCallback([disabled](engine::Node*) { disabled->setEnabled(!disabled->isEnabled()); });
    items[6]->setCallback([](engine::Node* sender) { showIndicator(sender); });
    parent->addChild(std::move(menu), 1);

    auto box = RoundedBoxSprite::create();
    // The crop is 256 points square with a corner radius of 56.25; the half scale below brings
    // that to 128 and about 28.
    box->setParam2(engine::Size{256, 256}, 56.25f, 16, kFileImage);
    box->setScale(0.5f);
    box->setPosition(w * 0.15f, h * 0.86f);
    parent->addChild(std::move(box), 1);
    // The box reaches 64 points below its centre, so 90 leaves a gap of 26 down to the middle of
    // the caption.
    caption(parent, "RoundedBoxSprite", w * 0.05f, h * 0.86f - 90);
}

}  // namespace uikit
