// The data counter: text formats (clock, rates, setting line), the labels' layout, the
// god-eye figures; and the role table of the results panel.
#include "views/Counter.h"

#include <gtest/gtest.h>

#include <climits>

#include "ViewFixture.h"
#include "data/PlayingData.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "views/RolePanel.h"

using namespace engine;

namespace {

// The clock starts at 10:00 and gains an hour per 800 games, so one game is 0.075 minutes. Part
// minutes are dropped: 13 games make 0.975 and still read 10:00, while 14 make 1.05 and read
// 10:01. Hours run on past midnight to 25:00, and a negative total counts back from ten.
TEST(CounterText, Clock) {
    const std::pair<int, const char*> cases[] = {
        {0, "10:00"},     {1, "10:00"},     {13, "10:00"},   {14, "10:01"},   {800, "11:00"},
        {1000, "11:15"},  {10399, "22:59"}, {10400, "23:00"}, {12000, "25:00"}, {-800, "09:00"},
    };
    for (auto [total, want] : cases) EXPECT_EQ(Counter::clockText(total), want) << total;
}

// A single rate has one decimal and the combined rate two. A count of zero can't be divided by, so
// the text becomes 0 over the total itself, as in 0/1234.0, and the leading 1 appears only when
// something was counted.
TEST(CounterText, Rates) {
    struct Case {
        int total, big, reg;
        const char *bigRate, *regRate, *both;
    };
    const Case cases[] = {
        {1000, 3, 2, "1/333.3", "1/500.0", "1/200.00"},
        {1234, 0, 0, "0/1234.0", "0/1234.0", "0/1234.00"},
        {0, 0, 0, "0/0.0", "0/0.0", "0/0.00"},
        {1000, 0, 3, "0/1000.0", "1/333.3", "1/333.33"},
        {7, 3, 0, "1/2.3", "0/7.0", "1/2.33"},
    };
    // The combined rate takes the sum of both counts, not the two rates: 1000 games with 3 and 2
    // give 1000 / 5, shown as 1/200.00.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(Counter::rateText(c.total, c.big), c.bigRate);
        EXPECT_EQ(Counter::rateText(c.total, c.reg), c.regRate);
        EXPECT_EQ(Counter::combinedRateText(c.total, c.big + c.reg), c.both);
    }
    // Counts this large only come from a damaged save; the sum must not wrap.
    EXPECT_EQ(Counter::combinedRateText(0, static_cast<long long>(INT_MAX) + INT_MAX), "1/0.00");
}

// Modes 0 to 7 each have a name, and the cases cover all eight. A mode just outside that range, 8
// or -1, keeps the setting and the slash and leaves the name empty.
TEST(CounterText, SettingLine) {
    const std::tuple<int, int, const char*> cases[] = {
        {3, 1, "設定3 / 通常Ａ"}, {4, 5, "設定4 / 天国"},   {6, 7, "設定6 / 蝶わくわく"}, {1, 0, "設定1 / チャンス"},
        {2, 3, "設定2 / 引き戻し"}, {5, 4, "設定5 / 保障"}, {1, 6, "設定1 / わくわく"}, {2, 2, "設定2 / 通常Ｂ"},
        {3, 8, "設定3 / "},       {3, -1, "設定3 / "},
    };
    for (auto [settei, mode, want] : cases) EXPECT_EQ(Counter::setteiModeText(settei, mode), want);
}

class CounterTest : public viewtest::ViewTest {
protected:
    // Returns a plain pointer because the scene owns the counter once it is added; it stays valid
    // for as long as the scene keeps the node. The check on creation is an EXPECT, since a gtest
    // ASSERT can't be used in a function that returns a value.
    Counter* make(bool godEye) {
        auto c = Counter::create();
        EXPECT_NE(c, nullptr);
        // Set before createPanel, so the two hidden figures are built with the right opacity from
        // the start: 255 with the god eye on, 0 with it off.
        c->setGodEye(godEye);
        c->createPanel();
        c->setAnchorPoint({0.5f, 1});
        c->setPosition(visible().width / 2, visible().height - 112);
        Counter* raw = scene_->addChild(std::move(c), 2048, "COUNTER");
        driver.step(0);
        return raw;
    }
    // The game scene's order of calls when it builds the counter.
    void fill(Counter* c, int tenzyo, int settei, int mode, int turbo, int game, int medal, int big, int reg,
              int total) {
        c->setTenzyo(tenzyo);
        // Setting comes before mode because only setMode rewrites the line that shows both. The
        // other way round, the line would keep the earlier setting.
        c->setSettei(settei);
        c->setMode(mode);
        c->setAutoturbo(turbo);
        c->setGame(game);
        c->setMedal(medal);
        c->setBIG_Num(big);
        c->setREG_Num(reg);
        c->setTOTAL(total);
        c->setBIG_Num(big);
        c->setREG_Num(reg);
        // Must come last: the setters change counts and total but not the rate labels, which are
        // worked out here from the values held at that moment.
        c->updateAVE();
    }
    // Needs a counter whose panel has been created; before that getLabel returns null and this
    // would dereference it.
    static std::string text(Counter* c, Counter::LabelId id) { return c->getLabel(id)->getString(); }
};

// Checks the panel as createPanel leaves it, before any setter has run, so the texts are
// placeholders such as 88:88 and ---. Label positions are in the background's own space, 566 x 148
// with the origin at the bottom left.
TEST_F(CounterTest, LayoutOfEveryLabel) {
    Counter* c = make(false);
    EXPECT_EQ(c->getContentSize(), Size(566, 148));
    EXPECT_TRUE(c->isCascadeOpacityEnabled());
    Sprite* bg = c->getBackground();
    EXPECT_EQ(bg->getName(), "COUNTER");
    EXPECT_EQ(bg->getLocalZOrder(), 2048);
    EXPECT_EQ(bg->getContentSize(), Size(566, 148));
    EXPECT_EQ(bg->getPosition(), Vec2(283, 74));
    // The counter hangs from its top edge.
    EXPECT_NEAR(c->getBoundingBox().getMaxY(), visible().height - 112, 0.01f);

    const float w = 566, h = 148;
    const char* virgoTtf = "fonts/Virgo-Regular.ttf";
    const char* virgoOtf = "fonts/Virgo-Regular.otf";
    struct Row {
        Counter::LabelId id;
        const char* text;
        const char* font;
        float size, scale;
        Vec2 anchor, pos;
        Color3B color;
        int opacity;
    };
    // The last two rows have opacity 0 because this counter is made with the god eye off.
    // Positions are compared exactly, so the sums are written in float, for example h * 0.495f.
    const Row rows[] = {
        {Counter::GAME, "0", virgoTtf, 58, 1, {0.5f, 0.5f}, {w / 2 - 2, h * 0.495f}, {255, 255, 255}, 255},
        {Counter::CLOCK, "88:88", virgoTtf, 20, 1, {0.5f, 0.5f}, {w / 2 - 2, h * 0.24f}, {0, 234, 239}, 255},
        {Counter::TOTAL_GAMES, "88888G", virgoOtf, 22, 1, {0, 1}, {56, h + 2}, {255, 255, 255}, 200},
        {Counter::AVE_TOTAL, "8/8888.00", virgoOtf, 22, 1, {1, 1}, {w - 40, h + 2}, {255, 255, 255}, 200},
        {Counter::BIG_COUNT, "88", virgoOtf, 52, 1, {0, 0.5f}, {w / 2 - 272, h / 2 + 28}, {255, 0, 164}, 229},
        {Counter::REG_COUNT, "88", virgoOtf, 52, 1, {1, 0.5f}, {w / 2 + 269, h / 2 + 28}, {255, 224, 0}, 229},
        {Counter::BIG_CAPTION, "BIG", virgoOtf, 21, 1, {0, 0.5f}, {w / 2 - 184, h / 2 + 34}, {255, 0, 164}, 229},
        {Counter::REG_CAPTION, "REG", virgoOtf, 21, 1, {1, 0.5f}, {w / 2 + 184, h / 2 + 34}, {255, 224, 0}, 229},
        {Counter::BIG_AVE, "1/888.0", virgoOtf, 20, 1, {0, 0.5f}, {w / 2 - 184, h / 2 + 16}, {255, 0, 164}, 229},
        {Counter::REG_AVE, "1/888.0", virgoOtf, 20, 1, {1, 0.5f}, {w / 2 + 184, h / 2 + 16}, {255, 224, 0}, 229},
        {Counter::AUTOTURBO, "---", virgoOtf, 19, 1, {1, 0.5f}, {w / 2 - 96, h / 2 - 14.5f}, {0, 255, 0}, 255},
        {Counter::MEDAL, "---", virgoOtf, 19, 1, {1, 0.5f}, {w - 16, h / 2 - 14.5f}, {255, 255, 255}, 255},
        {Counter::TENZYO, "88888", virgoOtf, 20, 1, {1, 0.5f}, {w / 2 - 96, h / 2 - 40}, {255, 255, 255}, 0},
        {Counter::SETTEI_MODE, "設定- / ---", "OmePlus-mid_min.ttf", 28, 0.5f, {1, 0.5f}, {w - 16, h / 2 - 40},
         {255, 255, 255}, 0},
    };
    for (const Row& r : rows) {
        Label* l = c->getLabel(r.id);
        ASSERT_NE(l, nullptr);
        // The trace reads the label's name, so it has to follow the null check, which ends the
        // test if a label is absent.
        SCOPED_TRACE(l->getName());
        EXPECT_EQ(l->getParent(), bg);
        EXPECT_EQ(l->getString(), r.text);
        EXPECT_EQ(l->getFontFile(), r.font);
        EXPECT_EQ(l->getFontSize(), r.size);
        EXPECT_EQ(l->getScale(), r.scale);
        EXPECT_EQ(l->getAnchorPoint(), r.anchor);
        EXPECT_EQ(l->getPosition(), r.pos);
        EXPECT_EQ(l->getColor(), r.color);
        EXPECT_EQ(l->getOpacity(), r.opacity);
    }
    // Alignment agrees with the anchors: the left count is anchored at its left edge and the right
    // one at its right edge, so a longer number grows towards the middle.
    EXPECT_EQ(c->getLabel(Counter::BIG_COUNT)->getHorizontalAlignment(), TextHAlignment::LEFT);
    EXPECT_EQ(c->getLabel(Counter::REG_COUNT)->getHorizontalAlignment(), TextHAlignment::RIGHT);
    EXPECT_EQ(c->getLabel(Counter::GAME)->getHorizontalAlignment(), TextHAlignment::CENTER);
}

// A fresh visit at setting 3, ceiling 1200 and 25 auto-turbo games, as the counter shows it.
const std::pair<Counter::LabelId, const char*> kFreshVisit[] = {
    {Counter::GAME, "0"},         {Counter::CLOCK, "10:00"},      {Counter::TOTAL_GAMES, "0G"},
    {Counter::AVE_TOTAL, "0/0.00"}, {Counter::BIG_COUNT, "0"},    {Counter::REG_COUNT, "0"},
    {Counter::BIG_AVE, "0/0.0"},  {Counter::REG_AVE, "0/0.0"},    {Counter::AUTOTURBO, "25"},
    {Counter::MEDAL, "0"},        {Counter::TENZYO, "1200"},      {Counter::SETTEI_MODE, "設定3 / 通常Ａ"},
};

TEST_F(CounterTest, FreshVisitWithGodEye) {
    Counter* c = make(true);
    // In order: ceiling 1200, setting 3, mode 1, 25 auto-turbo games, then zeros for game, medals,
    // both counts and the total.
    fill(c, 1200, 3, 1, 25, 0, 0, 0, 0, 0);
    for (auto [id, s] : kFreshVisit) EXPECT_EQ(text(c, id), s) << id;
    EXPECT_EQ(c->getLabel(Counter::TENZYO)->getOpacity(), 255);
    EXPECT_EQ(c->getLabel(Counter::SETTEI_MODE)->getOpacity(), 255);
}

TEST_F(CounterTest, FiguresOfAVisitUnderWay) {
    Counter* c = make(false);
    // Ceiling 777, setting 6, mode 5, no auto-turbo, game 123, medals -450, counts 3 and 2, total
    // 1000. The total gives 75 minutes on the clock and rates of 1000 / 3, 1000 / 2 and 1000 / 5.
    fill(c, 777, 6, 5, 0, 123, -450, 3, 2, 1000);
    EXPECT_EQ(text(c, Counter::GAME), "123");
    EXPECT_EQ(text(c, Counter::MEDAL), "-450");
    EXPECT_EQ(text(c, Counter::TOTAL_GAMES), "1000G");
    EXPECT_EQ(text(c, Counter::CLOCK), "11:15");
    EXPECT_EQ(text(c, Counter::BIG_AVE), "1/333.3");
    EXPECT_EQ(text(c, Counter::REG_AVE), "1/500.0");
    EXPECT_EQ(text(c, Counter::AVE_TOTAL), "1/200.00");
    EXPECT_EQ(text(c, Counter::TENZYO), "777");
    EXPECT_EQ(text(c, Counter::SETTEI_MODE), "設定6 / 天国");
    // With the god eye off the ceiling's text is still written; only the opacity hides it.
    EXPECT_EQ(c->getLabel(Counter::TENZYO)->getOpacity(), 0);

    // Counts alone leave the rates as they were until updateAVE.
    c->setBIG_Num(4);
    c->setTOTAL(1001);
    EXPECT_EQ(text(c, Counter::BIG_COUNT), "4");
    EXPECT_EQ(text(c, Counter::BIG_AVE), "1/333.3");
    // 1001 / 4 is exactly 250.25 and is expected as 250.2, so a formatter that rounds such ties
    // upwards would fail here.
    c->updateAVE();
    EXPECT_EQ(text(c, Counter::BIG_AVE), "1/250.2");
}

TEST_F(CounterTest, SettingChangesShowOnTheNextMode) {
    Counter* c = make(true);
    // The placeholder stays after this call, although the setting is already held: the next
    // setMode shows it as 2.
    c->setSettei(2);
    EXPECT_EQ(text(c, Counter::SETTEI_MODE), "設定- / ---");
    c->setMode(0);
    EXPECT_EQ(text(c, Counter::SETTEI_MODE), "設定2 / チャンス");
    c->setSettei(5);
    EXPECT_EQ(text(c, Counter::SETTEI_MODE), "設定2 / チャンス");
    // Picks up the 5 set earlier, and as mode 8 has no name the line ends after the slash.
    c->setMode(8);
    EXPECT_EQ(text(c, Counter::SETTEI_MODE), "設定5 / ");
}

TEST_F(CounterTest, GodEyeSwitchShowsAndHidesBothFiguresOnly) {
    Counter* c = make(false);
    c->setTenzyo(321);
    c->setSettei(4);
    c->setMode(5);
    // Works by opacity alone, so the texts set while the figures were hidden appear at once and
    // are still there after hiding again.
    c->updateCounterChange(true);
    for (auto id : {Counter::TENZYO, Counter::SETTEI_MODE}) EXPECT_EQ(c->getLabel(id)->getOpacity(), 255);
    c->updateCounterChange(false);
    for (auto id : {Counter::TENZYO, Counter::SETTEI_MODE}) EXPECT_EQ(c->getLabel(id)->getOpacity(), 0);
    EXPECT_EQ(text(c, Counter::TENZYO), "321");
    EXPECT_EQ(text(c, Counter::SETTEI_MODE), "設定4 / 天国");
    EXPECT_EQ(c->getLabel(Counter::MEDAL)->getOpacity(), 255);
    EXPECT_FALSE(c->getGodEye());  // the switch is the scene's to keep
}

// The scene hands the counter the cycle's snapshot after every step.
TEST_F(CounterTest, ASnapshotOfTheFigures) {
    Counter* c = make(true);
    // A fresh visit's zeros replace every placeholder, though the counter already holds 0s.
    machine::CounterFigures f{.tenzyo = 1200, .settei = 3, .mode = 1, .autoturbo = 25};
    // Show has to write every label even where the new value equals the one held. Skipping
    // unchanged values would leave placeholders on screen for a visit that starts at zero.
    c->show(f);
    for (auto [id, s] : kFreshVisit) EXPECT_EQ(text(c, id), s) << id;

    // During a bonus the rates stay on the figures they were last worked out from.
    f = {.game = 123, .total = 1000, .tenzyo = 777, .settei = 3, .mode = 5, .autoturbo = 9, .medal = -450,
         .big = 4, .reg = 2, .rateTotal = 999, .rateBig = 3, .rateReg = 2};
    // The live figures are 1000 games with 4 and 2, but the rates use the separate rate fields:
    // 999 / 3 is 333.0 and 999 / 5 is 199.80.
    c->show(f);
    EXPECT_EQ(text(c, Counter::GAME), "123");
    EXPECT_EQ(text(c, Counter::TOTAL_GAMES), "1000G");
    EXPECT_EQ(text(c, Counter::BIG_COUNT), "4");
    EXPECT_EQ(text(c, Counter::BIG_AVE), "1/333.0");
    EXPECT_EQ(text(c, Counter::AVE_TOTAL), "1/199.80");
    EXPECT_EQ(text(c, Counter::SETTEI_MODE), "設定3 / 天国");
    EXPECT_EQ(text(c, Counter::MEDAL), "-450");
    // Brings the rate fields up to the live figures in the snapshot only, so it must be shown
    // again. The rates then become 1000 / 4 = 250.0 and 1000 / 6 = 166.67.
    f.ratesNow();
    c->show(f);
    EXPECT_EQ(text(c, Counter::BIG_AVE), "1/250.0");
    EXPECT_EQ(text(c, Counter::AVE_TOTAL), "1/166.67");

    // A value set directly meanwhile is put back to the snapshot's.
    c->setMedal(5);
    // The snapshot is the same as the last one shown, yet it must still be applied in full;
    // comparing it with the previous snapshot would leave the 5 in place.
    c->show(f);
    EXPECT_EQ(text(c, Counter::MEDAL), "-450");
}

// No labels exist until createPanel runs, so each setter and update called here has to cope with
// their absence while still storing its value.
TEST_F(CounterTest, SettersBeforeThePanelOnlyKeepTheValues) {
    auto c = Counter::create();
    c->setTOTAL(50);
    c->setBIG_Num(1);
    c->setMode(2);
    c->updateAVE();
    c->updateCounterChange(true);
    EXPECT_EQ(c->getTOTAL(), 50);
    EXPECT_EQ(c->getLabel(Counter::CLOCK), nullptr);
}

// The column picks the format: the cases for 0, 1 and 3 have two decimals, those for 4 to 6 none.
// A count of zero gives 0/0.00 or 0/0 whatever the total, unlike the counter, which puts the total
// after the slash.
TEST(RolePanelText, Rates) {
    const std::tuple<int, int, int, const char*> cases[] = {
        {0, 2000, 270, "1/7.41"}, {3, 2000, 0, "0/0.00"}, {4, 2000, 4, "1/500"},
        {6, 2000, 0, "0/0"},      {5, 1000, 3, "1/333"},  {1, 10, 3, "1/3.33"},
    };
    for (auto [col, bunbo, count, want] : cases) EXPECT_EQ(RolePanel::rateText(col, bunbo, count), want) << col;
}

class RolePanelTest : public viewtest::ViewTest {};

TEST_F(RolePanelTest, SnapshotOfThePlayData) {
    // The play data is a shared instance that the panel copies from, so all figures have to be set
    // before the panel is created.
    PlayingData* d = PlayingData::getIns();
    d->setTotal_Num(2000);
    d->setBell(270);
    d->setRep(300);
    d->setSui(20);
    d->setCheN(40);
    d->setCheK(4);
    d->setCheC(3);
    d->setRea(0);
    // This figure has no column. The odd value 999 would stand out if it slipped into the list of
    // seven.
    d->setNil(999);
    auto p = RolePanel::create();
    ASSERT_NE(p, nullptr);
    RolePanel* panel = scene_->addChild(std::move(p));
    driver.step(0);

    EXPECT_EQ(panel->getContentSize(), Size(560, 120));
    EXPECT_EQ(panel->getRoleTime(), (std::vector<int>{270, 300, 20, 40, 4, 3, 0}));
    EXPECT_EQ(panel->getBunbo(), 2000);
    const char* headings[] = {"共ベル", "リプ", "スイカ", "角チェ", "確チェ", "中チェ", "確定役"};
    // Each is 2000 over its count. 2000 / 3 is 666.67 and shows as 667, so the columns without
    // decimals round rather than cut.
    const char* rates[] = {"1/7.41", "1/6.67", "1/100.00", "1/50.00", "1/500", "1/667", "0/0"};
    const char* counts[] = {"270", "300", "20", "40", "4", "3", "0"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Seven columns, each 80 wide, fill the 560 of the panel; x is a column's centre, from 40
        // for the first to 520 for the last.
        const float x = 40 + 80 * i;
        EXPECT_EQ(panel->getHeading(i)->getString(), headings[i]);
        EXPECT_EQ(panel->getHeading(i)->getPosition(), Vec2(x, 104));
        EXPECT_EQ(panel->getHeading(i)->getFontSize(), 18);
        EXPECT_EQ(panel->getRate(i)->getString(), rates[i]);
        EXPECT_EQ(panel->getRate(i)->getPosition(), Vec2(x, 76));
        EXPECT_EQ(panel->getRate(i)->getScale(), 0.5f);
        EXPECT_EQ(panel->getCount(i)->getString(), counts[i]);
        EXPECT_EQ(panel->getCount(i)->getPosition(), Vec2(x, 52));
        EXPECT_EQ(panel->getCount(i)->getOpacity(), 178);
        EXPECT_EQ(panel->getCount(i)->getFontFile(), "OmePlus-mid_min.ttf");
    }
    EXPECT_EQ(panel->getFooter()->getString(), "▲ 通常時＆ボーナス中を含めて算出 ▲");
    EXPECT_EQ(panel->getFooter()->getPosition(), Vec2(280, 24));

    // A snapshot: later play changes nothing shown.
    d->setBell(271);
    // Building the contents again uses the figures the panel kept, not the shared data, so the
    // count stays at 270 although the data now holds 271.
    panel->createContents();
    EXPECT_EQ(panel->getCount(0)->getString(), "270");
}

}  // namespace
