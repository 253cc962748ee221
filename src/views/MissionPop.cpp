/*
 * Builds and runs the short banner for a cleared mission or an unlocked lever. A factory stores
 * the number, text and delegate first; createPop() then lays out the parts and starts separate
 * actions on them. Only the text's action ends in closeSelf(), which tells the delegate and
 * removes the popup, so the text sets the lifetime. Num chooses between the two looks, with 0
 * meaning lever. The presenter puts a finished popup on the current scene, or clears the
 * announcer's active flag when there is no scene.
 */
#include "views/MissionPop.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/node/Label.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"

using namespace engine;

namespace {
constexpr const char* kNumberFont = "Virgo-Regular.ttf";
constexpr const char* kFont = "OmePlus-mid_min.ttf";
// Grow, hold and out add up to 0.2 + 1.5 + 0.2 = 1.9 s, so the bar is gone about two seconds
// before the text.
constexpr float kBarGrow = 0.2f;
constexpr float kBarGrowRate = 0.8f;
constexpr float kBarHold = 1.5f;
constexpr float kBarOut = 0.2f;
constexpr float kBarTurn = 120;
constexpr float kNumberDrift = 3.0f;
// Drift and hold together decide when the popup closes: 2.5 + 1.5 = 4 s. kLifetime in the class
// states the same sum separately, so change them together.
constexpr float kTextDrift = 2.5f;
constexpr float kTextHold = 1.5f;
constexpr float kDrift = 80;
constexpr float kCharaFadeIn = 0.5f;
constexpr float kCharaDrift = 1.5f;
constexpr float kCharaDriftBy = 16;
constexpr float kCharaFadeOut = 0.3f;
constexpr float kSquash = 0.3f;
}  // namespace

std::unique_ptr<MissionPop> MissionPop::create() {
    auto p = std::make_unique<MissionPop>();
    if (!p->init()) return nullptr;
    return p;
}

// The number has to be set before createPop(), which draws the lever look for Num 0; a `num` of 0
// would give a red bar with the mission's title.
std::unique_ptr<MissionPop> MissionPop::createMission(int num, const ValueMap& entry, MissionPopDelegate* d) {
    auto p = create();
    if (!p) return nullptr;
    p->setNum(num);
    p->setDic(entry);
    p->setDelegate(d);
    p->createPop();
    return p;
}

std::unique_ptr<MissionPop> MissionPop::createLever(int kind, MissionPopDelegate* d) {
    auto p = create();
    if (!p) return nullptr;
    p->setLeverNum(kind);
    p->setDelegate(d);
    p->createPop();
    return p;
}

std::string MissionPop::leverText(int kind) {
    switch (kind) {
        case 2: return "オートレバー３解放！";
        case 3: return "オートレバー５解放！";
        case 4: return "オートレバー10解放！";
        case 5: return "オートレバー100解放！";
        default: return {};
    }
}

bool MissionPop::init() {
    if (!Layer::init()) return false;
    size_ = Director::getInstance()->getVisibleSize();
    setContentSize(size_);
    return true;
}

// An unknown kind such as 1 still makes this a lever popup but keeps the text set before, which is
// empty on a fresh popup.
void MissionPop::setLeverNum(int kind) {
    LeverNum = kind;
    Num = 0;
    if (std::string t = leverText(kind); !t.empty()) Text = std::move(t);
}

// A missing key does not fail: the title becomes empty and the stars 0.
void MissionPop::setDic(const ValueMap& entry) {
    const auto title = entry.find("TITLE");
    Text = title == entry.end() ? std::string() : title->second.asString();
    const auto star = entry.find("STAR");
    Star = star == entry.end() ? 0 : star->second.asInt();
}

void MissionPop::createPop() {
    if (built_) return;
    built_ = true;
    const bool lever = isLever();
    const float cx = size_.width / 2, cy = size_.height / 2;

    auto band = Node::create();
    band->setContentSize({kBandWidth, kBarHeight});
    band->setAnchorPoint({0.5f, 0.5f});
    band->setPosition(cx, cy);
    // The bar takes on the band's opacity, so it draws at 229 of 255 although its own colour is
    // opaque.
    band->setCascadeOpacityEnabled(true);
    band->setOpacity(kBandOpacity);
    Node* bandNode = addChild(std::move(band));

    const Color3B barColour = lever ? Color3B{255, 0, 0} : Color3B{255, 255, 255};
    auto bar = LayerColor::create(Color4B{barColour.r, barColour.g, barColour.b, 255}, kBarWidth, kBarHeight);
    // A layer sits by its lower-left corner and scales about its centre.
    bar->setPosition(kBandWidth / 2 - kBarWidth / 2, 0);
    // The bar's left edge lies at 384 - 584 = -200, which centres its 1168 on the 768 of the band;
    // from width 0 it opens to both sides.
    bar->setScaleX(0);
    bar_ = bandNode->addChild(std::move(bar));

    auto chara = Sprite::create(kChara);
    chara->setPosition(cx + kCharaShiftX, cy);
    chara->setScale(kCharaScale);
    chara->setOpacity(0);
    chara_ = addChild(std::move(chara));

    // Added before the number so that it lies behind it. Its right edge is 8 beyond the number's
    // (-112 against -120), and both move the same distance in the same time, which keeps that
    // margin.
    auto plate = Sprite::create(kNumberPlate);
    plate->setAnchorPoint({1, 0});
    plate->setPosition(cx + kPlateRight, cy + kPlateBottom);
    // A lever popup still builds plate and number, only invisible, so the movements below can use
    // both pointers unconditionally.
    if (lever) plate->setOpacity(0);
    plate_ = addChild(std::move(plate));

    // Room for any int: 3 characters of prefix, up to 11 for the number and the terminator make
    // 15. 7 gives "No.007".
    char no[16];
    std::snprintf(no, sizeof no, "No.%03d", Num);
    auto number = Label::createWithTTF(no, kNumberFont, 72, Size::ZERO, TextHAlignment::RIGHT);
    number->setTextColor(Color4B{255, 255, 255, 255});
    number->setScale(0.5f);
    number->setAnchorPoint({1, 0});
    number->setPosition(cx + kNumberShiftX, cy + kNumberShiftY);
    if (lever) number->setOpacity(0);
    number_ = addChild(std::move(number));

    auto text = Label::createWithTTF(Text, kFont, 48, Size::ZERO, TextHAlignment::CENTER);
    text->setScale(0.5f);
    text->setPosition(cx + kTextShiftX, cy);
    // Comes after setScale(), because fitText() measures with the label's current scale and may
    // reduce it.
    fitText(text.get());
    if (lever) {
        text->setTextColor(Color4B{255, 255, 255, 255});
    } else {
        text->setTextColor(Color4B{0, 0, 0, 255});
        text->setOpacity(kMissionTextOpacity);
    }
    text_ = addChild(std::move(text));

    bar_->runAction(Sequence::create(
        EaseOut::create(ScaleTo::create(kBarGrow, 1.0f), kBarGrowRate), DelayTime::create(kBarHold),
        Spawn::create(RotateBy::create(kBarOut, kBarTurn), FadeOut::create(kBarOut), ScaleTo::create(kBarOut, 2.0f))));
    number_->runAction(MoveBy::create(kNumberDrift, {-kDrift, 0}));
    plate_->runAction(MoveBy::create(kNumberDrift, {-kDrift, 0}));
    text_->runAction(Sequence::create(MoveBy::create(kTextDrift, {kDrift, 0}), DelayTime::create(kTextHold),
                                      CallFunc::create([this] { closeSelf(); })));
    chara_->runAction(Sequence::create(
        Spawn::create(FadeIn::create(kCharaFadeIn), MoveBy::create(kCharaDrift, {kCharaDriftBy, 0})),
        FadeOut::create(kCharaFadeOut)));
    // The squash has no end, so it runs beside the movement and not as a step of it. Both figures
    // lie around kCharaScale (0.5) and must change with it.
    chara_->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(kSquash, 0.49f, 0.51f),
                                                             ScaleTo::create(kSquash, 0.51f, 0.49f))));
}

std::string MissionPop::splitInTwo(const std::string& text) {
    // By how wide each character is drawn: ASCII and half-width kana about half of a
    // full-width one. One measure of the whole is all the renderer is asked for.
    std::vector<std::pair<size_t, float>> chars;  // start, weight
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Byte length from the UTF-8 lead byte. A stray continuation byte counts as one, so the
        // loop always advances.
        const size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        const bool halfKana = n == 3 && c == 0xEF && i + 1 < text.size() &&
                              (static_cast<unsigned char>(text[i + 1]) == 0xBD ||
                               static_cast<unsigned char>(text[i + 1]) == 0xBE);
        chars.push_back({i, c < 0x80 || halfKana ? 0.55f : 1.0f});
        i += n;
    }
    if (chars.size() < 2) return text;
    auto charAt = [&](size_t k) {
        const size_t end = k + 1 < chars.size() ? chars[k + 1].first : text.size();
        return text.substr(chars[k].first, end - chars[k].first);
    };
    // Japanese line breaking: no line starts with a prolonged sound mark, a small kana or a
    // closing mark, and none ends with an opening bracket.
    static const std::string kNoStart = "ーァィゥェォャュョッぁぃぅぇぉゃゅょっ」』）、。！？!?)";
    static const std::string kNoEnd = "「『（(";
    // Checks the characters on both sides of the break, so k must be at least 1.
    auto breakable = [&](size_t k) {
        return kNoStart.find(charAt(k)) == std::string::npos && kNoEnd.find(charAt(k - 1)) == std::string::npos;
    };
    float total = 0;
    for (const auto& ch : chars) total += ch.second;
    size_t best = 0;
    float left = 0, bestLonger = total;
    for (size_t k = 1; k < chars.size(); ++k) {
        left += chars[k - 1].second;
        const float longer = std::max(left, total - left);
        // Strictly shorter, so of two equally good breaks the earlier one stays.
        if (breakable(k) && longer < bestLonger) {
            bestLonger = longer;
            best = k;
        }
    }
    // No break was allowed: split at the middle character regardless of the rules. With two or
    // more characters this is at least 1, so neither line is empty.
    if (best == 0) best = chars.size() / 2;
    const size_t at = chars[best].first;
    return text.substr(0, at) + "\n" + text.substr(at);
}

void MissionPop::fitText(Label* text) {
    const float scale = text->getScale();
    auto onScreen = [text, scale] { return text->getContentSize().width * scale; };
    // A text that brings its own line break keeps its lines and its scale.
    if (onScreen() <= kTextMaxWidth || Text.find('\n') != std::string::npos) return;
    text->setString(splitInTwo(Text));
    text->setLineHeight(kTextLineHeight);
    const float w = onScreen();
    // Shrinks by the excess: a line still 400 wide at scale 0.5 ends at 0.5 * 300 / 400 = 0.375.
    if (w > kTextMaxWidth) text->setScale(scale * kTextMaxWidth / w);
}

void MissionPop::closeSelf() {
    if (closed_) return;
    closed_ = true;
    // Forgotten before the call, so a delegate that calls back into this popup finds it already
    // closed.
    MissionPopDelegate* d = delegate_;
    delegate_ = nullptr;
    // Told first: the next popup may already go up while this one leaves.
    if (d) d->closeMissionPop();
    // Stays last: the parent owns the popup, so removal may destroy it.
    removeFromParent();
}

// Unlike the lever version this plays a sound, even when there is no scene to show the popup on.
void MissionPopPresenter::showMissionPop(int num, const ValueMap& entry, MissionPopDelegate* delegate) {
    playEffect("SE_SUCCESS");
    Scene* scene = Director::getInstance()->getCurrentContentScene();
    if (!scene) {
        // Nothing shows, so nothing will report back: the next item may go.
        MissionAnnouncer::getIns()->setActiveMission(false);
        return;
    }
    scene->addChild(MissionPop::createMission(num, entry, delegate), kZPop);
}

void MissionPopPresenter::showLeverPop(int kind, MissionPopDelegate* delegate) {
    Scene* scene = Director::getInstance()->getCurrentContentScene();
    if (!scene) {
        MissionAnnouncer::getIns()->setActiveMission(false);
        return;
    }
    scene->addChild(MissionPop::createLever(kind, delegate), kZPop);
}
