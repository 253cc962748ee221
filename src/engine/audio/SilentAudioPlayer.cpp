#include "engine/audio/SilentAudioPlayer.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

SilentAudioPlayer& silent() {
    static SilentAudioPlayer* p = new SilentAudioPlayer();
    return *p;
}
AudioPlayer* g_player = nullptr;

uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint64_t le64(const unsigned char* p) { return le32(p) | (static_cast<uint64_t>(le32(p + 4)) << 32); }

float wavDuration(const std::vector<unsigned char>& b, uint64_t fileSize) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return -1;
    size_t pos = 12;
    uint32_t byteRate = 0;
    while (pos + 8 <= b.size()) {
        uint32_t size = le32(&b[pos + 4]);
        if (std::memcmp(&b[pos], "fmt ", 4) == 0 && pos + 8 + 12 <= b.size()) {
            byteRate = le32(&b[pos + 8 + 8]);
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            if (byteRate == 0) return -1;
            uint64_t avail = fileSize > pos + 8 ? fileSize - (pos + 8) : 0;
            uint64_t data = size == 0xFFFFFFFFu || size > avail ? avail : size;  // streamed or cut short
            return static_cast<float>(static_cast<double>(data) / byteRate);
        }
        pos += 8 + size + (size & 1);
    }
    return -1;
}

float oggDuration(const std::string& path, const std::vector<unsigned char>& head, uint64_t fileSize) {
    if (head.size() < 64 || std::memcmp(head.data(), "OggS", 4) != 0) return -1;
    double rate = 0, preSkip = 0;
    for (size_t i = 0; i + 16 < head.size(); ++i) {
        if (std::memcmp(&head[i], "\x01vorbis", 7) == 0) {
            rate = le32(&head[i + 12]);
            break;
        }
        if (std::memcmp(&head[i], "OpusHead", 8) == 0) {
            rate = 48000;
            preSkip = head[i + 10] | (head[i + 11] << 8);
            break;
        }
    }
    if (rate <= 0) return -1;
    // The granule position of the last page counts the samples.
    std::ifstream in(path, std::ios::binary);
    uint64_t tail = std::min<uint64_t>(fileSize, 65536);
    in.seekg(static_cast<std::streamoff>(fileSize - tail));
    std::vector<unsigned char> t(tail);
    in.read(reinterpret_cast<char*>(t.data()), static_cast<std::streamsize>(tail));
    for (size_t i = t.size() >= 14 ? t.size() - 14 : 0; i-- > 0;) {
        if (std::memcmp(&t[i], "OggS", 4) == 0) {
            double samples = static_cast<double>(le64(&t[i + 6])) - preSkip;
            return samples > 0 ? static_cast<float>(samples / rate) : -1;
        }
    }
    return -1;
}

}  // namespace

AudioPlayer* getAudioPlayer() { return g_player ? g_player : &silent(); }
void setAudioPlayer(AudioPlayer* player) { g_player = player; }

float SilentAudioPlayer::readDuration(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary | std::ios::ate);
    if (!in) return -1;
    auto size = static_cast<uint64_t>(in.tellg());
    in.seekg(0);
    std::vector<unsigned char> head(std::min<uint64_t>(size, 4096));
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    if (float d = wavDuration(head, size); d >= 0) return d;
    return oggDuration(fullPath, head, size);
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
