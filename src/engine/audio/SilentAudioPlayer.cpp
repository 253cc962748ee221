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

SilentAudioPlayer& silent() {
    static SilentAudioPlayer* p = new SilentAudioPlayer();
    return *p;
}
AudioPlayer* g_player = nullptr;

}  // namespace

AudioPlayer* getAudioPlayer() { return g_player ? g_player : &silent(); }
void setAudioPlayer(AudioPlayer* player) { g_player = player; }

float SilentAudioPlayer::readDuration(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary | std::ios::ate);
    if (!in) return -1;
    const auto end = in.tellg();
    if (end < 0) return -1;
    const auto size = static_cast<uint64_t>(end);
    in.seekg(0);
    std::vector<unsigned char> head(std::min<uint64_t>(size, 4096));
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    if (float d = sound::wavDuration(head.data(), head.size(), size); d >= 0) return d;
    if (head.size() < 4 || std::memcmp(head.data(), "OggS", 4) != 0) return -1;
    // The granule position of the last page counts the samples.
    in.clear();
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
    Clip c;
    c.path = full;
    c.loop = loop;
    c.volume = volume;
    float d = cache_[full];
    c.duration = d > 0 ? d : kUnknownDuration;
    int id = nextId_++;
    clips_[id] = std::move(c);
    return id;
}

void SilentAudioPlayer::setVolume(int id, float v) {
    auto it = clips_.find(id);
    if (it != clips_.end()) it->second.volume = v;
}

float SilentAudioPlayer::getVolume(int id) const {
    auto it = clips_.find(id);
    return it != clips_.end() ? it->second.volume : 0.0f;
}

void SilentAudioPlayer::pause(int id) {
    auto it = clips_.find(id);
    if (it != clips_.end()) it->second.paused = true;
}

void SilentAudioPlayer::resume(int id) {
    auto it = clips_.find(id);
    if (it != clips_.end()) it->second.paused = false;
}

void SilentAudioPlayer::stop(int id) { clips_.erase(id); }

void SilentAudioPlayer::pauseAll() {
    for (auto& [id, c] : clips_) c.paused = true;
}

void SilentAudioPlayer::resumeAll() {
    for (auto& [id, c] : clips_) c.paused = false;
}

void SilentAudioPlayer::stopAll() { clips_.clear(); }

AudioPlayer::State SilentAudioPlayer::getState(int id) const {
    auto it = clips_.find(id);
    if (it == clips_.end()) return State::ERROR;
    return it->second.paused ? State::PAUSED : State::PLAYING;
}

float SilentAudioPlayer::getDuration(const std::string& filePath) {
    std::string full = resolve(filePath);
    if (full.empty()) return -1;
    auto it = cache_.find(full);
    if (it != cache_.end()) return it->second;
    return readDuration(full);
}

void SilentAudioPlayer::setFinishCallback(int id, FinishCallback cb) {
    auto it = clips_.find(id);
    if (it != clips_.end()) it->second.onFinish = std::move(cb);
}

void SilentAudioPlayer::preload(const std::string& filePath) {
    std::string full = resolve(filePath);
    if (full.empty() || cache_.count(full)) return;
    cache_[full] = readDuration(full);
    // Nothing is decoded here, so this is where a headless run learns of a damaged sound.
    if (cache_[full] < 0) logMissing("sound '%s' cannot be read (damaged, or no WAV or Ogg file)", full.c_str());
}

void SilentAudioPlayer::uncache(const std::string& filePath) {
    std::string full = resolve(filePath);
    cache_.erase(full);
    // A clip whose data goes stops with it.
    for (auto it = clips_.begin(); it != clips_.end();) {
        if (it->second.path == full) it = clips_.erase(it);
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
    struct Done {
        int id;
        std::string path;
        FinishCallback cb;
    };
    std::vector<Done> done;
    for (auto it = clips_.begin(); it != clips_.end();) {
        Clip& c = it->second;
        if (!c.paused) c.time += dt;
        if (!c.paused && c.time + 1e-6 >= c.duration) {
            if (c.loop) {
                c.time = std::fmod(c.time, static_cast<double>(c.duration));
            } else {
                done.push_back({it->first, c.path, std::move(c.onFinish)});
                it = clips_.erase(it);
                continue;
            }
        }
        ++it;
    }
    // After the sweep: a callback may start the next clip.
    for (auto& d : done)
        if (d.cb) d.cb(d.id, d.path);
}

bool SilentAudioPlayer::isLoop(int id) const {
    auto it = clips_.find(id);
    return it != clips_.end() && it->second.loop;
}

float SilentAudioPlayer::getCurrentTime(int id) const {
    auto it = clips_.find(id);
    return it != clips_.end() ? static_cast<float>(it->second.time) : 0.0f;
}

std::string SilentAudioPlayer::getFilePath(int id) const {
    auto it = clips_.find(id);
    return it != clips_.end() ? it->second.path : std::string();
}

int SilentAudioPlayer::playingCount() const {
    int n = 0;
    for (auto& [id, c] : clips_)
        if (!c.paused) ++n;
    return n;
}

}  // namespace engine
