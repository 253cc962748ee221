/*
 * Keeps a table of plays and passes each change on to the browser through the palmora_web_audio
 * functions. play2d takes an id from plays_, and the same number names the play on the browser's
 * side, so both sides must change together. Ends come back the other way: the browser queues them
 * and update() hands them to the table. When no audio could be opened, play2d adds nothing, so
 * pause, resume, stop and setVolume find no entry and do nothing.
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

// The play is entered in the table before the browser hears of it, because the browser reports its
// end by this id. After end(), or without Web Audio, the caller gets INVALID_AUDIO_ID.
int WebAudioPlayer::play2d(const std::string& filePath, bool loop, float volume) {
    if (ended_ || !open_) return INVALID_AUDIO_ID;
    volume = std::clamp(volume, 0.0f, 1.0f);
    decltype(plays_)::Play p;
    p.path = filePath;
    p.loop = loop;
    p.volume = volume;
    const int id = plays_.add(std::move(p));
    palmora_web_audio_play(id, filePath.c_str(), loop ? 1 : 0, volume);
    return id;
}

void WebAudioPlayer::setVolume(int id, float volume) {
    auto* p = plays_.find(id);
    if (!p) return;
    // The clamped value is stored as well as sent, so getVolume answers from the table: a request
    // for 1.5 is kept as 1.0.
    p->volume = std::clamp(volume, 0.0f, 1.0f);
    palmora_web_audio_volume(id, p->volume);
}

float WebAudioPlayer::getVolume(int id) const { return plays_.volume(id); }

void WebAudioPlayer::pause(int id) {
    auto* p = plays_.find(id);
    // The paused flag lets a second pause, or a resume of a running play, return before it reaches
    // the browser.
    if (!p || p->paused) return;
    p->paused = true;
    palmora_web_audio_pause(id);
}

void WebAudioPlayer::resume(int id) {
    auto* p = plays_.find(id);
    if (!p || !p->paused) return;
    p->paused = false;
    palmora_web_audio_resume(id);
}

void WebAudioPlayer::stop(int id) {
    if (plays_.erase(id)) palmora_web_audio_stop(id);
}

// Acts on the whole output and leaves the paused flags in the table as they are.
void WebAudioPlayer::pauseAll() {
    if (open_) palmora_web_audio_suspend(1);
}

void WebAudioPlayer::resumeAll() {
    if (open_) palmora_web_audio_suspend(0);
}

// The table is cleared only after the loop, as erasing entries inside it would disturb the
// iteration.
void WebAudioPlayer::stopAll() {
    for (auto& [id, p] : plays_.plays()) palmora_web_audio_stop(id);
    plays_.clear();
}

AudioPlayer::State WebAudioPlayer::getState(int id) const { return plays_.state(id); }

float WebAudioPlayer::getDuration(const std::string& filePath) {
    if (open_) {
        const float d = palmora_web_audio_duration(filePath.c_str());
        if (d >= 0) return d;
    }
    return SilentAudioPlayer::readDuration(filePath);  // from the header until decoded
}

void WebAudioPlayer::setFinishCallback(int id, FinishCallback cb) { plays_.setCallback(id, std::move(cb)); }

void WebAudioPlayer::preload(const std::string& filePath) {
    if (open_) palmora_web_audio_load(filePath.c_str());
}

void WebAudioPlayer::uncache(const std::string& filePath) {
    if (open_) palmora_web_audio_unload(filePath.c_str());
}

void WebAudioPlayer::uncacheAll() {
    if (open_) palmora_web_audio_unload("");
}

// Runs once, from the caller or the destructor. The plays are stopped while the output is still
// open; clearing open_ afterwards turns later calls such as preload and update into no-ops.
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
    // One call takes at most 64 ids. They are copied out first, so a finish callback that starts
    // or stops plays does not disturb this loop. An entry of 7 means play 7 ended; -7 means its
    // clip cannot be decoded.
    const int n = palmora_web_audio_take_finished(ids, 64);
    for (int i = 0; i < n; ++i) {
        if (ids[i] < 0) {
            // As a file that cannot be played on the desktop: no sound and no callback.
            if (plays_.erase(-ids[i])) engine::log("sound %d cannot be decoded by this browser", -ids[i]);
            continue;
        }
        plays_.finish(ids[i]);
    }
}

}  // namespace engine::web
