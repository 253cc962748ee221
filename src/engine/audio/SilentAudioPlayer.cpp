/*
 * Plays sounds in name only: each play is a table entry with a clock, and update() moves the
 * clocks until a clip's length has passed. preload reads a length from the file and keeps it in
 * cache_ by full path, where play2d picks it up for the new entry. Calls with an unknown or
 * finished id find no entry, so they change nothing or return a neutral value. The process-wide
 * player pointer lives here too, with a silent player behind it. After end() play2d refuses every
 * file until restart().
 */
#include "engine/audio/SilentAudioPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/Log.h"
#include "engine/audio/SoundHeader.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

// Made on first use and never deleted, so it can still be called while statics are being
// destroyed.
SilentAudioPlayer& silent() {
    static SilentAudioPlayer* p = new SilentAudioPlayer();
    return *p;
}
AudioPlayer* g_player = nullptr;

}  // namespace

// Passing null to setAudioPlayer brings the silent player back, so the result here is never null.
AudioPlayer* getAudioPlayer() { return g_player ? g_player : &silent(); }
void setAudioPlayer(AudioPlayer* player) { g_player = player; }

float SilentAudioPlayer::readDuration(const std::string& fullPath) {
    // Opened at the end, so that tellg gives the file's size.
    std::ifstream in(fullPath, std::ios::binary | std::ios::ate);
    if (!in) return -1;
    const auto end = in.tellg();
    if (end < 0) return -1;
    const auto size = static_cast<uint64_t>(end);
    in.seekg(0);
    std::vector<unsigned char> head(std::min<uint64_t>(size, 4096));
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // Cut to the bytes really read, so the parsers never see filler from a short read.
    head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    if (float d = sound::wavDuration(head.data(), head.size(), size); d >= 0) return d;
    if (head.size() < 4 || std::memcmp(head.data(), "OggS", 4) != 0) return -1;
    // The granule position of the last page counts the samples.
    in.clear();
    // A file of 100000 bytes is read from offset 34464; one of 5000 bytes is read whole again,
    // from 0.
    const uint64_t tailSize = std::min<uint64_t>(size, 65536);
    in.seekg(static_cast<std::streamoff>(size - tailSize));
    std::vector<unsigned char> tail(tailSize);
    in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    tail.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return sound::oggDuration(head.data(), head.size(), tail.data(), tail.size());
}

std::string SilentAudioPlayer::resolve(const std::string& filePath) const {
    return FileUtils::getInstance()->fullPathForFilename(filePath);
}

int SilentAudioPlayer::play2d(const std::string& filePath, bool loop, float volume) {
    if (ended_) return INVALID_AUDIO_ID;
    std::string full = resolve(filePath);
    if (full.empty()) {
        logMissing("missing sound '%s'", filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    preload(full);
    decltype(clips_)::Play c;
    c.path = full;
    c.loop = loop;
    c.volume = volume;
    float d = cache_[full];
    // Unreadable (-1) and empty (0) lengths both become 1 s, which also keeps the fmod in update()
    // from dividing by 0.
    c.extra.duration = d > 0 ? d : kUnknownDuration;
    return clips_.add(std::move(c));
}

void SilentAudioPlayer::setVolume(int id, float v) {
    if (auto* c = clips_.find(id)) c->volume = v;
}

float SilentAudioPlayer::getVolume(int id) const { return clips_.volume(id); }

void SilentAudioPlayer::pause(int id) {
    if (auto* c = clips_.find(id)) c->paused = true;
}

void SilentAudioPlayer::resume(int id) {
    if (auto* c = clips_.find(id)) c->paused = false;
}

void SilentAudioPlayer::stop(int id) { clips_.erase(id); }

void SilentAudioPlayer::pauseAll() {
    for (auto& [id, c] : clips_.plays()) c.paused = true;
}

void SilentAudioPlayer::resumeAll() {
    for (auto& [id, c] : clips_.plays()) c.paused = false;
}

void SilentAudioPlayer::stopAll() { clips_.clear(); }

AudioPlayer::State SilentAudioPlayer::getState(int id) const { return clips_.state(id); }

float SilentAudioPlayer::getDuration(const std::string& filePath) {
    std::string full = resolve(filePath);
    if (full.empty()) return -1;
    auto it = cache_.find(full);
    if (it != cache_.end()) return it->second;
    // Not stored: asking for a length does not make the file count as cached.
    return readDuration(full);
}

void SilentAudioPlayer::setFinishCallback(int id, FinishCallback cb) { clips_.setCallback(id, std::move(cb)); }

void SilentAudioPlayer::preload(const std::string& filePath) {
    std::string full = resolve(filePath);
    // A failed read is cached as -1 too, so a damaged file is read and logged once, until it is
    // uncached.
    if (full.empty() || cache_.count(full)) return;
    cache_[full] = readDuration(full);
    // Nothing is decoded here, so this is where a headless run learns of a damaged sound.
    if (cache_[full] < 0) logMissing("sound '%s' cannot be read (damaged, or no WAV or Ogg file)", full.c_str());
}

void SilentAudioPlayer::uncache(const std::string& filePath) {
    std::string full = resolve(filePath);
    cache_.erase(full);
    // A clip whose data goes stops with it.
    auto& plays = clips_.plays();
    for (auto it = plays.begin(); it != plays.end();) {
        // erase returns the next entry, so the loop only steps forward itself when it keeps one.
        // The finish callback of an erased clip does not run.
        if (it->second.path == full) it = plays.erase(it);
        else ++it;
    }
}

void SilentAudioPlayer::uncacheAll() {
    cache_.clear();
    clips_.clear();
}

void SilentAudioPlayer::end() {
    uncacheAll();
    ended_ = true;
}

void SilentAudioPlayer::update(float dt) {
    std::vector<std::pair<int, decltype(clips_)::Play>> done;
    std::vector<int> ended;
    for (auto& [id, c] : clips_.plays()) {
        if (c.paused) continue;
        c.extra.time += dt;
        // The margin absorbs rounding in the summed steps: a 1 s clip at 0.9999995 s counts as
        // ended.
        if (c.extra.time + 1e-6 < c.extra.duration) continue;
        // The excess carries over: a looping 1 s clip at 0.9 s, moved by 0.25 s, goes on at 0.15
        // s. A loop never reports an end.
        if (c.loop) c.extra.time = std::fmod(c.extra.time, static_cast<double>(c.extra.duration));
        else ended.push_back(id);
    }
    // Taken out only now, since erasing inside the loop above would invalidate its iterator. Each
    // id was just seen in the table, so take() has a value.
    for (int id : ended) done.emplace_back(id, *clips_.take(id));
    // After the sweep: a callback may start the next clip.
    for (auto& [id, c] : done)
        if (c.done) c.done(id, c.path);
}

bool SilentAudioPlayer::isLoop(int id) const {
    const auto* c = clips_.find(id);
    return c && c->loop;
}

float SilentAudioPlayer::getCurrentTime(int id) const {
    const auto* c = clips_.find(id);
    // For a looping clip, the position within the current round.
    return c ? static_cast<float>(c->extra.time) : 0.0f;
}

std::string SilentAudioPlayer::getFilePath(int id) const {
    const auto* c = clips_.find(id);
    return c ? c->path : std::string();
}

int SilentAudioPlayer::playingCount() const {
    int n = 0;
    for (auto& [id, c] : clips_.plays())
        if (!c.paused) ++n;
    return n;
}

}  // namespace engine
