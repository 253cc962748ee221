// The history screen (lifetime figures in the modal panel) and the prize trade view.
#include <gtest/gtest.h>

#include "data/HistoryData.h"
#include "data/RootData.h"
#include "engine/node/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "mission_fixture.h"
#include "views/HistoryView.h"
#include "views/TradeShop.h"

using namespace engine;

namespace {

using overlaytest::splitLines;

// Counts the notifications instead of keeping a flag, so a test can tell a single close from one
// that is reported twice.
struct ShopOwner : TradeShopDelegate {
    int closed = 0;
    void didCloseTradeShop() override { ++closed; }
};

using TradeHistoryTest = overlaytest::OverlayTest;

// Each setter gets a different number, so two figures swapped between lines would fail the
// comparison.
TEST_F(TradeHistoryTest, HistoryShowsEveryLifetimeFigureInItsLine) {
    HistoryData* h = HistoryData::getIns();
    h->setAllKadou(12);
    h->setAllGame(34567);
    h->setAllBig(89);
    h->setAllReg(45);
    h->setOneRenchan(3);
    h->setMaxRenchan(11);
    h->setRenchanWithin32(27);
    h->setMaxSamai(4321);
    h->setMinSamai(-700);
    h->setTotalShushi(-14000);
    h->setAllLoginDays(6);
    h->setLoginDay(123456);  // not shown

    auto screen = History::create();
    ASSERT_NE(screen, nullptr);
    const auto values = splitLines(screen->getValues()->getString());
    // Comparing the whole vector also catches a missing, extra or moved line. The seventh value
    // carries its own caption, which is why the names and leaders hold a blank there.
    EXPECT_EQ(values, (std::vector<std::string>{"12回", "34567Ｇ", "89回", "45回", "3回", "11連",
                                                "（32G以内連　…　27回", "4321枚", "-700枚", "-14000円", "6日"}));
    const auto names = splitLines(screen->getNames()->getString());
    const auto leaders = splitLines(screen->getLeaders()->getString());
    // These must be ASSERTs: the loop below indexes up to 10 and would read past the end of a
    // shorter list.
    ASSERT_EQ(names.size(), 11u);
    ASSERT_EQ(leaders.size(), 11u);
    EXPECT_EQ(names[0], "総入店回数");
    EXPECT_EQ(names[10], "ログイン数");
    for (int i = 0; i < 11; ++i) {
        // The seventh line belongs to the chain record above it.
        EXPECT_EQ(names[i] == " ", i == 6) << i;
        // The filler is a single space and not an empty string, and all three columns have eleven
        // lines, so row i means the same record in each.
        EXPECT_EQ(leaders[i], i == 6 ? " " : "……………＞") << i;
    }
    EXPECT_EQ(screen->getValues()->getHorizontalAlignment(), TextHAlignment::RIGHT);
    EXPECT_EQ(screen->getValues()->getAnchorPoint(), (Vec2{1, 1}));
    EXPECT_EQ(screen->getNames()->getAnchorPoint(), (Vec2{0, 1}));
}

TEST_F(TradeHistoryTest, HistoryOnAFreshInstallReadsZeroAndOpensWithItsSound) {
    History* screen = History::open(host_);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getLocalZOrder(), History::kZOnTitle);
    // Equality with a one-element list also rules out any second sound on opening.
    EXPECT_EQ(sounds(), std::vector<std::string>{"SE_PAPER_OPEN"});
    EXPECT_EQ(screen->getValues()->getString(),
              "0回\n0Ｇ\n0回\n0回\n0回\n0連\n（32G以内連　…　0回\n0枚\n0枚\n0円\n0日");
    // The figures are read once, when the screen is built.
    HistoryData::getIns()->setAllKadou(5);
    // A full second of frames gives a screen that polled its data time to pick up the 5. The first
    // line must still read 0.
    driver->advance(1.0f);
    EXPECT_EQ(splitLines(screen->getValues()->getString())[0], "0回");
    press(screen->getCloseButton());
    driver->advance(0.35f);
    EXPECT_FALSE(onStage(screen));
    EXPECT_EQ(countOf("SE_PAPER_CLOSE"), 1);
}

TEST_F(TradeHistoryTest, TradeShopOpensWithItsVoiceAndSlidesIn) {
    // The extra button lies under the shop so that the tap at the end can show whether touches
    // leak through.
    addButtonBelow();
    ShopOwner owner;
    TradeShop* shop = TradeShop::open(host_, &owner);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), TradeShop::kZOnTitle);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"SE_BTN_NORMAL_002", "CV_TIK_PLAY"}));
    const float cx = visible().width / 2, cy = visible().height / 2;
    EXPECT_FLOAT_EQ(shop->getPanel()->getPositionY(), 0);
    EXPECT_EQ(shop->getCloseButton()->getOpacity(), 0);
    // The button starts transparent 240 below the centre and ends 364 below it, so it travels 124
    // while fading in.
    EXPECT_FLOAT_EQ(shop->getCloseButton()->getPositionY(), cy - 240);

    driver->advance(0.4f);
    EXPECT_EQ(shop->getDim()->getOpacity(), TradeShop::kDimOpacity);
    driver->advance(1.5f);  // 1.9 s: panel in, button faded in and moved
    EXPECT_NEAR(shop->getPanel()->getPositionY(), cy, 0.5f);
    EXPECT_EQ(shop->getPanel()->getOpacity(), 255);
    EXPECT_EQ(shop->getCloseButton()->getOpacity(), 255);
    EXPECT_NEAR(shop->getCloseButton()->getPositionX(), cx, 0.01f);
    EXPECT_NEAR(shop->getCloseButton()->getPositionY(), cy - 364, 0.5f);

    // The centre is on the panel, away from the close button, so this tap must neither reach the
    // button underneath nor close the shop.
    driver->tap({cx, cy});
    EXPECT_EQ(belowPresses, 0);
    EXPECT_EQ(owner.closed, 0);
}

TEST_F(TradeHistoryTest, TradeShopClosingTellsAtOnceSpendsNothingAndGoes) {
    // A starting stock other than zero makes any deduction during opening or closing visible.
    RootData::getIns()->setKeihin(37);
    ShopOwner owner;
    TradeShop* shop = TradeShop::open(host_, &owner);
    // Waits past the 1.9 s at which the opening has settled, so the press meets a button that is
    // in place.
    driver->advance(2.0f);
    press(shop->getCloseButton());
    // No time has been advanced since the press, so the owner is told when closing starts, not
    // when the animation ends.
    EXPECT_EQ(owner.closed, 1);
    EXPECT_TRUE(shop->isClosing());
    EXPECT_FALSE(shop->getCloseButton()->isEnabled());
    // A second close while the first is still running must be ignored, so the count stays at 1.
    shop->CloseSelf();
    EXPECT_EQ(owner.closed, 1);
    EXPECT_EQ(RootData::getIns()->getKeihin(), 37);

    driver->advance(1.05f);
    // Gone only once the panel is down and faded out.
    EXPECT_TRUE(onStage(shop));
    EXPECT_LT(shop->getPanel()->getPositionY(), visible().height / 4);
    EXPECT_LT(shop->getDim()->getOpacity(), 20);
    // This brings the total to 1.15 s after the press, so removal falls between 1.05 s and 1.15 s.
    driver->advance(0.1f);
    EXPECT_FALSE(onStage(shop));
    // One more frame with no elapsed time runs before the check that the shop's background has
    // left the frame cache.
    driver->step(0);
    EXPECT_EQ(SpriteFrameCache::getInstance()->findFrame(TradeShop::kBackground), nullptr);
    EXPECT_EQ(RootData::getIns()->getKeihin(), 37);
}

}  // namespace
