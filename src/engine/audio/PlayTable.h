#pragma once
// The play ids an audio player hands out and what it keeps of each play, written once for
// every player (the silent one, SDL's, the browser's): the next id, the plays by id, and a
// play that ended by itself taken out before its finish callback runs, so the callback
// may play or stop others. `Extra` is what a player keeps besides (a channel, a clock).
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/audio/AudioPlayer.h"

namespace engine {

template <class Extra>
class PlayTable {
public:
    struct Play {
        std::string path;
        bool loop = false;
        float volume = 1;
        bool paused = false;  // by its own pause()
        AudioPlayer::FinishCallback done;
        Extra extra{};
    };

    explicit PlayTable(int firstId = 1) : next_(firstId) {}

    // The id the next add() hands out.
    int nextId() const { return next_; }
    int add(Play play) {
        const int id = next_++;
        plays_[id] = std::move(play);
        return id;
    }

    Play* find(int id) {
        auto it = plays_.find(id);
        return it == plays_.end() ? nullptr : &it->second;
    }
    const Play* find(int id) const {
        auto it = plays_.find(id);
        return it == plays_.end() ? nullptr : &it->second;
    }
    bool erase(int id) { return plays_.erase(id) != 0; }
    void clear() { plays_.clear(); }
    // Out of the table, with what it was (none for an unknown id).
    std::optional<Play> take(int id) {
        auto it = plays_.find(id);
        if (it == plays_.end()) return std::nullopt;
        std::optional<Play> out(std::move(it->second));
        plays_.erase(it);
        return out;
    }
    // A play that ended by itself: taken out, then its callback. A play stopped before the
    // report arrived calls nothing.
    void finish(int id) {
        std::optional<Play> p = take(id);
        if (p && p->done) p->done(id, p->path);
    }

    float volume(int id) const {
        const Play* p = find(id);
        return p ? p->volume : 0.0f;
    }
    AudioPlayer::State state(int id, bool allPaused = false) const {
        const Play* p = find(id);
        if (!p) return AudioPlayer::State::ERROR;
        return p->paused || allPaused ? AudioPlayer::State::PAUSED : AudioPlayer::State::PLAYING;
    }
    void setCallback(int id, AudioPlayer::FinishCallback cb) {
        if (Play* p = find(id)) p->done = std::move(cb);
    }

    std::map<int, Play>& plays() { return plays_; }
    const std::map<int, Play>& plays() const { return plays_; }

private:
    int next_;
    std::map<int, Play> plays_;
};

}  // namespace engine
