#pragma once
// An audio player without a device: keeps ids, states, volumes and clip lengths, and calls
// the finish callbacks when a clip's length has passed (from update). WAV lengths come from
// their headers, Ogg Vorbis lengths from their last page; other files count as 1 s.
#include <map>
#include <set>
#include <string>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/PlayTable.h"

namespace engine {

class SilentAudioPlayer : public AudioPlayer {
public:
    static constexpr float kUnknownDuration = 1.0f;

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

    // Test helpers.
    bool isLoop(int audioId) const;
    float getCurrentTime(int audioId) const;
    std::string getFilePath(int audioId) const;
    int playingCount() const;
    bool isCached(const std::string& filePath) const { return cache_.count(resolve(filePath)) != 0; }
    void restart() { ended_ = false; }

    // Length of a sound file read from its header; <0 when unknown.
    static float readDuration(const std::string& fullPath);

private:
    struct Clock {
        float duration = kUnknownDuration;
        double time = 0;
    };
    std::string resolve(const std::string& filePath) const;
    PlayTable<Clock> clips_{0};
    std::map<std::string, float> cache_;  // full path -> duration
    bool ended_ = false;
};

}  // namespace engine
