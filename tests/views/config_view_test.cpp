// The settings panel: opening, the volume steps and their limits, the music following at
// once, vibration, the god-eye report, the lever speeds and their locks, and what is
// written to the stores (and when) on closing.
#include <gtest/gtest.h>

#include "config_fixture.h"
#include "data/RootData.h"
#include "data/Vol.h"
#include "engine/node/Sprite.h"
#include "engine/widget/MenuItem.h"
#include "views/ConfigView.h"

using namespace engine;

namespace {

// Opens the settings panel on a host layer, presses its controls and checks the stores, the
// delegate, the sounds and the drawn state. Volume steps go into the Vol store at the press, while
// vibration, god-eye and lever speed stay in the panel until it closes. The delegate hears of a
// god-eye change at the press and is asked to save on closing. Tests that need other settings
// write them to the stores before opening, since the panel takes its starting state from there.
struct RecordingDelegate : ConfigDelegate {
    void saveConfig() override { ++saves; }
    void updateChange(bool godEye) override { changes.push_back(godEye); }
    int saves = 0;
    std::vector<bool> changes;
};

class ConfigViewTest : public configtest::OverlayStage {
protected:
    // Returns once the opening slide is over, with 0.05 s to spare, so presses meet the controls
    // in place. The host layer owns the panel; the pointer is for looking.
    Config* open() {
        auto c = Config::create(&delegate);
        EXPECT_NE(c, nullptr);
        c->setPosition(0, 0);
        c->getPanel()->setScale(1.0f);
        Config* raw = host_->addChild(std::move(c), 1000);
        driver->advance(Config::kOpenTime + 0.05f);
        return raw;
    }
    // Bars of one volume row drawn at full opacity: the step shown.
    static int litBars(const VolPanel* panel, float x0) {
        int lit = 0;
        for (const Node* n : panel->getChildren()) {
            const float x = n->getPosition().x;
            // The type test skips sprites, and the span of ten bars at 14 px, 140 px from x0,
            // keeps the other row out. At step 3, three bars in the span are opaque and the result
            // is 3.
            if (dynamic_cast<const LayerColor*>(n) && x >= x0 && x < x0 + 14 * 10 && n->getOpacity() == 255) ++lit;
        }
        return lit;
    }
    // The choice is painted on the item's normal image, so the colour is read there and not from
    // the item.
    static Color3B baseColour(const MenuItemSprite* item) { return item->getNormalImage()->getColor(); }

    RecordingDelegate delegate;
};

TEST_F(ConfigViewTest, OpensOverADimmedScreenAndTakesEveryTouch) {
    Config* c = open();
    EXPECT_EQ(countOf("SE_BTN_NORMAL_POP"), 1);
    EXPECT_FLOAT_EQ(c->getPanel()->getPosition().x, visible().width / 2);
    EXPECT_NEAR(c->getPanel()->getPosition().y, 0, 0.5f);
    EXPECT_EQ(c->getPanel()->getOpacity(), 255);
    EXPECT_EQ(c->getDim()->getOpacity(), Config::kDimOpacity);

    driver->tap({20, 900});  // above the panel's controls
    driver->tap(worldOf(c->getPanel()) + Vec2{0, 600});
    // The host's button fills the screen below, so a touch let through would have been counted.
    EXPECT_EQ(belowPresses, 0);
}

TEST_F(ConfigViewTest, ReadsTheStoresItShows) {
    Vol::getIns()->setVolVive(false);
    // The two steps differ, so rows read from the wrong store value would show.
    Vol::getIns()->setVolSE(3);
    Vol::getIns()->setVolBGM(7);
    RootData::getIns()->setGodEye_Mode(true);
    RootData::getIns()->setLeverIte(0);
    Config* c = open();
    EXPECT_FALSE(c->getVive());
    // Toggle index 0 is off and 1 is on.
    EXPECT_EQ(c->getViveToggle()->getSelectedIndex(), 0u);
    EXPECT_TRUE(c->getGodEye());
    EXPECT_EQ(c->getEyeToggle()->getSelectedIndex(), 1u);
    EXPECT_EQ(c->getLeverIte(), 0);
    EXPECT_EQ(litBars(c->getVolPanel(), VolPanel::kSeBarX), 3);
    EXPECT_EQ(litBars(c->getVolPanel(), VolPanel::kBgmBarX), 7);
}

TEST_F(ConfigViewTest, VolumeButtonsStepWithinTheirLimits) {
    struct Case {
        Config::VolumeButton button;
        int se, bgm;            // steps before the press
        int wantSe, wantBgm;    // after it
    };
    // Steps run from 0 to 10. At a limit the press leaves the step as it is, and in each case the
    // other row keeps its value.
    const Case cases[] = {
        {Config::kSeMinus, 0, 5, 0, 5},   {Config::kSeMinus, 4, 5, 3, 5},  {Config::kSePlus, 10, 5, 10, 5},
        {Config::kSePlus, 4, 5, 5, 5},    {Config::kBgmPlus, 5, 10, 5, 10}, {Config::kBgmPlus, 5, 2, 5, 3},
        {Config::kBgmMinus, 5, 0, 5, 0},  {Config::kBgmMinus, 5, 1, 5, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "button " << k.button << " from " << k.se << "/" << k.bgm);
        Vol::getIns()->setVolSE(k.se);
        Vol::getIns()->setVolBGM(k.bgm);
        Config* c = open();
        // Drops the opening sound, so the click is the one sound left to compare.
        clearSounds();
        press(c->getVolumeButton(k.button));
        // The click sounds even at a limit, at the effect step it had before the press.
        ASSERT_EQ(sounds(), std::vector<std::string>{"SE_BTN_NORMAL_001"});
        EXPECT_FLOAT_EQ(lastVolume(), Vol::stepToVolume(k.se));
        EXPECT_EQ(Vol::getIns()->getVolSE(), k.wantSe);
        EXPECT_EQ(Vol::getIns()->getVolBGM(), k.wantBgm);
        EXPECT_EQ(litBars(c->getVolPanel(), VolPanel::kSeBarX), k.wantSe);
        EXPECT_EQ(litBars(c->getVolPanel(), VolPanel::kBgmBarX), k.wantBgm);
        // Removed without closing, so the values written on closing do not reach the stores
        // between cases.
        c->removeFromParent();
        driver->step(0);
    }
}

TEST_F(ConfigViewTest, TheMusicFollowsTheVolumeBeforeTheFileIsWritten) {
    Vol::getIns()->setVolBGM(5);
    Vol::getIns()->Save();
    // Read after Save, so the text holds step 5 and would differ if a press wrote the file.
    const std::string before = testsupport::readText(Vol::getIns()->getFilePath());
    const int id = AudioManager::getInstance()->playBgm("BGM_001", 0, true, Vol::stepToVolume(5));
    ASSERT_NE(id, AudioManager::kInvalidId);
    Config* c = open();
    press(c->getVolumeButton(Config::kBgmMinus));
    press(c->getVolumeButton(Config::kBgmMinus));
    // Two presses take step 5 to 3, and the track already playing must have that volume without
    // being restarted.
    EXPECT_FLOAT_EQ(player.getVolume(id), Vol::stepToVolume(3));
    EXPECT_EQ(testsupport::readText(Vol::getIns()->getFilePath()), before);
}

TEST_F(ConfigViewTest, VibrationOnVibratesOnceAndIsStoredOnClose) {
    // Starts from off, so the first press is the one that turns vibration on.
    Vol::getIns()->setVolVive(false);
    Config* c = open();
    press(c->getViveToggle());
    EXPECT_TRUE(c->getVive());
    EXPECT_EQ(c->getViveToggle()->getSelectedIndex(), 1u);
    EXPECT_EQ(vibrations, std::vector<int>{Config::kVibrateMs});
    EXPECT_FALSE(Vol::getIns()->getVolVive());  // not before the panel closes

    press(c->getViveToggle());  // off again: no vibration
    EXPECT_EQ(vibrations.size(), 1u);
    press(c->getViveToggle());
    // Three presses give on, off, on: two vibrations, and the panel is left on for the close to
    // store.
    EXPECT_EQ(vibrations.size(), 2u);
    c->CloseSelf();
    EXPECT_TRUE(Vol::getIns()->getVolVive());
}

TEST_F(ConfigViewTest, GodEyeIsReportedAtThePressAndStoredOnClose) {
    Config* c = open();
    press(c->getEyeToggle());
    // A new store has the god-eye off, so the first press reports true.
    EXPECT_EQ(delegate.changes, std::vector<bool>{true});
    EXPECT_EQ(c->getEyeToggle()->getSelectedIndex(), 1u);
    EXPECT_FALSE(RootData::getIns()->getGodEye_Mode());
    EXPECT_EQ(delegate.saves, 0);

    press(c->getCloseButton());
    EXPECT_TRUE(RootData::getIns()->getGodEye_Mode());
    EXPECT_EQ(delegate.saves, 1);  // at once, not after the slide
    // Closing stores the value but does not report it a second time.
    EXPECT_EQ(delegate.changes.size(), 1u);
}

TEST_F(ConfigViewTest, DefaultUnlocksLockTheMiddleSpeeds) {
    Config* c = open();
    EXPECT_EQ(c->getLeverIte(), 5);  // a new store's choice: auto turbo
    for (int i = 0; i < Config::kSpeeds; ++i) {
        SCOPED_TRACE(i);
        // With nothing unlocked, the first and the sixth speed can be chosen.
        const bool open = i == 0 || i == 5;
        MenuItemSprite* b = c->getSpeedButton(i);
        EXPECT_EQ(b->isEnabled(), open);
        // The disabled look carries the lock on top of the number.
        ASSERT_EQ(b->getDisabledImage()->getChildrenCount(), 2u);
        EXPECT_EQ(b->getDisabledImage()->getColor(), Config::kLockedColour);
        const int before = c->getLeverIte();
        clearSounds();
        press(b);
        // From 5, button 0 sets 0, the locked 1 to 4 leave it at 0, and button 5 brings back the 5
        // checked after the loop.
        EXPECT_EQ(c->getLeverIte(), open ? i : before);
        EXPECT_EQ(countOf("SE_BTN_NORMAL_001"), open ? 1 : 0);
    }
    EXPECT_EQ(c->getLeverIte(), 5);
    // Pressing a locked button by hand changes nothing either.
    c->pressSpeed(2);
    // The direct call goes past the disabled item, so pressSpeed must refuse a locked index
    // itself.
    EXPECT_EQ(c->getLeverIte(), 5);
}

TEST_F(ConfigViewTest, ChosenSpeedIsPaintedAndStoredOnClose) {
    RootData::getIns()->setLeverKaiho(3);  // the speed of 5 games
    Config* c = open();
    ASSERT_TRUE(c->getSpeedButton(2)->isEnabled());
    press(c->getSpeedButton(2));
    EXPECT_EQ(c->getLeverIte(), 2);
    // Goes through the whole row, so a second button painted as chosen would be caught.
    for (int i = 0; i < Config::kSpeeds; ++i) {
        SCOPED_TRACE(i);
        const MenuItemSprite* b = c->getSpeedButton(i);
        EXPECT_EQ(baseColour(b), i == 2 ? Config::kOnColour : Config::kOtherColour);
        EXPECT_EQ(b->getNormalImage()->getOpacity(), i == 2 ? 255 : 128);
    }
    // The store keeps its old choice, 5, until the panel closes.
    EXPECT_EQ(RootData::getIns()->getLeverIte(), 5);
    press(c->getCloseButton());
    EXPECT_EQ(RootData::getIns()->getLeverIte(), 2);
}

TEST_F(ConfigViewTest, SpeedTheStoreCannotOfferFallsBackToAutoTurbo) {
    // 3 is a real speed but locked in a new store; 9 and -1 match no button.
    for (int stored : {3, 9, -1}) {
        SCOPED_TRACE(stored);
        RootData::getIns()->setLeverIte(stored);
        Config* c = open();
        EXPECT_EQ(c->getLeverIte(), 5);
        EXPECT_EQ(baseColour(c->getSpeedButton(5)), Config::kOnColour);
        c->removeFromParent();
        driver->step(0);
    }
}

TEST_F(ConfigViewTest, ClosingSlidesOutOnceAndRemovesItself) {
    Config* c = open();
    clearSounds();
    press(c->getCloseButton());
    EXPECT_EQ(sounds(), std::vector<std::string>{"SE_BTN_NORMAL_POP_CLOSE"});
    EXPECT_TRUE(c->isClosing());
    // Further presses while it slides out do nothing.
    c->pressClose();
    c->CloseSelf();
    c->pressVolume(Config::kSePlus);
    // One save from three requests to close: the button, pressClose and CloseSelf.
    EXPECT_EQ(delegate.saves, 1);
    // 5 is the step a new store starts with, so the volume press during the slide was ignored.
    EXPECT_EQ(Vol::getIns()->getVolSE(), 5);
    EXPECT_EQ(sounds().size(), 1u);

    // Part of the way through the slide the panel is still in the tree; a further kCloseTime takes
    // it past the end.
    driver->advance(0.2f);
    EXPECT_TRUE(onStage(c));
    driver->advance(Config::kCloseTime);
    EXPECT_FALSE(onStage(c));
    driver->tap({visible().width / 2, 500});
    EXPECT_EQ(belowPresses, 1);  // touches reach the screen below again
}

TEST_F(ConfigViewTest, NoDelegateIsFine) {
    auto c = Config::create(nullptr);
    ASSERT_NE(c, nullptr);
    Config* raw = host_->addChild(std::move(c));
    driver->advance(1);
    // Without a delegate there is nobody to report to or to ask for a save, yet both presses must
    // run through.
    raw->pressEye();
    raw->pressClose();
    driver->advance(1);
    EXPECT_FALSE(onStage(raw));
    // The panel writes the god-eye to RootData itself, so the value is stored without a delegate.
    EXPECT_TRUE(RootData::getIns()->getGodEye_Mode());
}

}  // namespace
