#pragma once
// A headless play screen: fresh stores in a temporary directory, the game's resources on
// the application's search paths, the audio list read and sounds caught by a fake player,
// a seeded random source and an open visit. Every test expects no missing-asset line.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/AudioManager.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "engine/base/Director.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "machine/Visit.h"
#include "platform/Random.h"
#include "scenes/GameScene.h"
#include "support/Stage.h"
#include "views/InputPanel.h"
#include "views/Lever.h"

namespace playtest {

class PlayTest : public testsupport::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // Read before the search paths are added, as the application does.
        AudioManager::getInstance()->readAudioListFile("audio.json");
        testsupport::useGameSearchPaths();
        platform::Random::get().seed(seed());
    }

    virtual uint64_t seed() const { return 7; }
    // A test may install its own graphics backend here, before the scene is built.
    virtual void driverCreated() {}

    // A new visit at a setting, then the play scene on it.
    void openVisit(int setting = 1) {
        machine::Visit::startNew(setting);
        startScene();
    }
    // The play scene on whatever the play data holds now (the role list is rebuilt).
    void startScene() {
        if (PlayingData::getIns()->getSettei() == 0) PlayingData::getIns()->setSettei(1);
        machine::Visit::resume();
        driver.reset();  // the old driver resets the director when it goes
        driver = std::make_unique<engine::HeadlessDriver>();
        driverCreated();
        driver->runWithScene(GameScene::createScene());
        driver->step(0);
        scene = dynamic_cast<GameScene*>(driver->runningScene()->getChildren().at(0));
        ASSERT_NE(scene, nullptr);
    }

    PlayingData& pd() { return *PlayingData::getIns(); }
    int total() { return pd().getTotal_Num(); }

    engine::Vec2 leverPoint() const { return worldOf(scene->getLever()->getBase()); }
    engine::Vec2 buttonPoint(int reel) const { return worldOf(scene->getInputPanel()->getButton(reel)); }

    // Holds the lever for `seconds` of frames, then lets go.
    void holdLever(float seconds) {
        driver->touchDown(leverPoint(), 1);
        driver->advance(seconds);
        driver->touchUp(leverPoint(), 1);
        driver->step(0);
    }
    // Waits for the stop buttons to take presses, then presses all three, left first.
    void stopAllReels(const std::vector<int>& order = {0, 1, 2}) {
        waitForButtons();
        for (int reel : order) {
            driver->tap(buttonPoint(reel), 2);
        }
    }
    bool waitForButtons(float limit = 2.0f) {
        for (float t = 0; t < limit; t += 0.05f) {
            if (InputPanel* p = scene->getInputPanel(); p && p->isAcceptingPresses()) return true;
            driver->advance(0.05f);
        }
        return false;
    }
    // Wins a BIG on the next game by a ceiling of 0, with the lever.
    void winBig() {
        pd().setTenzyo(0);
        RootData::getIns()->setLeverIte(0);
        holdLever(0.05f);
    }
    // Plays the bonus out: automatic games run, hand-stopped ones are stopped in turn.
    // Returns the number of games that were stopped by hand.
    int playBonusOut(float limit = 120.0f) {
        int byHand = 0;
        for (float t = 0; t < limit && scene->getBonusView(); t += 0.05f) {
            InputPanel* p = scene->getInputPanel();
            if (p && p->isAcceptingPresses() && scene->getPlayState() != machine::PlayState::LineUp) {
                ++byHand;
                for (int reel = 0; reel < 3; ++reel) driver->tap(buttonPoint(reel), 2);
            }
            driver->advance(0.05f);
        }
        return byHand;
    }

    GameScene* scene = nullptr;
};

}  // namespace playtest
