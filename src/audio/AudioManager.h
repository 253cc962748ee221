#pragma once
// Music and sound effects by audio key. Keys become files through "audio.json"; the
// engine's audio player does the playing. One music track at a time, eight effect
// channels, fades stepped every frame.
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace engine {
class Scheduler;
}

class AudioManager {
public:
    enum class AudioType { BGM = 0, SE = 1 };

    // The one or two numbers that may follow a music file name in the list file.
    // Kept as read; playback does not use them.
    using BgmLoopParams = std::pair<float, float>;

    static constexpr int kChannelCount = 8;
    static constexpr int kInvalidId = -1;

    // What a running fade does when it reaches its end.
    enum class FadeKind { None = 0, In = 1, OutThenStop = 2, InAfterResume = 3, OutThenPause = 4 };
    struct Fade {
        FadeKind kind = FadeKind::None;
        float from = 0.0f;
        float to = 0.0f;
        float now = 0.0f;        // seconds elapsed
        float duration = 0.0f;
        bool release = true;     // for OutThenStop: release the file once stopped
    };

    static AudioManager* getInstance();
    static void deleteInstance();

    bool readAudioListFile(const std::string& fileName);
    void setAudioListFile(const std::string& fileName) { audioListFile_ = fileName; }
    const std::string& getAudioListFile() const { return audioListFile_; }

    std::string getFileName(AudioType type, const std::string& key);

    int playBgm(const std::string& key, float fadeSeconds, bool loop, float volume);
    int playBgm(const std::string& key, float fadeSeconds, bool loop);
    void stopBgm(float fadeSeconds, bool release);
    void stopBgmEngine(bool release);
    void pauseBgm(float fadeSeconds);
    void pauseBgmEngine();
    void resumeBgm(float fadeSeconds);
    bool isPlayingBgm() const;
    void setBgmVolume(float volume, bool store);
    float getBgmVolume() const { return bgmVolume_; }
    void releaseBgm();
    void preloadBgm(const std::string& key);

    int playSe(const std::string& key, int channel, bool loop, float volume);
    int playSe(const std::string& key, int channel);
    int playSe(const std::string& key, bool loop, float volume);
    int playSe(const std::string& key, bool loop);
    void stopSe(int soundId);
    void setSeVolume(float volume) { seVolume_ = volume; }
    float getSeVolume() const { return seVolume_; }
    void preloadSe(const std::string& key);
    void releaseSe(const std::string& key);
    void releaseAll();

    void initVolume(float bgmVolume, float seVolume);
    void endAudioEngine();
    static bool isMobileDevice();

    // Steps the running fade; called every frame by the engine's scheduler while one runs.
    void update(float dt);

    // Read-only views for tools and tests.
    const std::map<std::string, std::string>& getBgmList() const { return bgmList_; }
    const std::map<std::string, BgmLoopParams>& getBgmLoopParams() const { return bgmLoopParams_; }
    const std::map<std::string, std::string>& getSeList() const { return seList_; }
    int getBgmId() const { return bgmId_; }
    const std::string& getBgmKey() const { return bgmKey_; }
    int getChannelId(int channel) const;
    const Fade& getFade() const { return fade_; }

    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

private:
    AudioManager();
    ~AudioManager();

    // Resolved file -> full path for the player; the name itself when it is found nowhere.
    std::string fullPath(const std::string& fileName) const;
    float currentBgmLevel() const;
    void startFade(FadeKind kind, float from, float to, float seconds, bool release = true);
    void finishFade();
    void startFadeTimer();
    void stopFadeTimer();
    void onBgmFinished(int audioId);

    std::map<std::string, std::string> bgmList_;
    std::map<std::string, BgmLoopParams> bgmLoopParams_;
    std::map<std::string, std::string> seList_;
    std::array<int, kChannelCount> channels_;
    int bgmId_ = kInvalidId;
    std::string bgmKey_;
    std::string audioListFile_;
    float bgmVolume_ = 1.0f;
    float seVolume_ = 1.0f;
    Fade fade_;

    engine::Scheduler* scheduler_ = nullptr;
    float bgmTrackVolume_ = 1.0f;        // the track's own level, what fades return to
    std::set<std::string> reportedMissing_;  // one log line per missing sound
};

// An effect once, at the effect volume the player has set at this moment.
int playEffect(const std::string& key);
