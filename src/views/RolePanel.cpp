/*
 * Builds a table of seven columns, each with a heading, a rate and a count, above one footer line.
 * init() calls createContents(), which copies the figures out of PlayingData and turns them into
 * labels, so create() hands back a finished table. Setting RoleTime or Bunbo afterwards changes
 * the stored numbers but not the labels.
 */
#include "views/RolePanel.h"

#include <cstdio>

#include "data/PlayingData.h"
#include "engine/node/Label.h"

using namespace engine;

namespace {

constexpr const char* kFont = "OmePlus-mid_min.ttf";

// Columns: heading, rate format (the rarer roles are shown without decimals).
struct Column {
    const char* heading;
    const char* format;
};
// The order must match the list that fills RoleTime in createContents(), since both are read with
// the same column index.
constexpr Column kColumnSpec[RolePanel::kColumns] = {
    {"共ベル", "%d/%.2f"}, {"リプ", "%d/%.2f"}, {"スイカ", "%d/%.2f"}, {"角チェ", "%d/%.2f"},
    {"確チェ", "%d/%.0f"}, {"中チェ", "%d/%.0f"}, {"確定役", "%d/%.0f"},
};

constexpr float kHeadingY = 104;
constexpr float kRateY = 76;
constexpr float kCountY = 52;
constexpr uint8_t kCountOpacity = 178;

std::unique_ptr<Label> cell(const std::string& text, float size, float scale, Vec2 pos) {
    auto label = Label::createWithTTF(text, kFont, size, Size::ZERO, TextHAlignment::CENTER);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(pos);
    label->setScale(scale);
    label->setColor({255, 255, 255});
    return label;
}

}  // namespace

std::unique_ptr<RolePanel> RolePanel::create() {
    auto panel = std::make_unique<RolePanel>();
    if (!panel->init()) return nullptr;
    return panel;
}

RolePanel::RolePanel() = default;

bool RolePanel::init() {
    if (!Layer::init()) return false;
    setContentSize({kWidth, kHeight});
    auto bg = LayerColor::create(Color4B{255, 0, 0, 0}, kWidth, kHeight);
    bg->setName("BG");
    addChild(std::move(bg));
    createContents();
    return true;
}

// Writes the rate as one hit in so many games: 1000 games and 137 hits in column 0 give "1/7.30",
// 3 hits in column 5 give "1/333". A column out of range uses the format of column 0.
std::string RolePanel::rateText(int column, int bunbo, int count) {
    const char* fmt = kColumnSpec[column >= 0 && column < kColumns ? column : 0].format;
    char buf[48];
    // A count of 0 has no quotient, so it is written as 0/0 in the column's format. The casts to
    // float keep the division from dropping its fraction.
    if (count != 0)
        std::snprintf(buf, sizeof buf, fmt, 1, static_cast<double>(static_cast<float>(bunbo) / static_cast<float>(count)));
    else
        std::snprintf(buf, sizeof buf, fmt, 0, 0.0);
    return buf;
}

void RolePanel::createContents() {
    if (headings_[0]) return;  // a snapshot: built once
    PlayingData* data = PlayingData::getIns();
    RoleTime = {data->getBell(), data->getRep(), data->getSui(), data->getCheN(),
                data->getCheK(), data->getCheC(), data->getRea()};
    Bunbo = data->getTotal_Num();

    for (int i = 0; i < kColumns; ++i) {
        // Centre of the column: 40 for the first, 520 for the last, filling the 560 of kWidth.
        const float x = kColumnWidth / 2 + kColumnWidth * i;
        const int count = RoleTime[i];
        headings_[i] = addChild(cell(kColumnSpec[i].heading, 18, 1, {x, kHeadingY}));
        rates_[i] = addChild(cell(rateText(i, Bunbo, count), 30, 0.5f, {x, kRateY}));
        auto countLabel = cell(std::to_string(count), 30, 0.5f, {x, kCountY});
        countLabel->setOpacity(kCountOpacity);
        counts_[i] = addChild(std::move(countLabel));
    }
    footer_ = addChild(cell("▲ 通常時＆ボーナス中を含めて算出 ▲", 32, 0.5f, {kWidth / 2, 24}));
}

Label* RolePanel::getHeading(int column) const { return column >= 0 && column < kColumns ? headings_[column] : nullptr; }
Label* RolePanel::getRate(int column) const { return column >= 0 && column < kColumns ? rates_[column] : nullptr; }
Label* RolePanel::getCount(int column) const { return column >= 0 && column < kColumns ? counts_[column] : nullptr; }
