// The silent audio player: ids, states, clip lengths from file headers, finish callbacks
// after the clip's length, and files that go from the cache.
#include <gtest/gtest.h>

#include <cstring>

#include "EngineTestSupport.h"
#include "engine/audio/SilentAudioPlayer.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Writes a WAV file of silence with the given format. The data size follows from the byte rate:
// 22050 Hz, one channel and 16 bits make 44100 bytes a second, so 0.5 s needs 22050 bytes.
void writeWav(const std::string& path, int rate, int channels, int bits, double seconds) {
    uint32_t byteRate = static_cast<uint32_t>(rate * channels * bits / 8);
    uint32_t data = static_cast<uint32_t>(byteRate * seconds);
    std::string b = "RIFF";
    // Writes the lowest byte first, as the format demands, using shifts, so the result does not
    // depend on the byte order of the machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](uint16_t v) {
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>(v >> 8);
    };
    u32(36 + data);
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(byteRate);
    // Bytes for one sample across all channels: 2 channels of 16 bits give 4.
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(static_cast<uint16_t>(bits));
    // It stands between the format and the data, so a reader has to go from chunk to chunk by
    // their sizes and cannot count on a fixed offset for the data.
    b += "LIST";  // an extra chunk to skip
    u32(4);
    b += "INFO";
    b += "data";
    u32(data);
    b += std::string(data, '\0');
    enginetest::writeText(path, b);
}

class AudioTest : public EngineTest {
protected:
    // The base class is already built when this body runs, so file() can be used, and the clips
    // are in place before a test begins.
    AudioTest() {
        writeWav(file("se/Beep.wav"), 22050, 1, 16, 0.5);
        writeWav(file("bgm/Loop.wav"), 44100, 2, 16, 2.0);
        enginetest::writeText(file("se/Odd.mp3"), "ID3 not really");
    }
    SilentAudioPlayer player;
};

TEST_F(AudioTest, DurationsComeFromTheHeader) {
    EXPECT_NEAR(player.getDuration("se/Beep.wav"), 0.5f, 1e-4);
    EXPECT_NEAR(player.getDuration("bgm/Loop.wav"), 2.0f, 1e-4);
    // A negative length stands for unknown, both for a header that cannot be read and for a file
    // that does not exist.
    EXPECT_LT(player.getDuration("se/Odd.mp3"), 0);
    EXPECT_LT(player.getDuration("se/None.wav"), 0);
}

TEST_F(AudioTest, FinishCallbackComesAfterTheClipLengthFromUpdate) {
    int id = player.play2d("se/Beep.wav", false, 0.3f);
    ASSERT_NE(id, AudioPlayer::INVALID_AUDIO_ID);
    EXPECT_EQ(player.getState(id), AudioPlayer::State::PLAYING);
    EXPECT_FLOAT_EQ(player.getVolume(id), 0.3f);
    std::vector<int> finished;
    player.setFinishCallback(id, [&](int i, const std::string& path) {
        finished.push_back(i);
        EXPECT_NE(path.find("Beep.wav"), std::string::npos);
        // The callback adds a clip while update() is still at work, so the player must cope with
        // its list of clips changing under it.
        player.play2d("se/Beep.wav");  // starting the next clip from the callback is fine
    });
    // 0.3 s now and 0.2 s after the pause make up the 0.5 s of the clip. Counting the paused
    // second would end it too early.
    player.update(0.3f);
    player.pause(id);
    player.update(1.0f);  // paused time does not count
    EXPECT_EQ(player.getState(id), AudioPlayer::State::PAUSED);
    player.resume(id);
    player.update(0.2f);
    // Holding the id exactly once shows that the callback fired a single time, and that the clip
    // started inside it did not take the callback over.
    EXPECT_EQ(finished, std::vector<int>{id});
    EXPECT_EQ(player.getState(id), AudioPlayer::State::ERROR);  // finished ids read as unknown
    // The finished clip is gone, and the one still playing is the one begun in the callback.
    EXPECT_EQ(player.playingCount(), 1);
}

TEST_F(AudioTest, LoopsNeverFinishAndStopsCallNothing) {
    int loop = player.play2d("bgm/Loop.wav", true);
    int se = player.play2d("se/Beep.wav");
    int calls = 0;
    player.setFinishCallback(loop, [&](int, const std::string&) { ++calls; });
    player.setFinishCallback(se, [&](int, const std::string&) { ++calls; });
    player.stop(se);
    // Far longer than the stopped clip's 0.5 s, so its callback would have been due. The loop of 2
    // s has gone round twice and stands at 5 - 4 = 1 s.
    player.update(5.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(player.getCurrentTime(loop), 1.0f, 1e-4);
    EXPECT_TRUE(player.isLoop(loop));
    player.pauseAll();
    EXPECT_EQ(player.getState(loop), AudioPlayer::State::PAUSED);
    player.resumeAll();
    player.stopAll();
    EXPECT_EQ(player.getState(loop), AudioPlayer::State::ERROR);
}

TEST_F(AudioTest, IdsAreDistinctAndBadInputIsRefused) {
    // Set up before the first play2d(), so that the missing file is counted when it is reported.
    enginetest::LogCatcher logs;
    int a = player.play2d("se/Beep.wav");
    int b = player.play2d("se/Beep.wav");
    EXPECT_NE(a, b);
    EXPECT_EQ(player.play2d("se/None.wav"), AudioPlayer::INVALID_AUDIO_ID);
    EXPECT_EQ(logs.missingCount(), 1);
    // Calls on unknown ids are ignored.
    player.setVolume(999, 1);
    player.pause(999);
    player.stop(999);
    EXPECT_EQ(player.getState(999), AudioPlayer::State::ERROR);
    // After end() the player refuses even a file that it played a moment ago.
    player.end();
    EXPECT_EQ(player.play2d("se/Beep.wav"), AudioPlayer::INVALID_AUDIO_ID);
}

TEST_F(AudioTest, UncachingAFileStopsItsClips) {
    player.preload("bgm/Loop.wav");
    EXPECT_TRUE(player.isCached("bgm/Loop.wav"));
    int id = player.play2d("bgm/Loop.wav", true);
    // Dropping the file also stops the looping clip that uses it, after which the id reads as
    // unknown.
    player.uncache("bgm/Loop.wav");
    EXPECT_FALSE(player.isCached("bgm/Loop.wav"));
    EXPECT_EQ(player.getState(id), AudioPlayer::State::ERROR);
}

TEST_F(AudioTest, DirectorDeliversFinishCallbacksInItsFrame) {
    // The player is a global setting, so the one found here is remembered and put back at the end.
    AudioPlayer* before = getAudioPlayer();
    setAudioPlayer(&player);
    stage();
    int id = player.play2d("se/Beep.wav");
    double at = -1;
    player.setFinishCallback(id, [&](int, const std::string&) { at = driver.now(); });
    driver.advance(1.0f);
    // The range accepted is 0.4991 to 0.5231 s, so the callback must come at the clip's end and
    // not when the whole second has been run.
    EXPECT_NEAR(at, 0.5111, 0.012);  // the frame that crosses 0.5 s
    setAudioPlayer(nullptr);
    EXPECT_NE(getAudioPlayer(), nullptr);  // back to the built-in silent one
    // The fixture's player is destroyed with the test, so it must not stay installed. In that case
    // null brings back the built-in one.
    setAudioPlayer(before == &player ? nullptr : before);
}

}  // namespace
