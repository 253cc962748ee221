#pragma once
// The audio player on SDL_mixer.
//  - a looping play takes the one music stream (streamed, not decoded whole) when it is
//    free; everything else is a decoded chunk on a mixing channel (32, growing to 64)
//  - finished clips are reported by the mixer thread into a queue; update() delivers the
//    callbacks on the main thread
//  - pauseAll/resumeAll cover the music stream and every channel, and resumeAll leaves
//    a clip paused on its own paused
//  - with no sound device it says so once and stays closed (isOpen() false); the runner
//    then installs the engine's silent player, which keeps game time
//  - SDL's dummy driver gives the same behaviour without sound, in real time (tests)
#include <SDL_mixer.h>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/PlayTable.h"

namespace engine::sdl {

class SdlAudioPlayer : public AudioPlayer {
public:
    // silentDriver: SDL's dummy driver instead of a device (tests).
    explicit SdlAudioPlayer(bool silentDriver = false);
    ~SdlAudioPlayer() override;
    SdlAudioPlayer(const SdlAudioPlayer&) = delete;
    SdlAudioPlayer& operator=(const SdlAudioPlayer&) = delete;

    int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f) override;
    void setVolume(int audioId, float volume) override;
    float getVolume(int audioId) const override;
    void pause(int audioId) override;
    void resume(int audioId) override;
    void stop(int audioId) override;
    void pauseAll() override;
    void resumeAll() override;
    void stopAll() override;
    State getState(int audioId) const override;
    float getDuration(const std::string& filePath) override;
    void setFinishCallback(int audioId, FinishCallback cb) override;
    void preload(const std::string& filePath) override;
    void uncache(const std::string& filePath) override;
    void uncacheAll() override;
    void end() override;
    void update(float dt) override;

    bool isOpen() const { return open_; }
    bool isSilent() const { return silent_; }
    bool isOnMusicStream(int audioId) const;
    int channelCount() const { return static_cast<int>(owner_.size()); }

private:
    struct Channel {
        int channel = -1;  // -1: the music stream
    };
    using Play = PlayTable<Channel>::Play;
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
        float seconds = -1;
    };

    static void onChannelFinished(int channel);
    static void onMusicFinished();

    Clip* clip(const std::string& path, bool asMusic);
    int freeChannel(int id);
    bool ended(int id, const Play& p) const;
    Play* live(int id);
    void halt(int id, Play& p);

    bool open_ = false;
    bool silent_ = false;
    bool allPaused_ = false;
    PlayTable<Channel> plays_;
    std::map<std::string, Clip> clips_;

    // Shared with the mixer thread.
    mutable std::mutex mutex_;
    std::vector<int> owner_;  // play id on each channel, -1 when free
    int musicOwner_ = -1;
    std::deque<int> finished_;
};

}  // namespace engine::sdl
