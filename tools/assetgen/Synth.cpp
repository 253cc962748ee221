/*
 * Renders notes, drums and noise into mono float buffers, then filters, echoes, levels or sums
 * such buffers. The generators size their output with frames(), step through it at i / SR seconds
 * and keep phase, filter and noise state in locals, so one call leaves nothing behind for the
 * next. The effects overwrite their argument and leave its length alone, so room for an echo or
 * reverb tail has to be in the buffer beforehand. Mix::addAt sums buffers at an offset and grows
 * the mix to fit. Sums may pass full scale until limit or normalizePeak brings them down.
 */
#include "assetgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace snd {

namespace {
constexpr double kTwoPi = 2 * M_PI;

// Correction that rounds off a waveform's jump over one sample on either side, which reduces
// aliasing. t is the phase in [0, 1) and dt the phase step per sample. At t = 0 it returns -1, so
// the saw there is -1 + 1 = 0, the middle of its jump.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Simple state-variable filter (Chamberlin), used for band-pass noise.
struct Svf {
    double low = 0, band = 0;
    double process(double in, double f, double q) {
        // The cap at SR / 6 keeps the coefficient at 2 * sin(pi / 6) = 1 or less, as this filter
        // goes unstable at high settings. Centres above 7350 Hz therefore act as 7350.
        double fc = 2 * std::sin(M_PI * std::min(f, SR / 6) / SR);
        double high = in - low - q * band;
        band += fc * high;
        low += fc * band;
        return band;
    }
};

double envAR(double t, double dur, double attack, double release) {
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    if (t <= dur) return a;
    // Dividing by 4.6 makes the level about 1 % (exp(-4.6)) once release seconds have passed,
    // which is where osc, sweep and noiseSweep end their buffers.
    double r = release > 0 ? std::exp(-(t - dur) / (release / 4.6)) : 0.0;
    return a * r;
}
}  // namespace

double mtof(double m) { return 440.0 * std::pow(2.0, (m - 69) / 12.0); }
size_t frames(double s) { return size_t(std::max(0.0, s) * SR + 0.5); }

Samples pluck(double freq, double dur, double brightness, double decay, uint32_t seed) {
    double total = dur + 1.2;
    Samples out(frames(total));
    // The line holds one period in whole samples, so pitch is quantised: 440 Hz gives 100.2,
    // stored as 100. The steps grow coarser for high notes.
    size_t n = std::max<size_t>(2, size_t(SR / freq + 0.5));
    std::vector<double> line(n);
    Noise rnd{seed};
    double lp = 0;
    for (auto& v : line) {
        lp += brightness * (rnd.next() - lp);
        v = lp;
    }
    // remove the excitation's offset so the string does not thump
    double mean = 0;
    for (double v : line) mean += v;
    mean /= double(n);
    for (auto& v : line) v -= mean;
    size_t idx = 0;
    double prev = 0;
    size_t held = frames(dur);
    for (size_t i = 0; i < out.size(); ++i) {
        double cur = line[idx];
        double k = i < held ? decay : 0.985;  // damped after the note ends
        // Averaging neighbours dulls the tone a little on each trip round the line. k is applied
        // once per trip, so high notes, with shorter lines, die away faster for the same decay.
        double y = k * (0.5 * (cur + prev));
        prev = cur;
        line[idx] = y;
        idx = (idx + 1) % n;
        out[i] = float(cur);
    }
    // a short attack ramp avoids a click on the pluck
    for (size_t i = 0; i < std::min<size_t>(40, out.size()); ++i) out[i] *= float(i / 40.0);
    return out;
}

Samples fm(double freq, double dur, double ratio, double index, double attack, double decay, double indexDecay) {
    double total = dur + decay * 5;
    Samples out(frames(total));
    double pc = 0, pm = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / SR;
        double amp = (attack > 0 ? std::min(1.0, t / attack) : 1.0) * std::exp(-t / decay);
        if (t > dur) amp *= std::exp(-(t - dur) / 0.05);
        // The modulation depth fades on its own clock, so a note starts rich in overtones and
        // moves towards a plain sine. decay and indexDecay are divisors and must be above zero.
        double idx = index * std::exp(-t / indexDecay);
        pm += kTwoPi * freq * ratio / SR;
        pc += kTwoPi * freq / SR;
        out[i] = float(amp * std::sin(pc + idx * std::sin(pm)));
    }
    return out;
}

Samples osc(Wave w, double freq, double dur, double attack, double release, double cutoff, double vibrato, double detune) {
    Samples out(frames(dur + release));
    // The second voice starts at another phase so that the detuned pair does not begin in step.
    double ph[2] = {0, 0.37};
    double lp = 0, tri[2] = {0, 0};
    double a = 1 - std::exp(-kTwoPi * cutoff / SR);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / SR;
        // vibrato is a depth in semitones at 5.5 Hz, eased in over the first 0.3 s so that the
        // note starts on pitch.
        double vib = vibrato > 0 ? std::pow(2.0, vibrato * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3) / 12) : 1.0;
        double sum = 0;
        int voices = detune > 0 ? 2 : 1;
        for (int v = 0; v < voices; ++v) {
            double f = freq * vib * (v ? std::pow(2.0, detune / 1200) : 1.0);
            double dt = f / SR;
            double p = ph[v];
            double s = 0;
            switch (w) {
            case Wave::Saw: s = 2 * p - 1 - polyBlep(p, dt); break;
            case Wave::Square: {
                s = (p < 0.5 ? 1 : -1) + polyBlep(p, dt) - polyBlep(std::fmod(p + 0.5, 1.0), dt);
                break;
            }
            case Wave::Triangle: {
                double sq = (p < 0.5 ? 1 : -1) + polyBlep(p, dt) - polyBlep(std::fmod(p + 0.5, 1.0), dt);
                // Integrates the square into a triangle: half a period is 0.5 / dt samples, each
                // adding 4 * dt, a swing of 2. The leak cuts any offset to about 61 % per cycle,
                // which centres the wave after its start from zero.
                tri[v] = dt * sq * 4 + (1 - dt * 0.5) * tri[v];
                s = tri[v];
                break;
            }
            case Wave::Sine: s = std::sin(kTwoPi * p); break;
            }
            sum += s;
            ph[v] = std::fmod(p + dt, 1.0);
        }
        lp += a * (sum / voices - lp);
        out[i] = float(lp * envAR(t, dur, attack, release));
    }
    return out;
}

Samples sweep(Wave w, double f0, double f1, double dur, double attack, double release) {
    Samples out(frames(dur + release));
    double p = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / SR;
        double k = std::min(1.0, t / dur);
        // Equal times give equal ratios: 200 to 800 Hz passes 400 halfway. f0 and f1 must both be
        // above zero. k stops at 1, so the release stays at f1.
        double f = f0 * std::pow(f1 / f0, k);
        double dt = f / SR;
        double s = 0;
        switch (w) {
        case Wave::Saw: s = 2 * p - 1 - polyBlep(p, dt); break;
        case Wave::Square: s = (p < 0.5 ? 1 : -1) + polyBlep(p, dt) - polyBlep(std::fmod(p + 0.5, 1.0), dt); break;
        case Wave::Triangle: s = 4 * std::fabs(p - 0.5) - 1; break;
        case Wave::Sine: s = std::sin(kTwoPi * p); break;
        }
        p = std::fmod(p + dt, 1.0);
        out[i] = float(s * envAR(t, dur, attack, release));
    }
    return out;
}

Samples kick(double punch) {
    Samples out(frames(0.45));
    double p = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / SR;
        double f = 45 + 110 * std::exp(-t / 0.04);
        // The phase is summed step by step because f falls from 155 towards 45 Hz; sin(2 * pi * f
        // * t) would give a wrong pitch while f moves.
        p += kTwoPi * f / SR;
        double amp = std::exp(-t / 0.16);
        out[i] = float(amp * std::sin(p) + punch * 0.3 * std::exp(-t / 0.004) * std::sin(kTwoPi * 1800 * t));
    }
    return out;
}

Samples snare(uint32_t seed) {
    Samples out(frames(0.3));
    Noise r{seed};
    double hp = 0, prev = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / SR;
        double n = r.next();
        hp = 0.7 * (hp + n - prev);
        prev = n;
        double tone = std::sin(kTwoPi * 190 * t) * std::exp(-t / 0.05);
        out[i] = float(0.8 * hp * std::exp(-t / 0.09) + 0.5 * tone);
    }
    return out;
}

Samples hat(bool open, uint32_t seed) {
    Samples out(frames(open ? 0.35 : 0.08));
    Noise r{seed};
    double prev = 0, hp = 0, hp2 = 0, prev2 = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / SR;
        double n = r.next();
        hp = 0.45 * (hp + n - prev);
        prev = n;
        // A second high-pass in series steepens the cut, leaving mostly hiss.
        hp2 = 0.45 * (hp2 + hp - prev2);
        prev2 = hp;
        out[i] = float(hp2 * std::exp(-t / (open ? 0.09 : 0.018)) * 1.6);
    }
    return out;
}

Samples shaker(uint32_t seed) {
    Samples out(frames(0.12));
    Noise r{seed};
    Svf f;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / SR;
        double env = std::min(1.0, t / 0.015) * std::exp(-t / 0.035);
        out[i] = float(f.process(r.next(), 6000, 0.6) * env * 1.2);
    }
    return out;
}

Samples conga(double freq) {
    Samples out(frames(0.4));
    double p = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / SR;
        double f = freq * (1 + 0.25 * std::exp(-t / 0.01));
        p += kTwoPi * f / SR;
        out[i] = float(std::sin(p) * std::exp(-t / 0.12));
    }
    return out;
}

Samples clap(uint32_t seed) {
    Samples out(frames(0.3));
    Noise r{seed};
    Svf f;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / SR;
        double env = 0;
        for (int k = 0; k < 3; ++k) {
            double tk = t - k * 0.011;
            // Three bursts start at 0, 11 and 22 ms; the first two fade quickly and the last one
            // rings on. Taking the maximum instead of the sum keeps the envelope at 1 or below
            // where they overlap.
            if (tk >= 0) env = std::max(env, std::exp(-tk / (k == 2 ? 0.08 : 0.006)));
        }
        out[i] = float(f.process(r.next(), 1400, 0.5) * env * 1.5);
    }
    return out;
}

Samples noiseSweep(double dur, double f0, double f1, double q, double attack, double release, uint32_t seed) {
    Samples out(frames(dur + release));
    Noise r{seed};
    Svf f;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = i / SR;
        double k = std::min(1.0, t / dur);
        double fc = f0 * std::pow(f1 / f0, k);
        out[i] = float(f.process(r.next(), fc, q) * envAR(t, dur, attack, release));
    }
    return out;
}

void lowpass(Samples& x, double cutoff) {
    // One-pole coefficient: 1000 Hz gives about 0.13, the share of the remaining distance y covers
    // per sample.
    double a = 1 - std::exp(-kTwoPi * cutoff / SR), y = 0;
    for (auto& v : x) {
        y += a * (v - y);
        v = float(y);
    }
}

void highpass(Samples& x, double cutoff) {
    double rc = 1.0 / (kTwoPi * cutoff), dt = 1.0 / SR, a = rc / (rc + dt);
    double y = 0, prev = 0;
    for (auto& v : x) {
        y = a * (y + v - prev);
        prev = v;
        v = float(y);
    }
}

// Six parallel combs of unequal length build the tail, then three all-pass stages in series
// thicken it. room is the loop gain and must stay below 1 for the tail to die away.
void reverb(Samples& x, double mix, double room, double damp) {
    const int combLen[] = {1116, 1188, 1277, 1356, 1422, 1491};
    const int apLen[] = {556, 441, 341};
    Samples wet(x.size(), 0.f);
    for (int c = 0; c < 6; ++c) {
        std::vector<float> buf(size_t(combLen[c]), 0.f);
        size_t i = 0;
        float store = 0;
        for (size_t n = 0; n < x.size(); ++n) {
            float out = buf[i];
            // Low-pass inside the feedback loop: a higher damp makes the treble fade sooner than
            // the bass.
            store = float(out * (1 - damp) + store * damp);
            buf[i] = float(x[n] * 0.015 + store * room);
            i = (i + 1) % buf.size();
            wet[n] += out;
        }
    }
    for (int a = 0; a < 3; ++a) {
        std::vector<float> buf(size_t(apLen[a]), 0.f);
        size_t i = 0;
        for (auto& v : wet) {
            float b = buf[i];
            float out = -v + b;
            buf[i] = float(v + b * 0.5);
            i = (i + 1) % buf.size();
            v = out;
        }
    }
    // The dry signal drops by only half of mix, so at mix = 1 it is still present at 50 %.
    for (size_t n = 0; n < x.size(); ++n) x[n] = float(x[n] * (1 - mix * 0.5) + wet[n] * mix * 3.0);
}

void delay(Samples& x, double seconds, double feedback, double mix) {
    size_t d = frames(seconds);
    // A zero-length ring would make i % d divide by zero, so a delay that rounds to no frames
    // leaves x as it is.
    if (d == 0) return;
    std::vector<float> buf(d, 0.f);
    size_t i = 0;
    for (auto& v : x) {
        float echo = buf[i];
        // The echo is read before its slot is overwritten, so it is exactly d samples old. Repeats
        // come out at mix, mix * feedback, and so on.
        buf[i] = float(v + echo * feedback);
        i = (i + 1) % d;
        v = float(v + echo * mix);
    }
}

void gain(Samples& x, double g) {
    for (auto& v : x) v = float(v * g);
}
void fadeIn(Samples& x, double s) {
    size_t n = std::min(x.size(), frames(s));
    for (size_t i = 0; i < n; ++i) x[i] *= float(double(i) / n);
}
void fadeOut(Samples& x, double s) {
    size_t n = std::min(x.size(), frames(s));
    // Walks back from the end, so the last sample becomes exactly 0. An empty buffer gives n = 0
    // and skips the division.
    for (size_t i = 0; i < n; ++i) x[x.size() - 1 - i] *= float(double(i) / n);
}
float peak(const Samples& x) {
    float p = 0;
    for (float v : x) p = std::max(p, std::fabs(v));
    return p;
}
double rms(const Samples& x) {
    double s = 0;
    for (float v : x) s += double(v) * v;
    return x.empty() ? 0 : std::sqrt(s / double(x.size()));
}
void normalizePeak(Samples& x, double target) {
    float p = peak(x);
    // Near-silence is left alone, as target / p would be huge or infinite.
    if (p > 1e-9f) gain(x, target / p);
}
void limit(Samples& x, double ceiling) {
    // soft knee above 70 % of the ceiling
    double knee = 0.7 * ceiling;
    for (auto& v : x) {
        double a = std::fabs(v);
        if (a > knee) {
            double over = (a - knee) / (ceiling - knee);
            // tanh has slope 1 at zero, so the curve leaves the knee without a corner. With
            // ceiling 1, a sample of 1.0 gives over = 1 and becomes 0.7 + 0.3 * 0.76 = 0.93.
            a = knee + (ceiling - knee) * std::tanh(over);
            v = float(v < 0 ? -a : a);
        }
    }
}

void Mix::add(double at, const Samples& s, double g) { addAt(frames(at), s, g); }
void Mix::addAt(size_t at, const Samples& s, double g) {
    // The mix must grow before the loop, which writes up to at + s.size() - 1; new frames start as
    // silence.
    fit(at + s.size());
    for (size_t i = 0; i < s.size(); ++i) out[at + i] += float(s[i] * g);
}

}  // namespace snd
