/*
 * Plays sound files through SDL_mixer and tracks which play id sits on which channel or on the
 * music stream. play2d() writes the id into an owner slot before it starts the mixer; the finished
 * hooks clear the slot and queue the id, and update() takes the queue and finishes those plays. A
 * play counts as live only while its slot still carries its id, which ended() tests before a
 * channel is touched. halt() clears the slot first, so a stopped play is not queued as finished.
 * Loaded clips stay in clips_ until they are uncached or the player ends.
 */
#include "engine/sdl/SdlAudioPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <set>

#ifdef PALMORA_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include "engine/Log.h"

namespace engine::sdl {

namespace {
constexpr int kChannels = 32;
constexpr int kMaxChannels = 64;
SdlAudioPlayer* g_player = nullptr;  // the mixer's callbacks carry no user pointer

int toMixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

#ifdef PALMORA_HAVE_ALSA
// ALSA prints every failed probe of a machine without sound card to stderr; they are
// trace lines here, and the player reads the one line below.
void quietAlsa(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    if (!engine::isVerbose()) return;
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    engine::trace("ALSA %s:%d (%s): %s", file, line, function, buf);
}
#endif

bool openMixer() {
#ifdef PALMORA_HAVE_ALSA
    snd_lib_error_set_handler(&quietAlsa);
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // SDL counts subsystem starts, so the one taken above is given back when the mixer does
        // not open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

SdlAudioPlayer::SdlAudioPlayer(bool silentDriver) {
    if (g_player) {
        // This instance keeps open_ false, so its end() returns at once and leaves the first
        // player's mixer and hooks alone.
        engine::log("a second audio player was started while one is open; it stays silent");
        return;
    }
    // SDL reads the hint when audio starts, so it has to be set before openMixer() and can be
    // reset right after.
    if (silentDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    open_ = openMixer();
    silent_ = open_ && silentDriver;
    if (silentDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!open_) {
        engine::log("no sound device: the game runs silently (%s)", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    // The index into owner_ is the mixer's channel number, so both sizes must match. owner_ and
    // g_player are in place before the hooks are registered, because a hook reads both.
    owner_.assign(kChannels, -1);
    g_player = this;
    Mix_ChannelFinished(&SdlAudioPlayer::onChannelFinished);
    Mix_HookMusicFinished(&SdlAudioPlayer::onMusicFinished);
}

SdlAudioPlayer::~SdlAudioPlayer() { end(); }

// Called from inside the mixer when a channel stops. A slot of -1 means halt() has already
// released it, so a deliberate stop adds nothing to finished_; otherwise the id is queued and the
// slot freed in one locked step.
void SdlAudioPlayer::onChannelFinished(int channel) {
    SdlAudioPlayer* self = g_player;
    if (!self) return;
    std::lock_guard lock(self->mutex_);
    if (channel >= 0 && channel < static_cast<int>(self->owner_.size()) && self->owner_[channel] != -1) {
        self->finished_.push_back(self->owner_[channel]);
        self->owner_[channel] = -1;
    }
}

void SdlAudioPlayer::onMusicFinished() {
    SdlAudioPlayer* self = g_player;
    if (!self) return;
    std::lock_guard lock(self->mutex_);
    if (self->musicOwner_ != -1) {
        self->finished_.push_back(self->musicOwner_);
        self->musicOwner_ = -1;
    }
}

// Returns the entry for a path with the wanted form loaded, or nullptr when loading fails. One
// entry can hold both a chunk and a music handle, each loaded when first needed. The pointer leads
// into a std::map, so adding other clips does not move it; erasing this path ends it.
SdlAudioPlayer::Clip* SdlAudioPlayer::clip(const std::string& path, bool asMusic) {
    Clip& c = clips_[path];
    if (asMusic && !c.music) {
        c.music = Mix_LoadMUS(path.c_str());
        if (c.music && c.seconds < 0) c.seconds = static_cast<float>(Mix_MusicDuration(c.music));
    } else if (!asMusic && !c.chunk) {
        c.chunk = Mix_LoadWAV(path.c_str());
        if (c.chunk) {
            int freq = 0, channels = 0;
            Uint16 format = 0;
            Mix_QuerySpec(&freq, &format, &channels);
            // The loaded chunk is already in the output format, so its length follows from the
            // mixer's settings: 16-bit stereo makes 4 bytes a frame, and at 44100 Hz 176400 bytes
            // last one second.
            const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
            if (freq > 0 && frameBytes > 0)
                c.seconds = static_cast<float>(c.chunk->alen) / static_cast<float>(freq * frameBytes);
        }
    }
    if ((asMusic && !c.music) || (!asMusic && !c.chunk)) {
        static std::set<std::string> warned;
        if (warned.insert(path).second) engine::logMissing("missing sound '%s': %s", path.c_str(), Mix_GetError());
        // An entry with neither form is dropped, so a later call tries the file again; one that
        // holds the other form stays.
        if (!c.music && !c.chunk) clips_.erase(path);
        return nullptr;
    }
    return &c;
}

int SdlAudioPlayer::freeChannel(int id) {
    // The channel is claimed before it starts, so the mixer thread always knows whose
    // clip ended, even for a click shorter than one mixing buffer.
    const int n = static_cast<int>(owner_.size());
    for (int ch = 0; ch < n; ++ch) {
        int o;
        {
            // mutex_ is held just for the slot, not across a mixer call. The finished hooks take
            // mutex_ while the mixer holds its own audio lock, so taking the two in the opposite
            // order could deadlock.
            std::lock_guard lock(mutex_);
            o = owner_[ch];
        }
        if (o == -1 && !Mix_Playing(ch)) {
            std::lock_guard lock(mutex_);
            owner_[ch] = id;
            return ch;
        }
    }
    // Growth goes from 32 to 48 to 64 channels, and after that a full table gives -1. Channel n is
    // the first of the new ones, so with 32 busy the caller gets channel 32.
    if (n >= kMaxChannels) return -1;
    Mix_AllocateChannels(n + 16);
    std::lock_guard lock(mutex_);
    owner_.resize(n + 16, -1);
    owner_[n] = id;
    return n;
}

int SdlAudioPlayer::play2d(const std::string& filePath, bool loop, float volume) {
    if (!open_ || filePath.empty()) return INVALID_AUDIO_ID;
    // The slot needs the id before the play is in the table, so plays_.add() further down must
    // hand out this same id; ended() compares the two.
    const int id = plays_.nextId();
    bool streamFree;
    {
        std::lock_guard lock(mutex_);
        streamFree = musicOwner_ == -1;
    }
    if (loop && streamFree && !Mix_PlayingMusic()) {
        if (Clip* c = clip(filePath, true)) {
            {
                std::lock_guard lock(mutex_);
                musicOwner_ = id;
            }
            Mix_VolumeMusic(toMixVolume(volume));
            if (Mix_PlayMusic(c->music, -1) == 0) return plays_.add(Play{filePath, true, volume, false, {}, {-1}});
            // The stream did not start: it is given back, and control falls through to play the
            // file as a looping chunk on a channel.
            std::lock_guard lock(mutex_);
            musicOwner_ = -1;
        }
    }
    Clip* c = clip(filePath, false);
    if (!c) return INVALID_AUDIO_ID;
    const int ch = freeChannel(id);
    if (ch < 0) {
        engine::log("all %d sound channels are busy; '%s' is skipped", kMaxChannels, filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    // A channel keeps the volume of its previous play, so the new one is set before the first
    // sample is mixed.
    Mix_Volume(ch, toMixVolume(volume));
    if (Mix_PlayChannel(ch, c->chunk, loop ? -1 : 0) < 0) {
        std::lock_guard lock(mutex_);
        owner_[ch] = -1;
        return INVALID_AUDIO_ID;
    }
    return plays_.add(Play{filePath, loop, volume, false, {}, {ch}});
}

// Compares ids instead of looking for -1, because a freed channel can be taken again: if play 5
// ended on channel 3 and play 9 now has it, owner_[3] is 9 and play 5 counts as ended.
bool SdlAudioPlayer::ended(int id, const Play& p) const {
    std::lock_guard lock(mutex_);
    const int ch = p.extra.channel;
    if (ch < 0) return musicOwner_ != id;
    return ch >= static_cast<int>(owner_.size()) || owner_[ch] != id;
}

bool SdlAudioPlayer::isOnMusicStream(int audioId) const {
    const Play* p = plays_.find(audioId);
    return p && p->extra.channel < 0 && !ended(audioId, *p);
}

void SdlAudioPlayer::halt(int id, Play& p) {
    const int ch = p.extra.channel;
    bool mine = false;
    {
        std::lock_guard lock(mutex_);
        if (ch < 0 && musicOwner_ == id) {
            musicOwner_ = -1;
            mine = true;
        } else if (ch >= 0 && ch < static_cast<int>(owner_.size()) && owner_[ch] == id) {
            owner_[ch] = -1;
            mine = true;
        }
    }
    // Outside the lock: halting calls the finished hooks on this thread.
    if (mine) {
        if (ch < 0) Mix_HaltMusic();
        else Mix_HaltChannel(ch);
    }
}

// The play, while it is still sounding (the mixer may have ended it already).
SdlAudioPlayer::Play* SdlAudioPlayer::live(int id) {
    Play* p = plays_.find(id);
    return p && !ended(id, *p) ? p : nullptr;
}

void SdlAudioPlayer::setVolume(int id, float volume) {
    Play* p = live(id);
    if (!p) return;
    p->volume = std::clamp(volume, 0.0f, 1.0f);
    if (p->extra.channel < 0) Mix_VolumeMusic(toMixVolume(volume));
    else Mix_Volume(p->extra.channel, toMixVolume(volume));
}

float SdlAudioPlayer::getVolume(int id) const { return plays_.volume(id); }

void SdlAudioPlayer::pause(int id) {
    Play* p = live(id);
    if (!p) return;
    p->paused = true;
    if (p->extra.channel < 0) Mix_PauseMusic();
    else Mix_Pause(p->extra.channel);
}

void SdlAudioPlayer::resume(int id) {
    Play* p = live(id);
    if (!p) return;
    p->paused = false;
    if (p->extra.channel < 0) Mix_ResumeMusic();
    else Mix_Resume(p->extra.channel);
}

void SdlAudioPlayer::stop(int id) {
    // The slot is cleared in halt() before the mixer stops, so stopping a play does not queue its
    // finish.
    if (auto p = plays_.take(id)) halt(id, *p);
}

void SdlAudioPlayer::pauseAll() {
    if (!open_) return;
    allPaused_ = true;
    Mix_Pause(-1);  // SDL_mixer pauses channels and the music stream separately
    Mix_PauseMusic();
}

void SdlAudioPlayer::resumeAll() {
    if (!open_) return;
    allPaused_ = false;
    for (auto& [id, p] : plays_.plays()) {
        // An ended play must be skipped: its channel may by now carry another play, perhaps one
        // that was paused on its own.
        if (p.paused || ended(id, p)) continue;
        if (p.extra.channel < 0) Mix_ResumeMusic();
        else Mix_Resume(p.extra.channel);
    }
}

void SdlAudioPlayer::stopAll() {
    for (auto& [id, p] : plays_.plays()) halt(id, p);
    plays_.clear();
}

AudioPlayer::State SdlAudioPlayer::getState(int id) const {
    const Play* p = plays_.find(id);
    // Between the mixer ending a clip and the next update() the play is still in plays_, but it
    // already reports ERROR.
    if (!p || ended(id, *p)) return State::ERROR;
    return plays_.state(id, allPaused_);
}

float SdlAudioPlayer::getDuration(const std::string& filePath) {
    if (!open_) return -1;
    // The length may come from either form. Otherwise the file is opened as music, and that handle
    // stays in clips_ for a later looping play.
    if (auto it = clips_.find(filePath); it != clips_.end() && it->second.seconds >= 0) return it->second.seconds;
    Clip* c = clip(filePath, true);  // streaming just to read the length is cheap
    return c ? c->seconds : -1;
}

void SdlAudioPlayer::setFinishCallback(int id, FinishCallback cb) {
    // A play whose clip has ended takes no new callback, even while its finish still waits for
    // update().
    if (live(id)) plays_.setCallback(id, std::move(cb));
}

void SdlAudioPlayer::preload(const std::string& filePath) {
    if (open_) clip(filePath, false);
}

void SdlAudioPlayer::uncache(const std::string& filePath) {
    auto& plays = plays_.plays();
    // Each play of the file is halted and removed before the data is freed, so neither the mixer
    // nor the table is left with a clip that is gone. erase() returns the next iterator, which
    // keeps the loop valid.
    for (auto it = plays.begin(); it != plays.end();) {
        if (it->second.path == filePath) {
            halt(it->first, it->second);
            it = plays.erase(it);
        } else {
            ++it;
        }
    }
    auto it = clips_.find(filePath);
    if (it == clips_.end()) return;
    if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
    if (it->second.music) Mix_FreeMusic(it->second.music);
    clips_.erase(it);
}

void SdlAudioPlayer::uncacheAll() {
    stopAll();
    for (auto& [path, c] : clips_) {
        if (c.chunk) Mix_FreeChunk(c.chunk);
        if (c.music) Mix_FreeMusic(c.music);
    }
    clips_.clear();
}

void SdlAudioPlayer::end() {
    if (!open_) return;
    // The order matters: clips are freed while the mixer is open, the hooks are removed, and
    // g_player is cleared only after the device has closed. Finishes still queued are dropped
    // without their callbacks. With open_ false a second call, such as the one from the
    // destructor, does nothing.
    uncacheAll();
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    g_player = nullptr;
    std::lock_guard lock(mutex_);
    finished_.clear();
}

void SdlAudioPlayer::update(float) {
    std::deque<int> done;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so that the callbacks run without mutex_: one that calls play2d() or stop()
        // locks it again, and std::mutex is not recursive.
        done.swap(finished_);
    }
    for (int id : done) plays_.finish(id);  // each looked up afresh: a callback may stop others
}

}  // namespace engine::sdl
