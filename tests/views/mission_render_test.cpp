// The title's overlays drawn by the real SDL renderer offscreen: the mission list with a
// popup over it, a lever popup, the history screen, the login view and the prize trade.
// Pictures go to PALMORA_BINARY_DIR/test-output/views/ for a look.
#include <gtest/gtest.h>

#include "audio/FakeAudioPlayer.h"
#include "data/HistoryData.h"
#include "data/MissionData.h"
#include "engine/base/Director.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "picture_fixture.h"
#include "views/HistoryView.h"
#include "views/LoginView.h"
#include "views/MissionPop.h"
#include "views/MissionView.h"
#include "views/TradeShop.h"

using namespace engine;

namespace {

using Rgb = testsupport::Rgba;

class OverlayRenderTest : public viewtest::OverlayPictureStage {
protected:
    void SetUp() override {
        OverlayPictureStage::SetUp();
        if (HasFatalFailure()) return;
        auto scene = Scene::create();
        scene_ = scene.get();
        // A lit stand-in for the title, so the dimming shows.
        host_ = scene->addChild(LayerColor::create(Color4B{70, 150, 200, 255}));
        driver.runWithScene(std::move(scene));
        driver.step(0);
    }

    FakeAudioPlayer player;
    Scene* scene_ = nullptr;
    Node* host_ = nullptr;
};

TEST_F(OverlayRenderTest, MissionListWithPopupsOverIt) {
    for (int n : {1, 2, 3, 11, 30}) MissionData::getIns()->setClearNum(n);
    while (MissionData::getIns()->getStock()) MissionData::getIns()->eraseStock();
    Mission::open(host_);
    driver.advance(1.0f);
    capture("mission_list.png");

    scene_->addChild(MissionPop::createMission(30, MissionData::getIns()->getMissionList(30), nullptr),
                     MissionPopPresenter::kZPop);
    driver.advance(0.6f);
    capture("mission_pop.png");
    // A white bar across the middle, beyond the character's reach on the left.
    const Rgb bar = at(40, 512);
    EXPECT_GT(bar.r, 200);
    EXPECT_GT(bar.g, 200);
    EXPECT_GT(bar.b, 200);
    driver.advance(4.0f);

    // The catalogue's longest title, as the character is about to fade: two lines in the band.
    const ValueMap longest{{"TITLE", Value("右リール第一停止で「1確」ボイスを聞く")}, {"STAR", Value(3)}};
    scene_->addChild(MissionPop::createMission(42, longest, nullptr), MissionPopPresenter::kZPop);
    driver.advance(1.7f);
    capture("mission_pop_long.png");
    driver.advance(2.5f);

    scene_->addChild(MissionPop::createLever(3, nullptr), MissionPopPresenter::kZPop);
    driver.advance(0.6f);
    capture("mission_lever_pop.png");
    const Rgb red = at(40, 512);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 60);
    EXPECT_LT(red.b, 60);
}

TEST_F(OverlayRenderTest, HistoryScreen) {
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
    History::open(host_);
    driver.advance(1.0f);
    capture("history.png");
}

TEST_F(OverlayRenderTest, LoginViewAndPrizeTrade) {
    LoginView* login = LoginView::checkLogin(host_, nullptr);
    ASSERT_NE(login, nullptr);
    driver.advance(1.4f);
    capture("login_opening.png");
    driver.advance(1.4f);
    capture("login.png");
    // The bar is white above its emblem, at its faded opacity over the dim; the emblem
    // (inside the middle 576, which the narrowest screen shows) and the plate behind the
    // headings are drawn.
    const Rgb bar = at(148, 565);
    EXPECT_GT(bar.r, 150);
    const Rgb emblem = at(126, 490);
    EXPECT_GT(emblem.b, emblem.r + 40);
    const Rgb plate = at(384 - 200, 614);  // beside the headings' text, on the dark plate
    EXPECT_LT(plate.r + plate.g + plate.b, 120);
    login->CloseSelf();
    driver.advance(0.5f);

    TradeShop::open(host_, nullptr);
    driver.advance(2.0f);
    capture("trade_shop.png");
}

}  // namespace
