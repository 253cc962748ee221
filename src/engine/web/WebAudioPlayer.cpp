/*
 * Keeps the game's side of each sound while the browser's script functions do the playing. A play
 * gets an id and an entry in plays_, and later calls look the id up there before passing the
 * change to the browser. update() has to run regularly: it collects the plays the browser reports
 * as finished or undecodable, removes them and calls their finish callbacks. After end() no new
 * play is accepted.
 */
#include "engine/web/WebAudioPlayer.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "engine/audio/SilentAudioPlayer.h"

extern "C" {
// library_web.js
int palmora_web_audio_open();
void palmora_web_audio_load(const char* path);
void palmora_web_audio_unload(const char* path);  // "" drops every clip
float palmora_web_audio_duration(const char* path);  // <0 until decoded
void palmora_web_audio_loop_points(const char* path, double start, double end);
void palmora_web_audio_play(int id, const char* path, int loop, float volume);
void palmora_web_audio_volume(int id, float volume);
void palmora_web_audio_pause(int id);
void palmora_web_audio_resume(int id);
void palmora_web_audio_stop(int id);
void palmora_web_audio_suspend(int suspended);
// Plays that ended by themselves (their id) or whose clip cannot be decoded (minus the id).
int palmora_web_audio_take_finished(int* ids, int capacity);
void palmora_web_audio_close();
}

namespace engine::web {

WebAudioPlayer::WebAudioPlayer() {
    open_ = palmora_web_audio_open() != 0;
    if (!open_) engine::log("this browser has no Web Audio: the game plays without sound");
}

WebAudioPlayer::~WebAudioPlayer() { end(); }

void WebAudioPlayer::setLoopPoints(const std::string& fullPath, double loopStart, double loopEnd) {
    if (open_) palmora_web_audio_loop_points(fullPath.c_str(), loopStart, loopEnd);
}

// Ids count up from 1 and are not reused. They have to be positive, because the browser reports a
// failed clip as the negated id.
int WebAudioPlayer::play2d(const std::string& filePath, bool loop, float volume) {
    if (ended_ || !open_) return INVALID_AUDIO_ID;
    const int id = nextId_++;
    volume = std::clamp(volume, 0.0f, 1.0f);
    plays_[id] = Play{filePath, loop, volume, false, {}};
    palmora_web_audio_play(id, filePath.c_str(), loop ? 1 : 0, volume);
    return id;
}

// An id that has finished or been stopped is ignored. Entries exist only while the player is open,
// so the lookup also stands in for a check of open_.
void WebAudioPlayer::setVolume(int id, float volume) {
    auto it = plays_.find(id);
    if (it == plays_.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    palmora_web_audio_volume(id, it->second.volume);
}

float WebAudioPlayer::getVolume(int id) const {
    auto it = plays_.find(id);
    return it == plays_.end() ? 0.0f : it->second.volume;
}

// The flag lets only a real change through, so pausing twice reaches the browser once.
void WebAudioPlayer::pause(int id) {
    auto it = plays_.find(id);
    if (it == plays_.end() || it->second.paused) return;
    it->second.paused = true;
    palmora_web_audio_pause(id);
}

void WebAudioPlayer::resume(int id) {
    auto it = plays_.find(id);
    if (it == plays_.end() || !it->second.paused) return;
    it->second.paused = false;
    palmora_web_audio_resume(id);
}

// The entry goes together with its callback, so a stopped play does not report a finish, even if
// the browser had already queued one.
void WebAudioPlayer::stop(int id) {
    auto it = plays_.find(id);
    if (it == plays_.end()) return;
    plays_.erase(it);
    palmora_web_audio_stop(id);
}

// The entries' paused flags are not touched: getState() still says PLAYING for a sound silenced
// this way.
void WebAudioPlayer::pauseAll() {
    if (open_) palmora_web_audio_suspend(1);
}

void WebAudioPlayer::resumeAll() {
    if (open_) palmora_web_audio_suspend(0);
}

void WebAudioPlayer::stopAll() {
    for (auto& [id, p] : plays_) palmora_web_audio_stop(id);
    plays_.clear();
}

// A play that has ended is no longer in the map, so it reads as ERROR, the same as an id that
// never existed.
AudioPlayer::State WebAudioPlayer::getState(int id) const {
    auto it = plays_.find(id);
    if (it == plays_.end()) return State::ERROR;
    return it->second.paused ? State::PAUSED : State::PLAYING;
}

float WebAudioPlayer::getDuration(const std::string& filePath) {
    if (open_) {
        const float d = palmora_web_audio_duration(filePath.c_str());
        if (d >= 0) return d;
    }
    return SilentAudioPlayer::readDuration(filePath);  // from the header until decoded
}

void WebAudioPlayer::setFinishCallback(int id, FinishCallback cb) {
    auto it = plays_.find(id);
    if (it != plays_.end()) it->second.done = std::move(cb);
}

void WebAudioPlayer::preload(const std::string& filePath) {
    if (open_) palmora_web_audio_load(filePath.c_str());
}

void WebAudioPlayer::uncache(const std::string& filePath) {
    if (open_) palmora_web_audio_unload(filePath.c_str());
}

void WebAudioPlayer::uncacheAll() {
    if (open_) palmora_web_audio_unload("");
}

// Can be called more than once, and the destructor calls it too. The plays are stopped before the
// audio is closed, and clearing open_ turns the later browser calls off.
void WebAudioPlayer::end() {
    if (ended_) return;
    ended_ = true;
    stopAll();
    if (open_) palmora_web_audio_close();
    open_ = false;
}

void WebAudioPlayer::update(float) {
    if (!open_) return;
    int ids[64];
    const int n = palmora_web_audio_take_finished(ids, 64);
    for (int i = 0; i < n; ++i) {
        // For -7, play 7 is dropped. If it was stopped in the meantime, erase finds nothing and
        // nothing is logged.
        if (ids[i] < 0) {
            // As a file that cannot be played on the desktop: no sound and no callback.
            if (plays_.erase(-ids[i])) engine::log("sound %d cannot be decoded by this browser", -ids[i]);
            continue;
        }
        auto it = plays_.find(ids[i]);
        if (it == plays_.end()) continue;
        // The callback and path are taken out and the entry erased before the call, because the
        // callback may start or stop sounds, which would invalidate the iterator. During the
        // callback the id is already unknown.
        FinishCallback done = std::move(it->second.done);
        const std::string path = it->second.path;
        plays_.erase(it);
        if (done) done(ids[i], path);
    }
}

}  // namespace engine::web
