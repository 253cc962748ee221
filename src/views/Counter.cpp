#include "views/Counter.h"

#include <cmath>
#include <cstdio>

#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "machine/Mode.h"

using namespace engine;

namespace {

constexpr const char* kDigitFontTtf = "fonts/Virgo-Regular.ttf";
constexpr const char* kDigitFontOtf = "fonts/Virgo-Regular.otf";
constexpr const char* kKanjiFont = "OmePlus-mid_min.ttf";

constexpr float W = Counter::kWidth;
constexpr float H = Counter::kHeight;

constexpr Color3B kWhite{255, 255, 255};
constexpr Color3B kCyan{0, 234, 239};
constexpr Color3B kPink{255, 0, 164};
constexpr Color3B kYellow{255, 224, 0};
constexpr Color3B kGreen{0, 255, 0};

// One row per label: text, font, size, scale, alignment, anchor, position in the
// background's 566 x 148 space, colour, opacity (the hidden figures' opacity follows GodEye).
struct LabelSpec {
    Counter::LabelId id;
    const char* name;
    const char* text;
    const char* font;
    float size;
    float scale;
    TextHAlignment align;
    Vec2 anchor;
    Vec2 position;
    Color3B color;
    uint8_t opacity;
    bool hidden;  // shown only with the god-eye display
};

const LabelSpec kLabels[] = {
    {Counter::GAME, "GAME", "0", kDigitFontTtf, 58, 1, TextHAlignment::CENTER, {0.5f, 0.5f}, {W / 2 - 2, H * 0.495f}, kWhite, 255, false},
    {Counter::CLOCK, "CLOCK", "88:88", kDigitFontTtf, 20, 1, TextHAlignment::CENTER, {0.5f, 0.5f}, {W / 2 - 2, H * 0.24f}, kCyan, 255, false},
    {Counter::TOTAL_GAMES, "TOTAL", "88888G", kDigitFontOtf, 22, 1, TextHAlignment::LEFT, {0, 1}, {56, H + 2}, kWhite, 200, false},
    {Counter::AVE_TOTAL, "AVE", "8/8888.00", kDigitFontOtf, 22, 1, TextHAlignment::RIGHT, {1, 1}, {W - 40, H + 2}, kWhite, 200, false},
    {Counter::BIG_COUNT, "BIG_NUM", "88", kDigitFontOtf, 52, 1, TextHAlignment::LEFT, {0, 0.5f}, {W / 2 - 272, H / 2 + 28}, kPink, 229, false},
    {Counter::REG_COUNT, "REG_NUM", "88", kDigitFontOtf, 52, 1, TextHAlignment::RIGHT, {1, 0.5f}, {W / 2 + 269, H / 2 + 28}, kYellow, 229, false},
    {Counter::BIG_CAPTION, "BIG_CAPTION", "BIG", kDigitFontOtf, 21, 1, TextHAlignment::LEFT, {0, 0.5f}, {W / 2 - 184, H / 2 + 34}, kPink, 229, false},
    {Counter::REG_CAPTION, "REG_CAPTION", "REG", kDigitFontOtf, 21, 1, TextHAlignment::RIGHT, {1, 0.5f}, {W / 2 + 184, H / 2 + 34}, kYellow, 229, false},
    {Counter::BIG_AVE, "BIG_AVE", "1/888.0", kDigitFontOtf, 20, 1, TextHAlignment::LEFT, {0, 0.5f}, {W / 2 - 184, H / 2 + 16}, kPink, 229, false},
    {Counter::REG_AVE, "REG_AVE", "1/888.0", kDigitFontOtf, 20, 1, TextHAlignment::RIGHT, {1, 0.5f}, {W / 2 + 184, H / 2 + 16}, kYellow, 229, false},
    {Counter::AUTOTURBO, "AUTOTURBO", "---", kDigitFontOtf, 19, 1, TextHAlignment::RIGHT, {1, 0.5f}, {W / 2 - 96, H / 2 - 14.5f}, kGreen, 255, false},
    {Counter::MEDAL, "MEDAL", "---", kDigitFontOtf, 19, 1, TextHAlignment::RIGHT, {1, 0.5f}, {W - 16, H / 2 - 14.5f}, kWhite, 255, false},
    {Counter::TENZYO, "TENZYO", "88888", kDigitFontOtf, 20, 1, TextHAlignment::RIGHT, {1, 0.5f}, {W / 2 - 96, H / 2 - 40}, kWhite, 255, true},
    {Counter::SETTEI_MODE, "SETTEI_MODE", "設定- / ---", kKanjiFont, 28, 0.5f, TextHAlignment::RIGHT, {1, 0.5f}, {W - 16, H / 2 - 40}, kWhite, 255, true},
};

template <class... A>
std::string format(const char* fmt, A... args) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

}  // namespace

std::unique_ptr<Counter> Counter::create() {
    auto counter = std::make_unique<Counter>();
    if (!counter->init()) return nullptr;
    return counter;
}

Counter::Counter() = default;

bool Counter::init() {
    if (!Layer::init()) return false;
    setContentSize({kWidth, kHeight});
    setCascadeOpacityEnabled(true);
    // The scene places it by its top edge.
    setIgnoreAnchorPointForPosition(false);
    size_ = getContentSize();
    createBase();
    return true;
}

void Counter::createBase() {
    // Transparent, draws nothing; it gives the counter its extent.
    auto base = Node::create();
    base->setContentSize(size_);
    base->setName("BASE");
    addChild(std::move(base));
}

void Counter::createPanel() {
    if (background_) return;  // built once
    auto bg = Sprite::createWithSpriteFrameName("Counter_Bg.png");
    // Only the counter's own 566 x 148 of a larger picture is shown.
    const Rect r = bg->getTextureRect();
    if (bg->getTexture() && !bg->isTextureRectRotated() && (r.size.width > kWidth || r.size.height > kHeight))
        bg->setTextureRect(Rect(r.origin.x, r.origin.y, kWidth, kHeight));
    bg->setPosition(size_.width / 2, size_.height / 2);
    bg->setCascadeOpacityEnabled(true);
    background_ = addChild(std::move(bg), kBackgroundZ, "COUNTER");

    for (const LabelSpec& spec : kLabels) {
        auto label = Label::createWithTTF(spec.text, spec.font, spec.size, Size::ZERO, spec.align);
        label->setAnchorPoint(spec.anchor);
        label->setPosition(spec.position);
        label->setScale(spec.scale);
        label->setColor(spec.color);
        label->setOpacity(spec.hidden ? (GodEye ? 255 : 0) : spec.opacity);
        label->setName(spec.name);
        labels_[spec.id] = background_->addChild(std::move(label));
    }
    // Big figures stand close to the texts above or below them: each label's box is padded
    // on the far side, so their glyphs keep a gap while the labels stay where they stand.
    padBox(labels_[GAME], kGameRaise);
    padBox(labels_[CLOCK], -kClockDrop);
    // The bonus counts, under the games of the visit and the combined rate on the top edge.
    padBox(labels_[BIG_COUNT], -kCountDrop);
    padBox(labels_[REG_COUNT], -kCountDrop);
}

void Counter::padBox(Label* label, float raise) {
    if (!label || raise == 0) return;
    // A line box of known height (the glyphs stay centred in it), so the padded box needs
    // no text rendered while the counter is built.
    const float line = std::ceil(label->getFontSize() * 1.3f);
    label->setLineHeight(line);
    label->setDimensions(0, line + 2 * std::abs(raise));
    label->setVerticalAlignment(raise > 0 ? TextVAlignment::TOP : TextVAlignment::BOTTOM);
}

void Counter::setText(LabelId id, const std::string& text) {
    if (labels_[id]) labels_[id]->setString(text);
}

void Counter::setGame(int v) {
    Game = v;
    setText(GAME, format("%d", v));
}

void Counter::setTOTAL(int v) {
    TOTAL = v;
    setText(TOTAL_GAMES, format("%dG", v));
    setText(CLOCK, clockText(v));
}

void Counter::setTenzyo(int v) {
    Tenzyo = v;
    setText(TENZYO, format("%d", v));
}

void Counter::setSettei(int v) { Settei = v; }

void Counter::setMode(int v) {
    Mode = v;
    setText(SETTEI_MODE, setteiModeText(Settei, v));
}

void Counter::setAutoturbo(int v) {
    Autoturbo = v;
    setText(AUTOTURBO, format("%d", v));
}

void Counter::setMedal(int v) {
    Medal = v;
    setText(MEDAL, format("%d", v));
}

void Counter::setBIG_Num(int v) {
    BIG_Num = v;
    setText(BIG_COUNT, format("%d", v));
}

void Counter::setREG_Num(int v) {
    REG_Num = v;
    setText(REG_COUNT, format("%d", v));
}

void Counter::setGodEye(bool v) { GodEye = v; }

void Counter::updateAVE() { showRates(TOTAL, BIG_Num, REG_Num); }

void Counter::showRates(int total, int big, int reg) {
    setText(BIG_AVE, rateText(total, big));
    setText(REG_AVE, rateText(total, reg));
    // Summed in 64 bits: two counts near the int limit must not wrap.
    setText(AVE_TOTAL, combinedRateText(total, static_cast<long long>(big) + reg));
    rates_ = {total, big, reg};
}

void Counter::show(const machine::CounterFigures& f) {
    // A label that never had a value still shows its placeholder: the first time, all.
    const bool all = !shown_;
    shown_ = true;
    if (all || f.tenzyo != Tenzyo) setTenzyo(f.tenzyo);
    if (all || f.settei != Settei || f.mode != Mode) {
        setSettei(f.settei);
        setMode(f.mode);
    }
    if (all || f.autoturbo != Autoturbo) setAutoturbo(f.autoturbo);
    if (all || f.game != Game) setGame(f.game);
    if (all || f.medal != Medal) setMedal(f.medal);
    if (all || f.big != BIG_Num) setBIG_Num(f.big);
    if (all || f.reg != REG_Num) setREG_Num(f.reg);
    if (all || f.total != TOTAL) setTOTAL(f.total);
    const Rates rates{f.rateTotal, f.rateBig, f.rateReg};
    if (all || rates != rates_) showRates(rates.total, rates.big, rates.reg);
}

void Counter::updateCounterChange(bool on) {
    const uint8_t o = on ? 255 : 0;
    if (labels_[TENZYO]) labels_[TENZYO]->setOpacity(o);
    if (labels_[SETTEI_MODE]) labels_[SETTEI_MODE]->setOpacity(o);
}

std::string Counter::clockText(int total) {
    // The hall opens at 10:00 and each game takes 4.5 s; the product is single precision.
    const float product = static_cast<float>(total) * 4.5f;
    const int seconds = static_cast<int>(std::floor(product) + 36000.0f);
    return format("%02d:%02d", seconds / 3600, (seconds / 60) % 60);
}

std::string Counter::rateText(int total, int count) {
    if (count != 0) return format("%d/%.1f", 1, static_cast<double>(static_cast<float>(total) / static_cast<float>(count)));
    return format("%d/%.1f", 0, static_cast<double>(static_cast<float>(total)));
}

std::string Counter::combinedRateText(int total, long long count) {
    if (count != 0) return format("%d/%.2f", 1, static_cast<double>(static_cast<float>(total) / static_cast<float>(count)));
    return format("%d/%.2f", 0, static_cast<double>(static_cast<float>(total)));
}

std::string Counter::setteiModeText(int settei, int mode) {
    return format("設定%d / %s", settei, std::string(machine::modeName(mode)).c_str());
}
