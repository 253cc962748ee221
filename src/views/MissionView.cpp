/*
 * Shows the mission list over the title: number, stars and name of each mission in a scrolling
 * strip, with the achievement rate above. open() runs the achievement check, builds and adds the
 * panel, then lets pending announcements appear. The three column texts come from MissionData as
 * plain strings with one line per mission, and buildContents() places them in blocks whose line
 * heights must agree to keep the rows level. The data is read only while building, so later
 * changes do not show in an open list.
 */
#include "views/MissionView.h"

#include <algorithm>
#include <cstdio>

#include "audio/AudioManager.h"
#include "data/MissionChecker.h"
#include "data/MissionData.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/Label.h"
#include "engine/node/Layer.h"
#include "engine/node/Sprite.h"
#include "engine/widget/ScrollView.h"

using namespace engine;

namespace {
constexpr const char* kTitleFont = "Virgo-Regular.ttf";
constexpr const char* kFont = "OmePlus-mid_min.ttf";
constexpr const char* kStar = "★";
// As many as fit before the names; a damaged catalogue must not make a line of millions.
constexpr int kMaxStars = 10;
const Color4B kWhite{255, 255, 255, 255};
const Color4B kYellow{255, 255, 0, 255};

// The zero size means no wrapping: lines break only at '\n'. The anchor decides which point of the
// label setPosition() places.
std::unique_ptr<Label> text(const std::string& s, const char* font, float size, TextHAlignment h, Vec2 anchor) {
    auto l = Label::createWithTTF(s, font, size, Size::ZERO, h, TextVAlignment::TOP);
    l->setTextColor(kWhite);
    l->setAnchorPoint(anchor);
    return l;
}

// Joins line(first) to line(last) with breaks between them and none at the end. An empty result
// still keeps its row, so the columns stay aligned; first > last gives an empty string.
template <class Line>
std::string lines(int first, int last, Line line) {
    std::string s;
    for (int n = first; n <= last; ++n) {
        if (n > first) s += '\n';
        s += line(n);
    }
    return s;
}
}  // namespace

std::unique_ptr<Mission> Mission::create() {
    auto m = std::make_unique<Mission>();
    if (!m->init()) return nullptr;
    return m;
}

Mission* Mission::open(Node* title) {
    if (!title) return nullptr;
    playEffect(kOpenSound);
    // Has to run before create(), since the rate and the names are fixed once the panel is built.
    MissionChecker::CheckAchievement();
    auto list = create();
    if (!list) return nullptr;
    Mission* shown = title->addChild(std::move(list), kZOnTitle);
    // A lever just unlocked is announced over the list.
    MissionChecker::pop();
    return shown;
}

std::string Mission::numbersText(int first, int last) {
    return lines(first, last, [](int n) {
        char s[16];
        std::snprintf(s, sizeof s, "%03d :", n);
        return std::string(s);
    });
}

// A missing, zero or negative "STAR" gives an empty row; 25 is cut to 10 stars.
std::string Mission::starsText(int first, int last) {
    MissionData* missions = MissionData::getIns();
    return lines(first, last, [missions](int n) {
        std::string s;
        const auto entry = missions->getMissionList(n);
        const auto it = entry.find("STAR");
        const int stars = it == entry.end() ? 0 : it->second.asInt();
        for (int i = 0; i < stars && i < kMaxStars; ++i) s += kStar;
        return s;
    });
}

// A mission that isMissonNum() turns down shows kHidden in place of its title.
std::string Mission::namesText(int first, int last) {
    MissionData* missions = MissionData::getIns();
    return lines(first, last, [missions](int n) {
        if (!missions->isMissonNum(n)) return std::string(kHidden);
        const auto entry = missions->getMissionList(n);
        const auto it = entry.find("TITLE");
        return it == entry.end() ? std::string() : it->second.asString();
    });
}

void Mission::buildContents(Node* panel) {
    const float cx = kPanelWidth / 2;

    auto heading = text("MISSION", kTitleFont, 48, TextHAlignment::CENTER, {0.5f, 0.5f});
    heading->setPosition(cx, 888);
    panel->addChild(std::move(heading));

    char rate[128];
    // The sign after %d is the full-width ％, not the ASCII one, so it is printed as it stands and
    // needs no doubling.
    std::snprintf(rate, sizeof rate, "特定の条件クリアでミッション達成\n達成率：%d％", MissionData::getIns()->getAchievement());
    auto achievement = text(rate, kFont, 22, TextHAlignment::CENTER, {0.5f, 1});
    achievement->setLineHeight(kAchievementLineHeight);
    achievement->setPosition(cx, 840);
    achievement_ = panel->addChild(std::move(achievement));

    auto hint = text("※スワイプ上下でスクロール表示可能※", kFont, 36, TextHAlignment::CENTER, {0.5f, 0});
    hint->setScale(0.5f);
    hint->setPosition(cx, 232);
    panel->addChild(std::move(hint));

    auto window = Sprite::createWithSpriteFrameName(kWindowFrame);
    window->setAnchorPoint({0, 0});
    window->setPosition(0, kWindowY);
    panel->addChild(std::move(window));

    auto list = ScrollView::create();
    list->setDirection(ScrollView::Direction::VERTICAL);
    list->setBounceEnabled(true);
    list->setContentSize({kListWidth, kListHeight});
    // The same size as the strip added below, so the scrolling range covers exactly the strip.
    list->setInnerContainerSize({kContentWidth, kContentHeight});
    list->setPosition(kListX, kListY);
    list_ = panel->addChild(std::move(list));

    // ↑ and ↓ (a pad's d-pad) scroll the list by most of its window, as a swipe would.
    auto keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode k, Event* e) {
        if (isClosing() || (k != KeyCode::KEY_UP_ARROW && k != KeyCode::KEY_DOWN_ARROW)) return;
        // The container's y runs from `top` (zero or negative, first missions in view) up to 0
        // (last missions in view). Down therefore adds to y and Up subtracts. std::clamp needs top
        // <= 0, so the content must be at least as high as the list.
        const float top = kListHeight - kContentHeight, step = kListHeight * 0.75f;
        Vec2 at = list_->getInnerContainerPosition();
        at.y = std::clamp(at.y + (k == KeyCode::KEY_DOWN_ARROW ? step : -step), top, 0.0f);
        list_->setInnerContainerPosition(at);
        // Reached only for a handled arrow key, also when the list is already at its end; other
        // keys go on to other listeners.
        e->stopPropagation();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, list_);

    auto content = LayerColor::create(Color4B{0, 0, 0, 255}, kContentWidth, kContentHeight);
    content->setOpacity(kContentOpacity);
    // The strip is faint, its texts are not.
    content->setCascadeOpacityEnabled(false);
    LayerColor* strip = list_->addChild(std::move(content));

    // Each pass adds one label per column for kLinesPerBlock missions, and std::min cuts the last
    // block short. The labels are appended without clearing the vectors, so this method is meant
    // to run once per panel.
    for (int first = 1; first <= MissionData::kMissionCount; first += kLinesPerBlock) {
        const int last = std::min(first + kLinesPerBlock - 1, MissionData::kMissionCount);
        // Rows above this block times the row height: 0 for the first block, kLinesPerBlock *
        // kLineHeight for the second. Labels hang from their upper left corner, so it is
        // subtracted from y.
        const float down = (first - 1) * kLineHeight;

        auto numbers = text(numbersText(first, last), kFont, 20, TextHAlignment::LEFT, {0, 1});
        numbers->setLineHeight(kLineHeight);
        numbers->setPosition(8, 3208 - down);
        numbers_.push_back(strip->addChild(std::move(numbers)));

        auto stars = text(starsText(first, last), kFont, 15, TextHAlignment::LEFT, {0, 1});
        stars->setTextColor(kYellow);
        stars->setLineHeight(kLineHeight);
        stars->setPosition(64, 3204 - down);
        stars_.push_back(strip->addChild(std::move(stars)));

        auto names = text(namesText(first, last), kFont, 40, TextHAlignment::LEFT, {0, 1});
        names->setScale(0.5f);
        // Doubled because the label is drawn at half scale: kLineHeight * 2 * 0.5 matches the rows
        // of the other two columns.
        names->setLineHeight(kLineHeight * 2);
        names->setPosition(240, 3208 - down);
        names_.push_back(strip->addChild(std::move(names)));
    }

    // Mission 1 is at the upper end of the strip, so the list opens there.
    list_->jumpToTop();
}
