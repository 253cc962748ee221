#pragma once
// A small synthesizer: instruments that render one note to samples, a few effects and
// a mixing buffer. Mono float at the common rate. All noise comes from a seeded
// generator, so the same source always gives the same sound.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace snd {

constexpr double SR = 44100.0;
using Samples = std::vector<float>;

struct Noise {
    uint32_t s = 0x1234567u;
    float next() {  // uniform in [-1, 1)
        s = s * 1664525u + 1013904223u;
        return float(int32_t(s)) / 2147483648.0f;
    }
};

double mtof(double midi);
size_t frames(double seconds);

// --- instruments (each returns a note of `dur` seconds plus its own release) ---
// Plucked string (Karplus-Strong): the island lute and a bass.
Samples pluck(double freq, double dur, double brightness, double decay, uint32_t seed);
// Two-operator FM: bells, chimes, marimba-like mallets and brass-like stabs.
Samples fm(double freq, double dur, double ratio, double index, double attack, double decay, double indexDecay);
// Band-limited saw/square with an envelope and a one-pole low-pass: pads, leads, brass.
enum class Wave { Saw, Square, Triangle, Sine };
Samples osc(Wave w, double freq, double dur, double attack, double release, double cutoff, double vibrato = 0,
            double detune = 0);
// Pitch sweep (effects): frequency moves exponentially from f0 to f1.
Samples sweep(Wave w, double f0, double f1, double dur, double attack, double release);
// Drums.
Samples kick(double punch = 1.0);
Samples snare(uint32_t seed);
Samples hat(bool open, uint32_t seed);
Samples shaker(uint32_t seed);
Samples conga(double freq);
Samples clap(uint32_t seed);
// Filtered noise burst: band-pass centre moves from f0 to f1 (whooshes, paper, scratches).
Samples noiseSweep(double dur, double f0, double f1, double q, double attack, double release, uint32_t seed);

// --- effects ---
void lowpass(Samples& x, double cutoff);
void highpass(Samples& x, double cutoff);
void reverb(Samples& x, double mix, double room, double damp = 0.4);
void delay(Samples& x, double seconds, double feedback, double mix);
void gain(Samples& x, double g);
void fadeIn(Samples& x, double seconds);
void fadeOut(Samples& x, double seconds);
// Scales so the largest sample is `peak` (below full scale).
void normalizePeak(Samples& x, double peak);
// Soft-knee limiter that keeps the peak below `ceiling`.
void limit(Samples& x, double ceiling);
double rms(const Samples& x);
float peak(const Samples& x);

// --- mixing ---
struct Mix {
    Samples out;
    void add(double atSeconds, const Samples& s, double g = 1.0);
    void addAt(size_t atFrame, const Samples& s, double g = 1.0);
    void fit(size_t n) {
        if (out.size() < n) out.resize(n, 0.f);
    }
};

// A loop renders its bars twice (tails of the first pass fall into the second) and keeps
// the second pass, so its end joins its start without a click. `pass` draws one pass
// into the mix at the given offset (seconds).
template <class F>
Samples renderLoop(double lengthSeconds, double reverbMix, double room, F&& pass);

}  // namespace snd

namespace snd {
template <class F>
Samples renderLoop(double len, double reverbMix, double room, F&& pass) {
    Mix m;
    size_t L = frames(len);
    m.fit(2 * L);
    pass(m, 0.0);
    pass(m, len);
    if (reverbMix > 0) reverb(m.out, reverbMix, room);
    return Samples(m.out.begin() + long(L), m.out.begin() + long(2 * L));
}
}  // namespace snd
