#include "views/EstimatePanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/RootData.h"
#include "engine/node/Label.h"

using namespace engine;
using machine::SettingEstimator;
using machine::SettingEvidence;

namespace {

constexpr const char* kFont = "OmePlus-mid_min.ttf";

// The panel's colours: its pages' purple, its borders' blue for the low settings, the
// counter's BIG pink for the high ones.
const Color4B kBack{32, 0, 32, 200};
const Color4B kLowTop{90, 200, 255, 255}, kLowFoot{0, 110, 210, 255};
const Color4B kHighTop{255, 110, 200, 255}, kHighFoot{200, 0, 130, 255};
const Color3B kBlue{0, 150, 255};
const Color3B kSoft{200, 200, 220};

// Six columns over the left part of the panel.
constexpr float kColumnsLeft = 14;
// Six columns of 52 from x 14 end at 326, which leaves a gap of 14 before the right-hand texts at
// 340.
constexpr float kColumnWidth = 52;
constexpr float kRightLeft = 340, kRightEdge = 552;

std::unique_ptr<Label> label(const std::string& s, float size, Vec2 anchor, Vec2 at, TextHAlignment align) {
    auto l = Label::createWithTTF(s, kFont, size, Size::ZERO, align);
    // The size passed in is twice the size seen: 26 shows as 13.
    l->setScale(0.5f);
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    l->setTextColor(Color4B{255, 255, 255, 255});
    return l;
}

// The middle of column i, counted from 0: column 0 gives 14 + 52 * 0.5 = 40, column 5 gives 300.
float columnCentre(int i) { return kColumnsLeft + kColumnWidth * (static_cast<float>(i) + 0.5f); }

}  // namespace

std::unique_ptr<EstimatePanel> EstimatePanel::create() {
    auto panel = std::make_unique<EstimatePanel>();
    if (!panel->init()) return nullptr;
    return panel;
}

bool EstimatePanel::init() {
    if (!Layer::init()) return false;
    setContentSize({kWidth, kHeight});
    setCascadeOpacityEnabled(true);
    auto bg = LayerColor::create(kBack, kWidth, kHeight);
    bg->setName("BG");
    addChild(std::move(bg));

    auto title = label("設定推測", 32, {0, 1}, {10, kHeight - 4}, TextHAlignment::LEFT);
    title->setColor(kBlue);
    title_ = addChild(std::move(title));

    for (int i = 0; i < 6; ++i) {
        const bool high = i >= 3;
        auto bar = LayerGradient::create(high ? kHighTop : kLowTop, high ? kHighFoot : kLowFoot);
        bar->setContentSize({kBarWidth, 0});
        bar->setPosition(columnCentre(i) - kBarWidth / 2, kBarBase);
        bars_[i] = addChild(std::move(bar));
        auto number = label(std::to_string(i + 1), 26, {0.5f, 0.5f}, {columnCentre(i), kBarBase / 2 + 1},
                            TextHAlignment::CENTER);
        number->setColor(kSoft);
        addChild(std::move(number));
        percents_[i] = addChild(label("", 26, {0.5f, 0}, {columnCentre(i), kBarBase + 2}, TextHAlignment::CENTER));
    }
    // The base line the bars stand on.
    auto base = LayerColor::create(Color4B{255, 255, 255, 80}, kColumnWidth * 6, 1);
    base->setPosition(kColumnsLeft, kBarBase - 1);
    addChild(std::move(base));

    auto caption = [this](const char* s, float y) {
        addChild(label(s, 28, {0, 0.5f}, {kRightLeft, y}, TextHAlignment::LEFT));
    };
    caption("高設定期待度", 94);
    // The payout the estimate expects of the machine, told apart from the day's own 機械割.
    caption("期待機械割(推測)", 70);
    high_ = addChild(label("", 38, {1, 0.5f}, {kRightEdge, 94}, TextHAlignment::RIGHT));
    payout_ = addChild(label("", 38, {1, 0.5f}, {kRightEdge, 70}, TextHAlignment::RIGHT));
    auto figures = label("", 22, {0, 0.5f}, {kRightLeft, 28}, TextHAlignment::LEFT);
    figures->setLineHeight(32);
    figures->setColor(kSoft);
    figures_ = addChild(std::move(figures));

    show(SettingEvidence::ofPlayData(), RootData::getIns()->getModeAry());
    return true;
}

// Whole percents: the estimate is not known to a tenth of a point. A chance that is not
// quite 0 or 100 never reads as certain.
std::string EstimatePanel::percentText(double p) {
    const double v = std::isfinite(p) ? std::clamp(p, 0.0, 1.0) * 100 : 0.0;
    const long whole = std::lround(v);
    if (whole == 0 && v > 0) return "<1%";
    if (whole == 100 && v < 100) return ">99%";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld%%", whole);
    return buf;
}

std::string EstimatePanel::rateText(int64_t games, int64_t hits) {
    if (hits <= 0 || games <= 0) return "-";
    char buf[48];
    std::snprintf(buf, sizeof buf, "1/%.0f", static_cast<double>(games) / static_cast<double>(hits));
    return buf;
}

void EstimatePanel::show(const SettingEvidence& e, const SettingEstimator::Enabled& enabled) {
    estimate_ = SettingEstimator::estimate(e, enabled);
    // A damaged play data: no figure at all rather than a confident one.
    const bool shown = estimate_.possible;
    for (int i = 0; i < 6; ++i) {
        const float h = shown ? static_cast<float>(estimate_.probability[i]) * kBarMax : 0;
        bars_[i]->setContentSize({kBarWidth, h});
        percents_[i]->setString(shown ? percentText(estimate_.probability[i]) : "-");
        percents_[i]->setPositionY(kBarBase + h + 2);
    }
    if (!shown) {
        high_->setString("-");
        payout_->setString("-");
        figures_->setString(kCannotEstimate);
        return;
    }
    // The high share is a sum that can round to exactly 1 while settings 1-3 still have a
    // chance; it must read as short of certain as they do.
    const double low = estimate_.probability[0] + estimate_.probability[1] + estimate_.probability[2];
    high_->setString(percentText(low > 0 ? std::min(estimate_.highSetting, std::nextafter(1.0, 0.0))
                                         : estimate_.highSetting));
    char buf[256];
    std::snprintf(buf, sizeof buf, "%ld%%", std::lround(estimate_.payoutRate * 100));
    payout_->setString(buf);
    // Bells count over every game, bonuses over the normal games, as the estimate reads them.
    std::snprintf(buf, sizeof buf, "ベル %s (総%lldG)\nBIG %s  REG %s (通常%lldG)", rateText(e.games, e.bells).c_str(),
                  static_cast<long long>(e.games), rateText(e.normalGames, e.big).c_str(),
                  rateText(e.normalGames, e.reg).c_str(), static_cast<long long>(e.normalGames));
    figures_->setString(buf);
}
