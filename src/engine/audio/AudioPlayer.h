#pragma once
// The engine's audio player: plays files by full path and hands out play ids.
// The SDL backend implements it on SDL_mixer; the core ships a silent one that keeps
// ids, states and clip lengths so music logic can be tested without a device.
#include <functional>
#include <string>

namespace engine {

class AudioPlayer {
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    enum class State { ERROR = -1, INITIALIZING = 0, PLAYING = 1, PAUSED = 2 };
    using FinishCallback = std::function<void(int audioId, const std::string& filePath)>;

    virtual ~AudioPlayer() = default;

    // Returns INVALID_AUDIO_ID when the file cannot be played.
    virtual int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f) = 0;
    // Every call below ignores an invalid or finished id.
    virtual void setVolume(int audioId, float volume) = 0;
    virtual float getVolume(int audioId) const = 0;
    virtual void pause(int audioId) = 0;
    virtual void resume(int audioId) = 0;
    virtual void stop(int audioId) = 0;
    virtual void pauseAll() = 0;   // music and every effect channel
    virtual void resumeAll() = 0;
    virtual void stopAll() = 0;
    virtual State getState(int audioId) const = 0;  // ERROR for an unknown or finished id
    virtual float getDuration(const std::string& filePath) = 0;  // seconds, <0 unknown
    // Called on the main thread (from update()) when a clip ends by itself.
    virtual void setFinishCallback(int audioId, FinishCallback cb) = 0;
    virtual void preload(const std::string& filePath) = 0;
    virtual void uncache(const std::string& filePath) = 0;
    virtual void uncacheAll() = 0;
    virtual void end() = 0;         // shut down; later plays return INVALID_AUDIO_ID
    // Called once per frame by the director with the frame's time step.
    virtual void update(float dt) = 0;
};

// The player the game uses; a silent one until a backend installs its own.
AudioPlayer* getAudioPlayer();
void setAudioPlayer(AudioPlayer* player);  // not owned

}  // namespace engine
