/*
 * Lays out the player's lifetime figures as three labels side by side in a panel. open() plays the
 * sound, builds the screen and hands it to the title, while buildContents() adds a heading and the
 * three columns to the panel it is given. Only its row ties a name to its value, so the columns
 * must keep the same eleven lines and the same line height.
 */
#include "views/HistoryView.h"

#include <cstdio>

#include "audio/AudioManager.h"
#include "data/HistoryData.h"
#include "engine/node/Label.h"

using namespace engine;

namespace {
constexpr const char* kTitleFont = "Virgo-Regular.ttf";
constexpr const char* kFont = "OmePlus-mid_min.ttf";
constexpr float kLineHeight = 40;
// The seventh line is the sub-line of the chain record: no name, no leader.
constexpr const char* kNames =
    "総入店回数\n総ゲーム数\n総ＢＩＧ数\n総ＲＥＧ数\n１Ｇ連回数\n最大連荘数\n \n最大差枚数\n最低差枚数\n総合計収支\nログイン数";
constexpr const char* kLeader = "……………＞";
// Each %d takes the next argument of the snprintf() in valuesText(), so a row added or moved here
// needs the same change there, in kNames and in the leader loop.
constexpr const char* kValues =
    "%d回\n%dＧ\n%d回\n%d回\n%d回\n%d連\n（32G以内連　…　%d回\n%d枚\n%d枚\n%d円\n%d日";

std::unique_ptr<Label> column(const std::string& s, float size, TextHAlignment h, Vec2 anchor) {
    auto l = Label::createWithTTF(s, kFont, size, Size::ZERO, h, TextVAlignment::TOP);
    l->setTextColor(Color4B{255, 255, 255, 255});
    l->setLineHeight(kLineHeight);
    l->setAnchorPoint(anchor);
    return l;
}
}  // namespace

std::unique_ptr<History> History::create() {
    auto h = std::make_unique<History>();
    if (!h->init()) return nullptr;
    return h;
}

History* History::open(Node* title) {
    if (!title) return nullptr;
    playEffect(kOpenSound);
    auto screen = create();
    if (!screen) return nullptr;
    return title->addChild(std::move(screen), kZOnTitle);
}

std::string History::valuesText() {
    const HistoryData* h = HistoryData::getIns();
    // Eleven ints take at most 11 characters each, 121 in all, so they fit together with the fixed
    // text; anything longer would be cut at 511 bytes.
    char s[512];
    std::snprintf(s, sizeof s, kValues, h->getAllKadou(), h->getAllGame(), h->getAllBig(), h->getAllReg(),
                  h->getOneRenchan(), h->getMaxRenchan(), h->getRenchanWithin32(), h->getMaxSamai(),
                  h->getMinSamai(), h->getTotalShushi(), h->getAllLoginDays());
    return s;
}

void History::buildContents(Node* panel) {
    auto heading = Label::createWithTTF("DATA", kTitleFont, 48, Size::ZERO, TextHAlignment::CENTER);
    heading->setTextColor(Color4B{255, 255, 255, 255});
    heading->setPosition(kPanelWidth / 2, 888);
    panel->addChild(std::move(heading));

    auto names = column(kNames, 24, TextHAlignment::LEFT, {0, 1});
    names->setPosition(33, 832);
    names_ = panel->addChild(std::move(names));

    std::string leaders;
    for (int line = 1; line <= 11; ++line) {
        if (line > 1) leaders += '\n';
        leaders += line == 7 ? " " : kLeader;
    }
    auto leader = column(leaders, 24, TextHAlignment::CENTER, {0.5f, 1});
    leader->setPosition(249, 832);
    leaders_ = panel->addChild(std::move(leader));

    // Anchored at its top right corner, so longer numbers grow to the left and the line ends stay
    // flush at x = 537.
    auto values = column(valuesText(), 22, TextHAlignment::RIGHT, {1, 1});
    values->setPosition(537, 830);
    values_ = panel->addChild(std::move(values));
}
