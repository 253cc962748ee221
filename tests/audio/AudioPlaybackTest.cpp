// Music, fades and effect channels against a fake audio player.
#include "audio/AudioFixture.h"
#include "data/Vol.h"
#include "engine/headless/HeadlessDriver.h"

using State = engine::AudioPlayer::State;

class AudioPlaybackTest : public AudioFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first: am, player and put all come from it and are used
        // straight after.
        AudioFixture::SetUp();
        // The list mixes paths with and without an extension, so bgm/main has to be found as
        // bgm/main.wav. BGM_NONE is listed but its file is never put in place, which gives the
        // missing-file tests a key that resolves to nothing.
        put("audio.json", R"({"BGM": {"BGM_001": "bgm/main", "BGM_BIG": "bgm/big.wav", "BGM_NONE": "bgm/none.wav"},
                              "SE": {"SE_A": "se/a", "SE_B": "se/b.wav"}})");
        put("bgm/main.wav");
        put("bgm/big.wav");
        put("se/a.wav");
        put("se/b.wav");
        // A fatal failure here keeps the test body from running, so no test plays against an
        // unread list.
        ASSERT_TRUE(am->readAudioListFile("audio.json"));
    }
    float volumeOf(int id) const { return player.getVolume(id); }
    // Stops of real ids; stopping with nothing playing passes the invalid id on, as designed.
    std::vector<int> realStops() const {
        std::vector<int> out;
        for (int id : player.stops)
            if (id != -1) out.push_back(id);
        return out;
    }
};

TEST_F(AudioPlaybackTest, PlayBgmNeverRestartsThePlayingKey) {
    const int id = am->playBgm("BGM_001", 0.0f, true, 0.5f);
    // Asserted rather than expected, because the lines below index plays[0].
    ASSERT_NE(id, -1);
    ASSERT_EQ(player.plays.size(), 1u);
    EXPECT_EQ(player.plays[0].path, full("bgm/main.wav"));
    EXPECT_TRUE(player.plays[0].loop);
    EXPECT_FLOAT_EQ(player.plays[0].volume, 0.5f);
    EXPECT_TRUE(am->isPlayingBgm());

    // The second request asks for 0.9, but the same id comes back and the clip stays at 0.5: for
    // the playing key the volume argument is ignored along with the restart.
    EXPECT_EQ(am->playBgm("BGM_001", 0.0f, true, 0.9f), id);
    EXPECT_EQ(player.plays.size(), 1u);
    EXPECT_FLOAT_EQ(volumeOf(id), 0.5f);

    // With a zero fade the whole stop happens inside the call: the clip is stopped, its file
    // uncached, and id and key cleared. No update is needed.
    am->stopBgm(0.0f, true);
    EXPECT_EQ(realStops(), std::vector<int>{id});
    EXPECT_EQ(player.uncached, std::vector<std::string>{full("bgm/main.wav")});
    EXPECT_EQ(am->getBgmId(), -1);
    EXPECT_EQ(am->getBgmKey(), "");
    EXPECT_FALSE(am->isPlayingBgm());

    // Since the key was cleared, the same request now counts as new and gets a new id.
    const int again = am->playBgm("BGM_001", 0.0f, true, 0.5f);
    EXPECT_NE(again, id);
    EXPECT_EQ(player.plays.size(), 2u);
}

TEST_F(AudioPlaybackTest, AnotherKeyStopsAndReleasesTheCurrentTrack) {
    const int first = am->playBgm("BGM_001", 0.0f, true, 1.0f);
    const int second = am->playBgm("BGM_BIG", 0.0f, true, 1.0f);
    // Comparing whole lists proves the old track was stopped once and that the new one was left
    // alone.
    EXPECT_EQ(realStops(), std::vector<int>{first});
    EXPECT_EQ(player.uncached, std::vector<std::string>{full("bgm/main.wav")});
    EXPECT_EQ(am->getBgmId(), second);
    EXPECT_EQ(am->getBgmKey(), "BGM_BIG");
}

TEST_F(AudioPlaybackTest, MissingFileLeavesMusicAsItWas) {
    const int id = am->playBgm("BGM_001", 0.0f, true, 1.0f);
    // The file has to be looked up before the current track is touched; stopping first would leave
    // silence when the new key cannot be played.
    EXPECT_EQ(am->playBgm("BGM_NONE", 0.0f, true, 1.0f), -1);
    EXPECT_EQ(am->getBgmId(), id);
    EXPECT_EQ(am->getBgmKey(), "BGM_001");
    EXPECT_TRUE(realStops().empty());
    EXPECT_EQ(player.plays.size(), 1u);
}

TEST_F(AudioPlaybackTest, LoopingTrackRestartsWhenTheClipEnds) {
    const int id = am->playBgm("BGM_001", 0.0f, true, 0.6f);
    // finish() on a clip without a callback only removes it, so the restart below depends on this
    // handler being set.
    ASSERT_TRUE(player.hasFinishCallback(id));
    player.finish(id);
    ASSERT_EQ(player.plays.size(), 2u);
    EXPECT_EQ(player.plays[1].path, full("bgm/main.wav"));
    EXPECT_TRUE(player.plays[1].loop);
    EXPECT_FLOAT_EQ(player.plays[1].volume, 0.6f);
    EXPECT_TRUE(player.uncached.empty());  // restarted without releasing
    // The restart is a new play with a new id, so the manager must take over that id while keeping
    // the key.
    EXPECT_EQ(am->getBgmId(), player.plays[1].id);
    EXPECT_EQ(am->getBgmKey(), "BGM_001");

    // A level set while it played survives the restart.
    am->setBgmVolume(0.2f, true);
    // The id is asked for again because the first restart replaced it. The new clip starts at 0.2,
    // not at the 0.6 given to playBgm.
    player.finish(am->getBgmId());
    EXPECT_FLOAT_EQ(player.plays.back().volume, 0.2f);
}

TEST_F(AudioPlaybackTest, NonLoopingTrackHasNoEndHandler) {
    const int id = am->playBgm("BGM_001", 0.0f, false, 1.0f);
    EXPECT_FALSE(player.hasFinishCallback(id));
    // finish() drops the clip from the fake, so the music counts as stopped although no callback
    // told the manager.
    player.finish(id);
    EXPECT_EQ(player.plays.size(), 1u);
    EXPECT_FALSE(am->isPlayingBgm());
}

TEST_F(AudioPlaybackTest, FinishOfAReplacedTrackIsIgnored) {
    const int old = am->playBgm("BGM_001", 0.0f, true, 1.0f);
    // Copied out now, because stopping the track erases its clip together with the callback.
    auto cb = player.clips.at(old).onFinish;
    am->playBgm("BGM_BIG", 0.0f, true, 1.0f);
    // Plays the part of an end notice that arrives late. The handler has to compare the id with
    // the current one; acting on it would start a third play and bring the old key back.
    cb(old, full("bgm/main.wav"));
    EXPECT_EQ(player.plays.size(), 2u);
    EXPECT_EQ(am->getBgmKey(), "BGM_BIG");
}

TEST_F(AudioPlaybackTest, FadeInRisesFrameByFrame) {
    const int id = am->playBgm("BGM_001", 1.0f, true, 0.8f);
    EXPECT_FLOAT_EQ(player.plays[0].volume, 0.0f);
    EXPECT_EQ(am->getFade().kind, AudioManager::FadeKind::In);
    // A quarter of the one-second fade gives 0.25 x 0.8 = 0.2; the next step reaches 0.75 x 0.8 =
    // 0.6.
    am->update(0.25f);
    EXPECT_NEAR(volumeOf(id), 0.2f, 1e-5);
    am->update(0.5f);
    EXPECT_NEAR(volumeOf(id), 0.6f, 1e-5);
    // The elapsed time is now 1.25 s, past the end of the fade, so the volume must stop exactly at
    // 0.8 and the fade be cleared.
    am->update(0.5f);
    EXPECT_FLOAT_EQ(volumeOf(id), 0.8f);
    EXPECT_EQ(am->getFade().kind, AudioManager::FadeKind::None);
}

TEST_F(AudioPlaybackTest, FadesAreSteppedByTheFrameLoop) {
    engine::HeadlessDriver driver;
    const int id = am->playBgm("BGM_001", 1.0f, true, 1.0f);
    driver.advance(0.5f);
    // The volume climbs by 1.0 per second, so the tolerance lets whole frames miss the half second
    // by up to 0.03 s.
    EXPECT_NEAR(volumeOf(id), 0.5f, 0.03f);
    driver.advance(0.6f);
    EXPECT_FLOAT_EQ(volumeOf(id), 1.0f);
    am->stopBgm(0.5f, true);
    // Runs 0.1 s past the 0.5 s fade, so the stop falls inside this advance without any direct
    // update call.
    driver.advance(0.6f);
    EXPECT_EQ(realStops(), std::vector<int>{id});
    EXPECT_FALSE(am->isPlayingBgm());
}

TEST_F(AudioPlaybackTest, FadeOutStopsAtTheEnd) {
    const int id = am->playBgm("BGM_001", 0.0f, true, 0.8f);
    am->stopBgm(1.0f, true);
    // A track that is fading out still counts as playing; id and key are cleared only with the
    // real stop.
    EXPECT_TRUE(am->isPlayingBgm());
    am->update(0.5f);
    EXPECT_NEAR(volumeOf(id), 0.4f, 1e-5);
    EXPECT_TRUE(realStops().empty());
    // The second half second completes the fade, and only now is the clip stopped and its file
    // uncached.
    am->update(0.5f);
    EXPECT_EQ(realStops(), std::vector<int>{id});
    EXPECT_EQ(player.uncached.size(), 1u);
    EXPECT_EQ(am->getBgmKey(), "");
}

TEST_F(AudioPlaybackTest, SameKeyDuringFadeOutComesBack) {
    const int id = am->playBgm("BGM_001", 0.0f, true, 0.8f);
    am->stopBgm(1.0f, true);
    am->update(0.5f);
    // Asking for the fading key cancels the fade-out: the same clip goes on under its old id, back
    // at 0.8 from 0.4.
    EXPECT_EQ(am->playBgm("BGM_001", 0.0f, true, 0.8f), id);
    EXPECT_FLOAT_EQ(volumeOf(id), 0.8f);
    // Longer than the 0.5 s the old fade had left, so a fade-out still pending would stop the
    // track here.
    am->update(1.0f);
    EXPECT_TRUE(realStops().empty());
    EXPECT_TRUE(am->isPlayingBgm());
}

TEST_F(AudioPlaybackTest, PauseWithFadeThenResume) {
    const int id = am->playBgm("BGM_001", 0.0f, true, 0.8f);
    am->pauseBgm(0.4f);
    am->update(0.2f);
    EXPECT_NEAR(volumeOf(id), 0.4f, 1e-5);
    // The pause itself waits for the end of the fade; pausing at the start would cut the sound off
    // at once.
    EXPECT_EQ(player.getState(id), State::PLAYING);
    am->update(0.2f);
    EXPECT_EQ(player.getState(id), State::PAUSED);
    EXPECT_FLOAT_EQ(volumeOf(id), 0.8f);  // back at its level for the resume

    am->resumeBgm(0.5f);
    EXPECT_EQ(player.getState(id), State::PLAYING);
    // A resume with a fade restarts the clip at once but from silence, then climbs to the level
    // held before the pause: 0.25 of 0.5 s gives 0.4.
    EXPECT_FLOAT_EQ(volumeOf(id), 0.0f);
    am->update(0.25f);
    EXPECT_NEAR(volumeOf(id), 0.4f, 1e-5);
    am->update(0.25f);
    EXPECT_FLOAT_EQ(volumeOf(id), 0.8f);
}

TEST_F(AudioPlaybackTest, PausedTrackHoldsItsFade) {
    const int id = am->playBgm("BGM_001", 1.0f, true, 1.0f);
    am->update(0.5f);
    am->pauseBgm(0.0f);
    EXPECT_EQ(player.getState(id), State::PAUSED);
    // Far longer than the 0.5 s left of the fade-in. The level staying at 0.5 shows that fade time
    // does not run while the track is paused.
    am->update(5.0f);
    EXPECT_NEAR(volumeOf(id), 0.5f, 1e-5);
    am->resumeBgm(0.0f);
    // The held fade goes on where it stopped, and its remaining 0.5 s takes the volume from 0.5 to
    // 1.0.
    am->update(0.5f);
    EXPECT_FLOAT_EQ(volumeOf(id), 1.0f);
}

TEST_F(AudioPlaybackTest, InvalidIdsArePassedOnHarmlessly) {
    am->stopBgm(0.0f, true);
    am->pauseBgm(0.0f);
    am->resumeBgm(0.0f);
    am->stopBgm(1.0f, true);
    am->update(1.0f);
    EXPECT_FALSE(am->isPlayingBgm());
    // One entry for each of the two stopBgm calls, the one with a fade included.
    EXPECT_EQ(player.stops, (std::vector<int>{-1, -1}));
}

TEST_F(AudioPlaybackTest, BgmVolume) {
    const int id = am->playBgm("BGM_001", 0.0f, true, 1.0f);
    // With false only the playing clip changes and the stored level stays at 1.0; with true,
    // below, both change.
    am->setBgmVolume(0.3f, false);
    EXPECT_FLOAT_EQ(volumeOf(id), 0.3f);
    EXPECT_FLOAT_EQ(am->getBgmVolume(), 1.0f);
    am->setBgmVolume(0.4f, true);
    EXPECT_FLOAT_EQ(volumeOf(id), 0.4f);
    EXPECT_FLOAT_EQ(am->getBgmVolume(), 0.4f);

    am->stopBgm(0.0f, true);
    // No volume is given, so the stored 0.4 is used.
    am->playBgm("BGM_001", 0.0f, true);
    EXPECT_FLOAT_EQ(player.plays.back().volume, 0.4f);
}

TEST_F(AudioPlaybackTest, VolumeChangeDuringFadeInRetargetsIt) {
    const int id = am->playBgm("BGM_001", 1.0f, true, 1.0f);
    am->update(0.5f);
    am->setBgmVolume(0.2f, true);
    // The fade keeps its own clock: the last 0.5 s now ends at 0.2 instead of the 1.0 it started
    // out for.
    am->update(0.5f);
    EXPECT_FLOAT_EQ(volumeOf(id), 0.2f);
}

TEST_F(AudioPlaybackTest, ChannelsStopTheirPreviousEffect) {
    const int a = am->playSe("SE_A", 3, false, 1.0f);
    EXPECT_EQ(player.stops, std::vector<int>{-1});  // empty channel: the invalid id, ignored
    EXPECT_EQ(am->getChannelId(3), a);
    const int b = am->playSe("SE_B", 3, false, 1.0f);
    EXPECT_EQ(player.stops, (std::vector<int>{-1, a}));
    EXPECT_EQ(am->getChannelId(3), b);
    EXPECT_EQ(player.getState(b), State::PLAYING);

    // No channel, or a number outside 0..7, never stops anything.
    player.stops.clear();
    for (int ch : {-1, 8, 100, -5}) am->playSe("SE_A", ch, false, 1.0f);
    // A bool as second argument selects the overload without a channel, where it is the loop flag;
    // an int there is a channel number.
    am->playSe("SE_A", false, 1.0f);
    am->playSe("SE_A", false);
    EXPECT_TRUE(player.stops.empty());
    EXPECT_EQ(am->getChannelId(3), b);
    for (int ch = 0; ch < AudioManager::kChannelCount; ++ch) {
        if (ch != 3) {
            EXPECT_EQ(am->getChannelId(ch), -1);
        }
    }
}

TEST_F(AudioPlaybackTest, MissingEffectLeavesItsChannel) {
    const int a = am->playSe("SE_A", 2);
    player.stops.clear();
    // The name is neither in the list nor on disk. The lookup has to fail before the channel is
    // cleared, or the effect playing there would be lost for nothing.
    EXPECT_EQ(am->playSe("nothing.wav", 2), -1);
    EXPECT_TRUE(player.stops.empty());
    EXPECT_EQ(am->getChannelId(2), a);
}

TEST_F(AudioPlaybackTest, EffectVolumes) {
    am->setSeVolume(0.7f);
    const int playing = am->playSe("SE_A", false);
    EXPECT_FLOAT_EQ(player.plays.back().volume, 0.7f);
    EXPECT_FALSE(player.plays.back().loop);
    am->setSeVolume(0.1f);
    EXPECT_FLOAT_EQ(volumeOf(playing), 0.7f);  // playing effects keep their level
    am->playSe("SE_B", 1);
    EXPECT_FLOAT_EQ(player.plays.back().volume, 0.1f);
    // A volume given in the call wins over the stored 0.1 for this play.
    am->playSe("SE_B", true, 0.25f);
    EXPECT_TRUE(player.plays.back().loop);
    EXPECT_FLOAT_EQ(player.plays.back().volume, 0.25f);

    am->initVolume(0.5f, 0.6f);
    EXPECT_FLOAT_EQ(am->getBgmVolume(), 0.5f);
    EXPECT_FLOAT_EQ(am->getSeVolume(), 0.6f);
}

TEST_F(AudioPlaybackTest, CacheOperations) {
    am->preloadBgm("BGM_001");
    am->preloadSe("SE_B");
    am->preloadSe("SE_MISSING.wav");
    // The third preload is absent: a name without a file never reaches the player.
    EXPECT_EQ(player.preloaded, (std::vector<std::string>{full("bgm/main.wav"), full("se/b.wav")}));
    am->releaseSe("SE_A");
    EXPECT_EQ(player.uncached, std::vector<std::string>{full("se/a.wav")});
    am->releaseAll();
    EXPECT_TRUE(player.uncachedAll);
    am->endAudioEngine();
    EXPECT_TRUE(player.ended);
    EXPECT_EQ(am->playSe("SE_A", false), -1);
    EXPECT_FALSE(AudioManager::isMobileDevice());
}

TEST_F(AudioPlaybackTest, SettingsStepsReachTheManagerAtOnce) {
    auto* fu = engine::FileUtils::getInstance();
    // FileUtils is a shared instance, so its path is put back at the end for the tests that
    // follow.
    const std::string savedWritable = fu->getWritablePath();
    fu->setWritablePath(full("writable"));
    // Drops any earlier instance, so the settings are created anew under the test's own writable
    // path.
    Vol::destroyInstanceForTesting();
    Vol* vol = Vol::getIns();
    const int id = am->playBgm("BGM_001", 0.0f, true, 1.0f);

    vol->setVolBGM(3);
    // A step n stands for the level n x 0.1, computed in double and then narrowed, so the
    // expectation is built the same way.
    EXPECT_FLOAT_EQ(am->getBgmVolume(), static_cast<float>(3 * 0.1));
    EXPECT_FLOAT_EQ(volumeOf(id), static_cast<float>(3 * 0.1));
    vol->setVolSE(7);
    EXPECT_FLOAT_EQ(am->getSeVolume(), static_cast<float>(7 * 0.1));
    vol->setVolBGM(0);
    EXPECT_FLOAT_EQ(volumeOf(id), 0.0f);

    vol->setVolBGM(11);  // refused: nothing reaches the manager
    EXPECT_FLOAT_EQ(am->getBgmVolume(), 0.0f);
    // Dropped before the path is restored, so that no instance made under the test path outlives
    // the test.
    Vol::destroyInstanceForTesting();
    fu->setWritablePath(savedWritable);
}
