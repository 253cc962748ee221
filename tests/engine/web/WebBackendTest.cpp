// The web backend's own logic, under em++ only: the CSS font lists made from the font
// roles, and the audio player's bookkeeping against a browser side played by this file.
#if defined(__EMSCRIPTEN__)
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/web/WebAudioPlayer.h"
#include "engine/web/WebText.h"

namespace {

// Plays the browser for the audio player, so its bookkeeping can be tested without sound. The
// player's calls arrive in the C functions below, which note them as text, and ended clips go back
// when the player's update collects them. One global object holds both directions, because those
// functions have no argument that could carry it; the audio fixture clears it before each test.
// The font list test stands apart and uses none of this state.
struct FakeBrowser {
    std::vector<int> finished;     // what the browser reports next
    std::vector<std::string> calls;
};
FakeBrowser g_browser;

}  // namespace

// The browser's side (library_web.js in the program), as the tests need it.
extern "C" {
int palmora_web_audio_open() { return 1; }
void palmora_web_audio_load(const char*) {}
void palmora_web_audio_unload(const char*) {}
float palmora_web_audio_duration(const char*) { return -1; }
void palmora_web_audio_loop_points(const char*, double, double) {}
void palmora_web_audio_play(int id, const char* path, int loop, float) {
    // The volume is left out of the note, so the expected lists show ids, paths, looping and
    // order.
    g_browser.calls.push_back("play " + std::to_string(id) + " " + path + (loop ? " loop" : ""));
}
void palmora_web_audio_volume(int, float) {}
void palmora_web_audio_pause(int id) { g_browser.calls.push_back("pause " + std::to_string(id)); }
void palmora_web_audio_resume(int id) { g_browser.calls.push_back("resume " + std::to_string(id)); }
void palmora_web_audio_stop(int id) { g_browser.calls.push_back("stop " + std::to_string(id)); }
void palmora_web_audio_suspend(int s) { g_browser.calls.push_back(s ? "suspend" : "wake"); }
// Hands over as many ids as fit and keeps the rest for the next call. With three waiting and a
// capacity of 2, it copies two, returns 2 and leaves one.
int palmora_web_audio_take_finished(int* ids, int capacity) {
    int n = 0;
    for (; n < capacity && n < static_cast<int>(g_browser.finished.size()); ++n) ids[n] = g_browser.finished[n];
    g_browser.finished.erase(g_browser.finished.begin(), g_browser.finished.begin() + n);
    return n;
}
void palmora_web_audio_close() { g_browser.calls.push_back("close"); }
// Returns no pixels and a size of 0 x 0; the tests here ask for font lists and draw no text.
unsigned char* palmora_web_draw_text(const char*, const char*, float, int, int, float, float, int* out) {
    out[0] = out[1] = 0;
    return nullptr;
}
}

namespace {

using engine::AudioPlayer;
using engine::web::WebAudioPlayer;

TEST(WebText, FontRolesBecomeCssFamilyLists) {
    struct Case {
        const char* font;
        const char* text;
        const char* first;  // the role's own face comes first
        bool bold;
    };
    // The first two rows share a font file and differ in text, so the choice depends on the
    // characters too: digits get another face than letters. The last row shows what an unknown
    // file falls back to.
    const Case cases[] = {
        {"fonts/Virgo-Regular.ttf", "1,234", "'DSEG7 Classic'", true},
        {"fonts/Virgo-Regular.ttf", "BIG", "'DejaVu Sans Condensed'", true},
        {"omeplus-mid_min.ttf", "設定選択", "'Noto Sans CJK JP'", false},
        {"kokumr_min.ttf", "ミッション", "'MotoyaLMaru'", false},
        {"no-such-font.ttf", "abc", "'Noto Sans CJK JP'", false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so the check passes just when the function
        // really writes the flag.
        bool bold = !c.bold;
        const std::string css = engine::web::cssFontFamilies(c.font, c.text, &bold);
        // rfind from position 0 looks at the start of the string alone, which makes this a "starts
        // with" check.
        EXPECT_EQ(css.rfind(c.first, 0), 0u) << c.font << ": " << css;
        EXPECT_EQ(bold, c.bold) << c.font;
        // Japanese faces a phone has, then the generic family, each once.
        EXPECT_NE(css.find("'Hiragino Sans'"), std::string::npos) << css;
        // "sans-serif" has 10 characters, so this compares the end of the list.
        EXPECT_EQ(css.substr(css.size() - 10), "sans-serif") << css;
        // The first and last places found agree when the name is there once; they would also agree
        // if it were absent.
        EXPECT_EQ(css.find("'Noto Sans CJK JP'"), css.rfind("'Noto Sans CJK JP'")) << css;
    }
}

class WebAudio : public ::testing::Test {
protected:
    // Ids and notes from an earlier test would otherwise mix into this one.
    void SetUp() override { g_browser = {}; }
};

TEST_F(WebAudio, FinishedPlaysCallBackFromUpdateOnly) {
    WebAudioPlayer player;
    ASSERT_TRUE(player.isOpen());
    std::vector<std::string> done;
    const int a = player.play2d("/res/a.mp3");
    const int b = player.play2d("/res/b.mp3", true, 0.5f);
    ASSERT_NE(a, AudioPlayer::INVALID_AUDIO_ID);
    ASSERT_NE(a, b);
    player.setFinishCallback(a, [&](int id, const std::string& path) { done.push_back(path); });
    EXPECT_EQ(player.getState(a), AudioPlayer::State::PLAYING);
    EXPECT_FLOAT_EQ(player.getVolume(b), 0.5f);

    // Stands for the clip ending in the browser; the player learns of it when update collects the
    // list.
    g_browser.finished = {a};
    EXPECT_TRUE(done.empty());  // nothing before the frame's update
    player.update(0.02f);
    EXPECT_EQ(done, std::vector<std::string>{"/res/a.mp3"});
    // A finished play is forgotten, and asking for an id the player no longer holds gives ERROR.
    // The looping one is untouched.
    EXPECT_EQ(player.getState(a), AudioPlayer::State::ERROR);
    EXPECT_EQ(player.getState(b), AudioPlayer::State::PLAYING);
}

TEST_F(WebAudio, AClipTheBrowserCannotDecodeEndsWithoutACallback) {
    WebAudioPlayer player;
    bool called = false;
    const int id = player.play2d("/res/broken.mp3");
    player.setFinishCallback(id, [&](int, const std::string&) { called = true; });
    // A negative id reports a clip that could not be decoded. This works because play ids are
    // positive, so the sign is free to carry the failure.
    g_browser.finished = {-id};
    player.update(0.02f);
    EXPECT_FALSE(called);
    EXPECT_EQ(player.getState(id), AudioPlayer::State::ERROR);
}

TEST_F(WebAudio, PauseResumeAndTheWholePlayer) {
    WebAudioPlayer player;
    const int id = player.play2d("/res/m.mp3", true);
    player.pause(id);
    player.pause(id);  // once is enough for the browser
    EXPECT_EQ(player.getState(id), AudioPlayer::State::PAUSED);
    player.pauseAll();
    player.resumeAll();
    EXPECT_EQ(player.getState(id), AudioPlayer::State::PAUSED);  // paused on its own stays paused
    player.resume(id);
    EXPECT_EQ(player.getState(id), AudioPlayer::State::PLAYING);
    player.stop(id);
    player.stop(id);
    player.setVolume(id, 1);  // a stopped id is ignored
    // The second pause and the second stop leave no trace, and pausing the whole player is one
    // "suspend" rather than a pause for each id. The "play 1" also requires every new player to
    // number its plays from 1, whatever earlier tests have played.
    EXPECT_EQ(g_browser.calls, (std::vector<std::string>{"play 1 /res/m.mp3 loop", "pause 1", "suspend", "wake",
                                                          "resume 1", "stop 1"}));
    player.end();
    // Once ended, the player takes no new plays and says so with the invalid id.
    EXPECT_EQ(player.play2d("/res/m.mp3"), AudioPlayer::INVALID_AUDIO_ID);
}

}  // namespace
#endif
