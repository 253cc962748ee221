#pragma once
// The audio player on Web Audio (library_web.js does the browser's part).
//  - files are read from the virtual file system and decoded whole by decodeAudioData,
//    whatever format they are in; a play asked for before its clip is decoded starts
//    when it is
//  - a loop is an AudioBufferSourceNode that loops, over the clip's loop points when it
//    has them (setLoopPoints), so music repeats without a gap
//  - each play has its own gain; pause keeps the position, resume goes on from it
//  - pauseAll/resumeAll suspend and resume the audio context, and resumeAll leaves a clip
//    paused on its own paused
//  - a clip that ends by itself is queued by the browser; update() delivers the finish
//    callbacks on the main loop
//  - browsers start sound only after a gesture: the context resumes on the first touch,
//    click or key
#include <string>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/PlayTable.h"

namespace engine::web {

class WebAudioPlayer : public AudioPlayer {
public:
    WebAudioPlayer();
    ~WebAudioPlayer() override;
    WebAudioPlayer(const WebAudioPlayer&) = delete;
    WebAudioPlayer& operator=(const WebAudioPlayer&) = delete;

    bool isOpen() const { return open_; }

    // Where a looping play of the file repeats, in seconds of the decoded clip.
    void setLoopPoints(const std::string& fullPath, double loopStart, double loopEnd);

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

private:
    struct Nothing {};
    bool open_ = false;
    bool ended_ = false;
    PlayTable<Nothing> plays_;
};

}  // namespace engine::web
