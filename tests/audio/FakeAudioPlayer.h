/*
 * Stands in for the engine's audio output so that tests can inspect what was asked of it. Each
 * play creates a live clip, which later calls change or remove, and also adds a lasting record of
 * how it was started. Stops, preloads and uncaches are only appended to lists, in call order. Time
 * does not pass here: a clip ends only when a test calls finish(), which then runs the clip's
 * finish callback.
 */
#pragma once
// An audio player that plays nothing and remembers every call, installed as the engine's
// player for the life of the object.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"

class FakeAudioPlayer : public engine::AudioPlayer {
public:
    struct Clip {
        std::string path;
        bool loop = false;
        float volume = 0.0f;
        State state = State::PLAYING;
        FinishCallback onFinish;
    };
    // Holds the values a play started with; later volume changes reach only the Clip.
    struct Play {
        int id;
        std::string path;
        bool loop;
        float volume;
    };

    // The previous player is restored on destruction, so nested fakes must be destroyed in reverse
    // order of creation.
    FakeAudioPlayer() : previous_(engine::getAudioPlayer()) { engine::setAudioPlayer(this); }
    ~FakeAudioPlayer() override { engine::setAudioPlayer(previous_); }

    int play2d(const std::string& filePath, bool loop, float volume) override {
        if (ended) return INVALID_AUDIO_ID;
        // Ids count up from 0 and are not reused, so 0 is a valid id and a restarted track can be
        // told from its old clip.
        const int id = nextId_++;
        clips[id] = Clip{filePath, loop, volume, State::PLAYING, {}};
        plays.push_back({id, filePath, loop, volume});
        return id;
    }
    void setVolume(int id, float volume) override {
        if (auto* c = find(id)) c->volume = volume;
    }
    float getVolume(int id) const override {
        auto it = clips.find(id);
        // An unknown id reads as silent; use getState, which gives ERROR, to tell a stopped clip
        // from one at volume 0.
        return it == clips.end() ? 0.0f : it->second.volume;
    }
    void pause(int id) override {
        if (auto* c = find(id)) c->state = State::PAUSED;
    }
    void resume(int id) override {
        if (auto* c = find(id)) c->state = State::PLAYING;
    }
    void stop(int id) override {
        // Recorded before the lookup, so stops of unknown ids show up too; erasing a missing id
        // does nothing.
        stops.push_back(id);
        clips.erase(id);
    }
    void pauseAll() override {
        for (auto& [id, c] : clips) c.state = State::PAUSED;
    }
    void resumeAll() override {
        for (auto& [id, c] : clips) c.state = State::PLAYING;
    }
    // Leaves no entries in stops, unlike stopping the clips one by one.
    void stopAll() override { clips.clear(); }
    State getState(int id) const override {
        auto it = clips.find(id);
        return it == clips.end() ? State::ERROR : it->second.state;
    }
    float getDuration(const std::string&) override { return -1.0f; }
    void setFinishCallback(int id, FinishCallback cb) override {
        if (auto* c = find(id)) c->onFinish = std::move(cb);
    }
    void preload(const std::string& path) override { preloaded.push_back(path); }
    void uncache(const std::string& path) override { uncached.push_back(path); }
    void uncacheAll() override { uncachedAll = true; }
    void end() override { ended = true; }
    void update(float) override {}

    // The clip runs out by itself, as a non-looping file would.
    void finish(int id) {
        auto it = clips.find(id);
        if (it == clips.end()) return;
        // The clip is moved out and erased before its callback runs, because the callback may
        // start a new play and change the map. The local copy keeps the path and the callback
        // alive during the call.
        Clip c = std::move(it->second);
        clips.erase(it);
        if (c.onFinish) c.onFinish(id, c.path);
    }
    bool hasFinishCallback(int id) const {
        auto it = clips.find(id);
        return it != clips.end() && static_cast<bool>(it->second.onFinish);
    }

    std::map<int, Clip> clips;
    std::vector<Play> plays;
    std::vector<int> stops;
    std::vector<std::string> preloaded;
    std::vector<std::string> uncached;
    bool uncachedAll = false;
    bool ended = false;

private:
    Clip* find(int id) {
        auto it = clips.find(id);
        return it == clips.end() ? nullptr : &it->second;
    }
    engine::AudioPlayer* previous_;
    int nextId_ = 0;
};
