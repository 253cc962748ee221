// The SDL_mixer player on SDL's dummy driver: real mixing and real callbacks, no sound.
#include "engine/sdl/SdlAudioPlayer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"

using engine::AudioPlayer;
using engine::sdl::SdlAudioPlayer;
using State = AudioPlayer::State;

namespace {

// Builds a mono, 16-bit PCM WAV by hand, so the tests need no sound files for plain playback. The
// two size fields must agree with the sample count: 0.05 s gives 2205 samples, so the data chunk
// is 4410 bytes and the RIFF size is 36 + 4410 = 4446. The integers go out in host byte order,
// which matches the format on a little-endian machine. Returns the path; the caller deletes the
// file.
std::string writeWav(const std::string& dir, const std::string& name, double seconds) {
    const int rate = 44100, n = static_cast<int>(rate * seconds);
    std::vector<int16_t> pcm(n);
    // A quiet sine: the peak of 3000 is far below the 16-bit limit of 32767, and a step of 0.05
    // radians at 44100 samples a second comes to about 351 Hz.
    for (int i = 0; i < n; ++i) pcm[i] = static_cast<int16_t>(3000 * std::sin(i * 0.05));
    const std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + n * 2);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(n * 2);
    std::fwrite(pcm.data(), 2, pcm.size(), f);
    std::fclose(f);
    return path;
}

// Gives each test its own temporary directory with two clips: one short enough to finish while a
// test pumps, and one of 3 s that is still playing when a quick test checks it.
class MixerPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        char templ[] = "/tmp/palmora-audio-XXXXXX";
        dir_ = mkdtemp(templ);
        shortClip_ = writeWav(dir_, "short.wav", 0.05);
        longClip_ = writeWav(dir_, "long.wav", 3.0);
        player_ = std::make_unique<SdlAudioPlayer>(true);
        ASSERT_TRUE(player_->isOpen());
    }
    void TearDown() override {
        // The player goes before the files it may have open, and the files before the directory,
        // since rmdir removes only an empty one.
        player_.reset();
        unlink(shortClip_.c_str());
        unlink(longClip_.c_str());
        rmdir(dir_.c_str());
    }
    // Runs update() like frames do until `done` holds (or a generous while has passed).
    template <class F>
    void pumpUntil(F done) {
        // Checks done() before each pass, so it returns at once if the condition already holds.
        // 300 passes of 10 ms allow about 3 s. It gives up without an error, so callers must test
        // their condition again afterwards.
        for (int i = 0; i < 300 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            player_->update(0.01f);
        }
    }
    std::string dir_, shortClip_, longClip_;
    std::unique_ptr<SdlAudioPlayer> player_;
};

}  // namespace

TEST_F(MixerPlayer, AFinishedClipIsReportedOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    int calls = 0, gotId = -1;
    std::string gotPath;
    bool onMain = false;
    const int id = player_->play2d(shortClip_, false, 0.5f);
    ASSERT_NE(id, AudioPlayer::INVALID_AUDIO_ID);
    EXPECT_EQ(player_->getState(id), State::PLAYING);
    EXPECT_FLOAT_EQ(player_->getVolume(id), 0.5f);
    // The callback holds references to locals of this test, which is fine because update() runs
    // inside pumpUntil, before they go out of scope.
    player_->setFinishCallback(id, [&](int i, const std::string& p) {
        ++calls;
        gotId = i;
        gotPath = p;
        onMain = std::this_thread::get_id() == mainThread;
    });
    pumpUntil([&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(gotId, id);
    EXPECT_EQ(gotPath, shortClip_);
    EXPECT_TRUE(onMain);
    // A finished clip's id is forgotten, and getState answers ERROR for an id that names nothing
    // playing or paused.
    EXPECT_EQ(player_->getState(id), State::ERROR);
}

TEST_F(MixerPlayer, StoppedClipsReportNothing) {
    int calls = 0;
    const int id = player_->play2d(shortClip_);
    player_->setFinishCallback(id, [&](int, const std::string&) { ++calls; });
    // No update() has run since play2d, so the stop comes before any finish could have been
    // reported.
    player_->stop(id);
    EXPECT_EQ(player_->getState(id), State::ERROR);
    // A second clip finishing proves the mixer ran past where the first would have ended.
    bool other = false;
    const int id2 = player_->play2d(shortClip_);
    player_->setFinishCallback(id2, [&](int, const std::string&) { other = true; });
    pumpUntil([&] { return other; });
    EXPECT_TRUE(other);
    EXPECT_EQ(calls, 0);
}

// Covers one loop on the music stream, one effect on a channel and one effect paused by its own
// call. resumeAll has to tell what pauseAll paused from what was paused already, or the third clip
// would start again.
TEST_F(MixerPlayer, PauseAllCoversMusicAndChannelsAndKeepsOwnPauses) {
    const int music = player_->play2d(longClip_, true, 1.0f);
    const int effect = player_->play2d(longClip_, false, 1.0f);
    const int held = player_->play2d(longClip_, false, 1.0f);
    ASSERT_TRUE(player_->isOnMusicStream(music));
    EXPECT_FALSE(player_->isOnMusicStream(effect));
    player_->pause(held);
    player_->pauseAll();
    for (int id : {music, effect, held}) EXPECT_EQ(player_->getState(id), State::PAUSED);
    // Asks SDL_mixer itself, so the real stream must have paused and not just the player's record
    // of it.
    EXPECT_TRUE(Mix_PausedMusic());
    player_->resumeAll();
    EXPECT_EQ(player_->getState(music), State::PLAYING);
    EXPECT_EQ(player_->getState(effect), State::PLAYING);
    EXPECT_EQ(player_->getState(held), State::PAUSED);  // paused on its own: stays paused
    EXPECT_FALSE(Mix_PausedMusic());
    player_->resume(held);
    EXPECT_EQ(player_->getState(held), State::PLAYING);
    player_->stopAll();
    for (int id : {music, effect, held}) EXPECT_EQ(player_->getState(id), State::ERROR);
}

// SDL_mixer has a single music stream. The first loop takes it and a second loop has to repeat on
// a channel instead; stopping the first frees the stream for the next loop.
TEST_F(MixerPlayer, ASecondLoopWhileMusicPlaysTakesAChannel) {
    const int a = player_->play2d(longClip_, true);
    const int b = player_->play2d(shortClip_, true);
    EXPECT_TRUE(player_->isOnMusicStream(a));
    EXPECT_FALSE(player_->isOnMusicStream(b));
    EXPECT_EQ(player_->getState(b), State::PLAYING);
    player_->stop(a);
    EXPECT_TRUE(player_->isOnMusicStream(player_->play2d(longClip_, true)));
}

// SDL_mixer starts with 8 mixing channels by default, so 40 clips at once need the player to
// allocate more. The 3 s clips are used so that none has run out when the states are read.
TEST_F(MixerPlayer, ManyEffectsAtOnce) {
    std::vector<int> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(player_->play2d(longClip_));
    for (int id : ids) EXPECT_EQ(player_->getState(id), State::PLAYING);
    EXPECT_GE(player_->channelCount(), 40);
}

TEST_F(MixerPlayer, OggVorbisPlaysAsEffectAndAsMusic) {
    // Without the variable the fixture is looked up relative to the working directory, which must
    // then be the source root.
    const char* src = std::getenv("PALMORA_SOURCE_DIR");
    const std::string ogg = std::string(src ? src : ".") + "/tests/engine/sdl/fixtures/tone.ogg";
    EXPECT_NEAR(player_->getDuration(ogg), 0.25f, 0.02f);
    const int music = player_->play2d(ogg, true);
    EXPECT_TRUE(player_->isOnMusicStream(music));
    bool done = false;
    const int effect = player_->play2d(ogg);
    ASSERT_NE(effect, AudioPlayer::INVALID_AUDIO_ID);
    player_->setFinishCallback(effect, [&](int, const std::string&) { done = true; });
    pumpUntil([&] { return done; });
    EXPECT_TRUE(done);
    // The file lasts about 0.25 s, and the effect started after the music has already ended, so
    // the music can still be playing only because it loops.
    EXPECT_EQ(player_->getState(music), State::PLAYING);  // the loop goes on
}

TEST_F(MixerPlayer, LengthsMissingFilesAndStaleIds) {
    EXPECT_NEAR(player_->getDuration(longClip_), 3.0f, 0.01f);
    player_->preload(shortClip_);
    EXPECT_NEAR(player_->getDuration(shortClip_), 0.05f, 0.01f);

    const int before = engine::missingAssetCount();
    EXPECT_EQ(player_->play2d(dir_ + "/absent.wav"), AudioPlayer::INVALID_AUDIO_ID);
    EXPECT_EQ(player_->play2d(dir_ + "/absent.wav"), AudioPlayer::INVALID_AUDIO_ID);
    EXPECT_EQ(engine::missingAssetCount(), before + 1);  // one line per file, not per play
    // A negative length means the file could not be read.
    EXPECT_LT(player_->getDuration(dir_ + "/absent.wav"), 0);

    // Ids that name no clip must be accepted quietly by every one of these calls, as callers may
    // hold an id after its clip has ended.
    for (int id : {AudioPlayer::INVALID_AUDIO_ID, 12345}) {
        player_->pause(id);
        player_->resume(id);
        player_->setVolume(id, 0.3f);
        player_->stop(id);
        player_->setFinishCallback(id, [](int, const std::string&) {});
        EXPECT_EQ(player_->getState(id), State::ERROR);
    }

    const int id = player_->play2d(longClip_);
    player_->uncache(longClip_);  // stops what plays it first
    EXPECT_EQ(player_->getState(id), State::ERROR);
    // After end() the player refuses new clips. TearDown still destroys it, so destruction has to
    // work on a player that has been ended.
    player_->end();
    EXPECT_EQ(player_->play2d(shortClip_), AudioPlayer::INVALID_AUDIO_ID);
}
