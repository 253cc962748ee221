/*
 * Plays one music track at a time and any number of effects through the engine's audio player,
 * addressing sounds by key. A key is turned into a file name by the loaded list, or used as the
 * name itself, and then into a full path. Music state is the player's id, the key, the track's
 * intended volume and one fade record; starting, stopping, pausing and resuming either act at once
 * or set up that record, which a per-frame timer carries out. Effects have no fades, but may share
 * numbered channels where a new sound cuts off the last.
 */
#include "audio/AudioManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/Vol.h"
#include "engine/Log.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/files/FileUtils.h"

namespace {

AudioManager* s_instance = nullptr;
constexpr const char* kFadeTimerKey = "AudioManager.fade";

engine::AudioPlayer* player() { return engine::getAudioPlayer(); }

// Extensions tried, in order, for a file name given without one.
const std::vector<std::string>& platformExtensions() {
#if defined(__ANDROID__)
    static const std::vector<std::string> ext{".m4a", ".ogg", ".mp3"};
#elif defined(__APPLE__) && defined(PALMORA_TARGET_IOS)
    static const std::vector<std::string> ext{".m4a", ".caf", ".mp3"};
#elif defined(_WIN32)
    static const std::vector<std::string> ext{".mp3", ".ogg"};
#else
    static const std::vector<std::string> ext{".wav"};
#endif
    return ext;
}

// A list-file number as a float; out-of-range values are clamped rather than overflowing.
float toFloat(const nlohmann::json& v) {
    // Anything that is not a number counts as 0, and 1e300 becomes FLT_MAX.
    if (!v.is_number()) return 0.0f;
    double d = v.get<double>();
    if (std::isnan(d)) return 0.0f;
    return static_cast<float>(std::clamp(d, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

}  // namespace

AudioManager* AudioManager::getInstance() {
    if (!s_instance) {
        // The pointer is set before the hooks are registered, so a hook that calls getInstance
        // finds this object and does not create another. The hooks look the instance up on each
        // call and so hold no pointer that deleteInstance could leave dangling; a hook that runs
        // after a deletion creates a new manager.
        s_instance = new AudioManager();
        // Volume steps changed in the settings reach the music at once.
        Vol::setAudioHooks({[](float v) { AudioManager::getInstance()->setBgmVolume(v, true); },
                            [](float v) { AudioManager::getInstance()->setSeVolume(v); }});
    }
    return s_instance;
}

void AudioManager::deleteInstance() {
    delete s_instance;
    s_instance = nullptr;
}

AudioManager::AudioManager() {
    channels_.fill(kInvalidId);
    scheduler_ = engine::Director::getInstance()->getScheduler();
}

// The timer's callback captures this object, so it must be unscheduled before the object goes.
AudioManager::~AudioManager() { stopFadeTimer(); }

// --- list file ---------------------------------------------------------------------------

bool AudioManager::readAudioListFile(const std::string& fileName) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(fileName);
    if (text.empty()) {
        engine::log("AudioManager: audio list '%s' is missing or empty; keys are used as file names",
                    fileName.c_str());
        return false;
    }
    // nlohmann's parser keeps its own stack (deep nesting cannot overflow ours) and checks
    // UTF-8; it replaced a reader whose internal stack tripped UBSan on every parse.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        engine::log("AudioManager: audio list '%s' is not valid JSON; nothing changed", fileName.c_str());
        return false;
    }
    if (!doc.is_object()) {
        engine::log("AudioManager: audio list '%s' must hold an object at its root; nothing changed",
                    fileName.c_str());
        return false;
    }

    // The lists are filled locally and moved into the members only at the end, so a file rejected
    // above leaves the old ones in force. A valid file replaces all of them: a section it lacks
    // ends up empty.
    std::map<std::string, std::string> bgm;
    std::map<std::string, BgmLoopParams> loops;
    std::map<std::string, std::string> se;

    // Duplicate names: the later member wins (the parser keeps the last one).
    if (auto g = doc.find("BGM"); g != doc.end() && g->is_object()) {
        for (const auto& [key, v] : g->items()) {
            // An entry is either a plain name or an array with the name and two numbers. ["a.ogg",
            // 1.5, 20] stores the pair (1.5, 20), ["a.ogg", 1.5] stores (1.5, 0), and a plain name
            // stores no pair. Other kinds of value are skipped.
            if (v.is_string()) {
                bgm[key] = v.get<std::string>();
                loops.erase(key);
            } else if (v.is_array() && !v.empty() && v[0].is_string()) {
                bgm[key] = v[0].get<std::string>();
                BgmLoopParams p{0.0f, 0.0f};
                if (v.size() > 1) p.first = toFloat(v[1]);
                if (v.size() > 2) p.second = toFloat(v[2]);
                loops[key] = p;
            }
        }
    }
    if (auto g = doc.find("SE"); g != doc.end() && g->is_object()) {
        for (const auto& [key, v] : g->items())
            if (v.is_string()) se[key] = v.get<std::string>();
    }

    bgmList_ = std::move(bgm);
    bgmLoopParams_ = std::move(loops);
    seList_ = std::move(se);
    audioListFile_ = fileName;
    return true;
}

// --- file names --------------------------------------------------------------------------

std::string AudioManager::getFileName(AudioType type, const std::string& key) {
    // A key missing from the list serves as the file name itself, so sounds can be played without
    // any list.
    std::string name = key;
    if (!audioListFile_.empty()) {
        const auto& list = type == AudioType::BGM ? bgmList_ : seList_;
        if (auto it = list.find(key); it != list.end()) name = it->second;
    }
    auto* fu = engine::FileUtils::getInstance();
    // A dot anywhere makes the name count as complete, and no extension is tried. If such a file
    // is missing the result is empty, which callers take as nothing to play. A name without a dot
    // comes back bare when no extension fits, and callers pass that on to the player. Each missing
    // name is logged once, because insert reports true only the first time.
    if (name.find('.') != std::string::npos) {
        if (fu->isFileExist(name)) return name;
        if (reportedMissing_.insert(name).second)
            engine::logMissing("missing sound file '%s' for audio key '%s' (check audio.json and the sound folder)",
                               name.c_str(), key.c_str());
        return {};
    }
    for (const auto& ext : platformExtensions()) {
        if (fu->isFileExist(name + ext)) return name + ext;
    }
    if (reportedMissing_.insert(name).second)
        engine::logMissing("missing sound file '%s' for audio key '%s' (no %s file found)", name.c_str(),
                           key.c_str(), platformExtensions().front().c_str());
    return name;
}

std::string AudioManager::fullPath(const std::string& fileName) const {
    std::string full = engine::FileUtils::getInstance()->fullPathForFilename(fileName);
    // An unresolved name is passed on as it is. Playing, preloading and releasing all come through
    // here, so they give the player the same path for the same file.
    return full.empty() ? fileName : full;
}

// --- music -------------------------------------------------------------------------------

int AudioManager::playBgm(const std::string& key, float fadeSeconds, bool loop, float volume) {
    const std::string file = getFileName(AudioType::BGM, key);
    if (file.empty()) return kInvalidId;

    // A paused track does not count as playing, so asking for its key again starts it from the
    // beginning. If the track plays and is not fading out, it is left alone and the volume passed
    // in is not applied.
    if (key == bgmKey_ && isPlayingBgm()) {
        // Never restart the track that plays. One that is fading away to stop or pause is
        // brought back instead of being left to vanish right after this call.
        if (fade_.kind == FadeKind::OutThenStop || fade_.kind == FadeKind::OutThenPause) {
            bgmTrackVolume_ = volume;
            if (fadeSeconds > 0.0f) {
                startFade(FadeKind::In, currentBgmLevel(), volume, fadeSeconds);
            } else {
                // Dropping the record is enough to cancel the fade; the timer finds nothing to do
                // on its next frame and unschedules itself.
                fade_ = Fade{};
                player()->setVolume(bgmId_, volume);
            }
        }
        return bgmId_;
    }

    // The old track must be stopped before bgmId_ and bgmKey_ are overwritten, as both are needed
    // to stop it and release its file.
    stopBgm(0.0f, true);

    const bool fading = fadeSeconds > 0.0f;
    bgmId_ = player()->play2d(fullPath(file), loop, fading ? 0.0f : volume);
    bgmTrackVolume_ = volume;
    if (fading) startFade(FadeKind::In, 0.0f, volume, fadeSeconds);
    // Only looping tracks get the callback, which starts them again should the player report an
    // end. It goes through s_instance, as the manager may have been deleted by then.
    if (loop) {
        player()->setFinishCallback(bgmId_, [](int audioId, const std::string&) {
            if (s_instance) s_instance->onBgmFinished(audioId);
        });
    }
    bgmKey_ = key;
    return bgmId_;
}

int AudioManager::playBgm(const std::string& key, float fadeSeconds, bool loop) {
    return playBgm(key, fadeSeconds, loop, bgmVolume_);
}

void AudioManager::onBgmFinished(int audioId) {
    if (audioId != bgmId_ || bgmKey_.empty()) return;  // a track already replaced
    // The key is copied because stopping clears bgmKey_. That clearing also makes playBgm start
    // the track anew instead of treating it as already playing. The file is not released, since it
    // is needed again at once.
    const std::string key = bgmKey_;
    // The track's current level, so a volume change made while it played survives the restart.
    const float volume = bgmTrackVolume_;
    stopBgm(0.0f, false);
    playBgm(key, 0.0f, true, volume);
}

void AudioManager::stopBgm(float fadeSeconds, bool release) {
    if (fadeSeconds > 0.0f && bgmId_ != kInvalidId) {
        // The release flag travels in the fade record and is acted on when the fade ends.
        startFade(FadeKind::OutThenStop, currentBgmLevel(), 0.0f, fadeSeconds, release);
        return;
    }
    stopBgmEngine(release);
}

// Releasing comes before the key is cleared, because releaseBgm finds the file through bgmKey_.
// Resetting the fade first keeps an old one from acting on the next track.
void AudioManager::stopBgmEngine(bool release) {
    fade_ = Fade{};
    player()->stop(bgmId_);
    if (release) releaseBgm();
    bgmId_ = kInvalidId;
    bgmKey_.clear();
}

void AudioManager::pauseBgm(float fadeSeconds) {
    if (fadeSeconds > 0.0f && bgmId_ != kInvalidId) {
        // A stop already under way wins over a pause.
        if (fade_.kind != FadeKind::OutThenStop)
            startFade(FadeKind::OutThenPause, currentBgmLevel(), 0.0f, fadeSeconds);
        return;
    }
    pauseBgmEngine();
}

void AudioManager::pauseBgmEngine() {
    if (fade_.kind == FadeKind::OutThenPause) {
        // The fade was heading here anyway; leave the track at its level for the resume.
        fade_ = Fade{};
        player()->setVolume(bgmId_, bgmTrackVolume_);
    }
    // Any other fade is frozen with the track and carries on after the resume.
    player()->pause(bgmId_);
}

void AudioManager::resumeBgm(float fadeSeconds) {
    // Resuming does not cancel a stop: a track paused in the middle of its fade-out runs again so
    // that the fade can finish.
    if (fade_.kind == FadeKind::OutThenStop) {
        player()->resume(bgmId_);
        return;
    }
    if (fadeSeconds > 0.0f && bgmId_ != kInvalidId) {
        const bool paused = player()->getState(bgmId_) == engine::AudioPlayer::State::PAUSED;
        const float from = paused ? 0.0f : currentBgmLevel();
        // A paused track is made silent before it runs again, so no moment at the old level is
        // heard. One caught while fading out to a pause rises from its present level instead. A
        // track that simply plays gets no new fade.
        if (paused) player()->setVolume(bgmId_, 0.0f);
        if (paused || fade_.kind == FadeKind::OutThenPause)
            startFade(FadeKind::InAfterResume, from, bgmTrackVolume_, fadeSeconds);
        player()->resume(bgmId_);
        return;
    }
    if (fade_.kind == FadeKind::OutThenPause) {
        fade_ = Fade{};
        player()->setVolume(bgmId_, bgmTrackVolume_);
    }
    player()->resume(bgmId_);
}

bool AudioManager::isPlayingBgm() const {
    // Stopping clears the key, so an empty key answers without asking the player.
    if (bgmKey_.empty()) return false;
    return player()->getState(bgmId_) == engine::AudioPlayer::State::PLAYING;
}

void AudioManager::setBgmVolume(float volume, bool store) {
    // A stored volume also becomes the default for later tracks; otherwise the change lasts only
    // for the present one.
    if (store) bgmVolume_ = volume;
    bgmTrackVolume_ = volume;
    switch (fade_.kind) {
        case FadeKind::In:
        case FadeKind::InAfterResume:
            // Only the target moves, not the start or the elapsed time. Halfway from 0 to 1 the
            // level is 0.5; with a new target of 0.5 it is worked out as 0.25 on the next frame.
            fade_.to = volume;  // the fade carries on towards the new level
            break;
        case FadeKind::OutThenStop:
        case FadeKind::OutThenPause:
            break;  // the track is on its way out; the new level applies after a pause
        case FadeKind::None:
            player()->setVolume(bgmId_, volume);
            break;
    }
}

void AudioManager::releaseBgm() {
    // Without a key there is no file to look up, so this must run while bgmKey_ is still set.
    if (bgmKey_.empty()) return;
    const std::string file = getFileName(AudioType::BGM, bgmKey_);
    if (!file.empty()) player()->uncache(fullPath(file));
}

void AudioManager::preloadBgm(const std::string& key) {
    const std::string file = getFileName(AudioType::BGM, key);
    if (!file.empty()) player()->preload(fullPath(file));
}

// --- fades -------------------------------------------------------------------------------

float AudioManager::currentBgmLevel() const {
    if (fade_.kind != FadeKind::None && fade_.duration > 0.0f) {
        // Straight-line interpolation with progress held at 1. From 0.8 to 0 over 2 s, after 0.5 s
        // p is 0.25 and the level 0.6. A new fade that starts here takes over at that level
        // without a jump.
        const float p = std::min(fade_.now / fade_.duration, 1.0f);
        return fade_.from + (fade_.to - fade_.from) * p;
    }
    return bgmId_ == kInvalidId ? 0.0f : player()->getVolume(bgmId_);
}

void AudioManager::startFade(FadeKind kind, float from, float to, float seconds, bool release) {
    // Replaces whatever fade was under way; the elapsed time starts at 0. Setting the volume to
    // the start level right away covers the time until the first timer step.
    fade_ = Fade{kind, from, to, 0.0f, seconds, release};
    player()->setVolume(bgmId_, from);
    startFadeTimer();
}

// The fade is stepped by a per-frame timer that runs only while a fade is under way. The
// scheduler is looked up again each time: tests reset the director, which replaces it.
void AudioManager::startFadeTimer() {
    scheduler_ = engine::Director::getInstance()->getScheduler();
    // One timer serves successive fades: if it is still scheduled, it simply picks up the new
    // record.
    if (!scheduler_ || scheduler_->isScheduled(kFadeTimerKey, this)) return;
    scheduler_->schedule([this](float dt) { update(dt); }, this, 0.0f, false, kFadeTimerKey);
}

void AudioManager::stopFadeTimer() {
    auto* s = engine::Director::getInstance()->getScheduler();
    if (s) s->unschedule(kFadeTimerKey, this);
}

void AudioManager::update(float dt) {
    // This is also how the timer ends after a fade: finishing clears the record, and the next
    // frame comes here and unschedules it.
    if (fade_.kind == FadeKind::None || bgmId_ == kInvalidId) {
        fade_ = Fade{};
        stopFadeTimer();
        return;
    }
    // A paused track holds its fade until it is resumed.
    if (player()->getState(bgmId_) != engine::AudioPlayer::State::PLAYING) return;
    // A negative time step counts as 0, so a fade cannot run backwards.
    fade_.now += std::max(dt, 0.0f);
    if (fade_.now >= fade_.duration) {
        finishFade();
        return;
    }
    player()->setVolume(bgmId_, currentBgmLevel());
}

void AudioManager::finishFade() {
    // The record is copied and cleared first, because the stop below resets fade_ as well and the
    // release flag is still needed.
    const Fade f = fade_;
    fade_ = Fade{};
    switch (f.kind) {
        case FadeKind::In:
        case FadeKind::InAfterResume:
            player()->setVolume(bgmId_, f.to);
            break;
        case FadeKind::OutThenStop:
            stopBgmEngine(f.release);
            break;
        case FadeKind::OutThenPause:
            player()->pause(bgmId_);
            // The level is restored only after the pause, so the rise is not heard and a later
            // resume without a fade starts at the proper volume.
            player()->setVolume(bgmId_, bgmTrackVolume_);
            break;
        case FadeKind::None:
            break;
    }
}

// --- effects -----------------------------------------------------------------------------

int AudioManager::playSe(const std::string& key, int channel, bool loop, float volume) {
    const std::string file = getFileName(AudioType::SE, key);
    if (file.empty()) return kInvalidId;
    // A channel outside 0 to kChannelCount - 1, such as the -1 passed by other overloads, means
    // the sound plays freely and cuts off nothing. Within the range, a second sound on channel 0
    // stops the first. A key without a file has already returned, leaving the channel's present
    // sound running.
    const bool channelled = channel >= 0 && channel < kChannelCount;
    if (channelled) player()->stop(channels_[channel]);
    const int id = player()->play2d(fullPath(file), loop, volume);
    if (channelled) channels_[channel] = id;
    return id;
}

int AudioManager::playSe(const std::string& key, int channel) { return playSe(key, channel, false, seVolume_); }

int AudioManager::playSe(const std::string& key, bool loop, float volume) { return playSe(key, -1, loop, volume); }

// The type of the second argument picks the overload: playSe(key, 1) names channel 1, while
// playSe(key, true) loops without a channel.
int AudioManager::playSe(const std::string& key, bool loop) { return playSe(key, -1, loop, seVolume_); }

void AudioManager::stopSe(int soundId) { player()->stop(soundId); }

void AudioManager::preloadSe(const std::string& key) {
    const std::string file = getFileName(AudioType::SE, key);
    if (!file.empty()) player()->preload(fullPath(file));
}

void AudioManager::releaseSe(const std::string& key) {
    const std::string file = getFileName(AudioType::SE, key);
    if (!file.empty()) player()->uncache(fullPath(file));
}

// Empties the player's whole cache, music included, not just the effects.
void AudioManager::releaseAll() { player()->uncacheAll(); }

int AudioManager::getChannelId(int channel) const {
    // The id is that of the last sound started on the channel and is not cleared when that sound
    // ends.
    return channel >= 0 && channel < kChannelCount ? channels_[channel] : kInvalidId;
}

// --- misc --------------------------------------------------------------------------------

void AudioManager::initVolume(float bgmVolume, float seVolume) {
    // Sets only the defaults for sounds started later; unlike setBgmVolume, it does not touch a
    // track that already plays.
    bgmVolume_ = bgmVolume;
    seVolume_ = seVolume;
}

void AudioManager::endAudioEngine() { player()->end(); }

bool AudioManager::isMobileDevice() {
#if defined(__ANDROID__) || defined(PALMORA_TARGET_IOS)
    return true;
#else
    return false;
#endif
}

int playEffect(const std::string& key) {
    // The volume comes from the current settings step on each call, not from the manager's stored
    // effect volume.
    return AudioManager::getInstance()->playSe(key, false, Vol::stepToVolume(Vol::getIns()->getVolSE()));
}
