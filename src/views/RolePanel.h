#pragma once
// The role table of the results panel: hit counts and rates of the visit's seven shown
// roles. A snapshot of the play data taken at creation; rebuilt, never refreshed.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/node/Layer.h"

namespace engine {
class Label;
}

class RolePanel : public engine::Layer {
public:
    static constexpr float kWidth = 560;
    static constexpr float kHeight = 120;
    static constexpr int kColumns = 7;
    static constexpr float kColumnWidth = 80;

    static std::unique_ptr<RolePanel> create();  // constructed and init()ed
    RolePanel();
    bool init() override;

    // Reads the play data and builds the table.
    void createContents();

    std::vector<int> getRoleTime() const { return RoleTime; }
    void setRoleTime(const std::vector<int>& v) { RoleTime = v; }
    int getBunbo() const { return Bunbo; }
    void setBunbo(int v) { Bunbo = v; }

    // "%d/%.2f" for columns 0..3 and "%d/%.0f" for 4..6; 0/0.00 or 0/0 for a count of 0.
    static std::string rateText(int column, int bunbo, int count);

    // Row labels of a column (null before createContents).
    engine::Label* getHeading(int column) const;
    engine::Label* getRate(int column) const;
    engine::Label* getCount(int column) const;
    engine::Label* getFooter() const { return footer_; }

private:
    std::vector<int> RoleTime;
    int Bunbo = 0;
    std::array<engine::Label*, kColumns> headings_{};
    std::array<engine::Label*, kColumns> rates_{};
    std::array<engine::Label*, kColumns> counts_{};
    engine::Label* footer_ = nullptr;
};
