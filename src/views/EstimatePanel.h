#pragma once
// The setting estimate of the results panel (設定推測): six bars with the probability of
// each setting, the chance of a high setting, the expected payout rate, and the figures
// they rest on. A snapshot of the play data taken at creation, like the role table; the
// panel is rebuilt each time the results panel opens, so it follows the visit. It never
// reads the setting itself, so the god-eye display leaves it as it is.
#include <array>
#include <memory>
#include <string>

#include "engine/node/Layer.h"
#include "machine/SettingEstimator.h"

namespace engine {
class Label;
}

class EstimatePanel : public engine::Layer {
public:
    static constexpr float kWidth = 560;
    static constexpr float kHeight = 112;
    static constexpr float kBarWidth = 28;
    static constexpr float kBarBase = 20;
    static constexpr float kBarMax = 60;  // the height of a bar at 100 %

    static std::unique_ptr<EstimatePanel> create();  // constructed and init()ed
    bool init() override;

    // The estimate for the evidence and the enabled settings, and its texts.
    void show(const machine::SettingEvidence& evidence, const machine::SettingEstimator::Enabled& enabled);

    static std::string percentText(double p);  // "12%"; "<1%", ">99%" short of certain
    static std::string rateText(int64_t games, int64_t hits);  // "1/150", "-" without a hit
    // What the band says when the play data holds figures no visit can produce.
    static constexpr const char* kCannotEstimate = "データに矛盾があり\n推測できません";

    const machine::SettingEstimate& getEstimate() const { return estimate_; }
    engine::LayerGradient* getBar(int setting) const { return bars_[setting - 1]; }
    engine::Label* getPercent(int setting) const { return percents_[setting - 1]; }
    engine::Label* getTitle() const { return title_; }
    engine::Label* getHighText() const { return high_; }
    engine::Label* getPayoutText() const { return payout_; }
    engine::Label* getFiguresText() const { return figures_; }

private:
    machine::SettingEstimate estimate_;
    std::array<engine::LayerGradient*, 6> bars_{};
    std::array<engine::Label*, 6> percents_{};
    engine::Label* title_ = nullptr;
    engine::Label* high_ = nullptr;
    engine::Label* payout_ = nullptr;
    engine::Label* figures_ = nullptr;
};
