// Music, jingles and effects, written as note lists for the synthesizer.
// Index: island loop (BGM_001), band loops (BGM_BIG, BGM_REG, BGM_002), jingles, effects,
// the key dispatch.
#include <cmath>
#include <functional>
#include <map>

#include "assetgen/Audio.h"
#include "assetgen/Synth.h"

namespace assetgen {

// Declared outside the unnamed namespace so that it links to a definition in another source file;
// inside, it would name a different, local function.
bool renderVoice(const std::string& key, const std::string& scratch, snd::Samples* out, std::string* error);

namespace {

using namespace snd;

// Start and length are in beats, with the start counted from the beginning of the tune; callers
// multiply by the seconds per beat.
struct Note {
    double beat, midi, len;
};
struct Chord {
    int root;    // midi of the chord root around C3
    bool minor;
};

// Returns root, third, fifth and octave, with the root moved to its first place at or above
// octaveBase. The added 12 keeps the remainder positive when the root lies below the base: root 55
// with base 60 gives -5, then 7, so the chord is 67, 71, 74, 79.
std::vector<int> chordTones(const Chord& c, int octaveBase) {
    int third = c.minor ? 3 : 4;
    int r = octaveBase + ((c.root - octaveBase) % 12 + 12) % 12;
    return {r, r + third, r + 7, r + 12};
}

// --- BGM_001: a relaxed island loop, lute melody over mallet arpeggios ---
Samples island() {
    const double bpm = 96, spb = 60.0 / bpm;
    const int bars = 12;
    const double len = bars * 4 * spb;  // 30 s
    // melody on the island scale (C E F G B)
    const Note mel[] = {
        {0, 72, 1},  {1, 71, .5},  {1.5, 72, .5}, {2, 76, 1.5}, {3.5, 72, .5}, {4, 71, 1},    {5, 67, 1},    {6, 65, 1},
        {7, 67, 1},  {8, 65, 1},   {9, 67, .5},   {9.5, 71, .5}, {10, 72, 1},  {11, 71, 1},   {12, 67, 2},   {14, 64, 1},
        {15, 65, 1}, {16, 67, 1},  {17, 71, .5},  {17.5, 72, .5}, {18, 71, 1}, {19, 67, 1},   {20, 64, 1},   {21, 65, 1},
        {22, 67, 2}, {24, 72, .5}, {24.5, 76, .5}, {25, 77, 1},  {26, 76, 1},  {27, 72, 1},   {28, 71, 1.5}, {29.5, 72, .5},
        {30, 71, 1}, {31, 67, 1},  {32, 72, 1},   {33, 76, 1},   {34, 79, 1.5}, {35.5, 77, .5}, {36, 76, 1},  {37, 72, 1},
        {38, 77, 1}, {39, 76, 1},  {40, 71, 1},   {41, 72, .5},  {41.5, 71, .5}, {42, 67, 1}, {43, 65, 1},   {44, 64, 1},
        {45, 65, .5}, {45.5, 67, .5}, {46, 60, 2}};
    // One chord per bar. If bars grows, this list and the melody must grow with it, or the added
    // bars get a zero root and no tune.
    const Chord prog[bars] = {{48, 0}, {48, 0}, {53, 0}, {48, 0}, {55, 0}, {48, 0},
                              {53, 0}, {55, 0}, {48, 0}, {53, 0}, {55, 0}, {48, 0}};
    // pre-render each distinct note once (the loop plays them twice)
    std::map<std::pair<int, int>, Samples> cache;
    // Notes are cached by pitch and length in quarter beats, so 0.5 becomes 2 and 1.5 becomes 6;
    // lengths that differ by less than that would share a sample. Returning a reference avoids
    // copying, and it stays valid because a std::map does not move its entries when it grows.
    auto lute = [&](double midi, double lenBeats) -> const Samples& {
        auto key = std::make_pair(int(midi), int(lenBeats * 4));
        auto it = cache.find(key);
        if (it == cache.end())
            it = cache.emplace(key, pluck(mtof(midi), lenBeats * spb, 0.55, 0.9965, uint32_t(midi * 131))).first;
        return it->second;
    };
    std::map<int, Samples> mallets, basses;
    // The pitch alone is the key, since every mallet note has the same length.
    auto mallet = [&](int midi) -> const Samples& {
        auto it = mallets.find(midi);
        if (it == mallets.end()) it = mallets.emplace(midi, fm(mtof(midi), 0.3, 4.0, 1.6, 0.003, 0.35, 0.08)).first;
        return it->second;
    };
    // Bass notes are 1.6 beats long at every pitch, so here too the pitch is enough as a key.
    auto bass = [&](int midi) -> const Samples& {
        auto it = basses.find(midi);
        if (it == basses.end()) it = basses.emplace(midi, pluck(mtof(midi), 1.6 * spb, 0.25, 0.998, uint32_t(midi * 7))).first;
        return it->second;
    };
    Samples shk[2] = {shaker(11), shaker(12)};
    Samples cg[2] = {conga(180), conga(240)};
    Samples kk = kick(0.2);
    lowpass(kk, 900);
    // renderLoop() supplies the start time of a pass, so every event must be placed relative to
    // t0.
    return renderLoop(len, 0.22, 0.84, [&](Mix& m, double t0) {
        for (const auto& n : mel) m.add(t0 + n.beat * spb, lute(n.midi, n.len), 0.5);
        // Indexes into the four chord tones. A C chord from 60 plays 60, 64, 67, 64, 72, 67, 64,
        // 67, one note per half beat, with the notes on the beat a little louder.
        const int arp[8] = {0, 1, 2, 1, 3, 2, 1, 2};
        for (int b = 0; b < bars; ++b) {
            auto tones = chordTones(prog[b], 60);
            double bt = t0 + b * 4 * spb;
            for (int e = 0; e < 8; ++e) m.add(bt + e * 0.5 * spb, mallet(tones[size_t(arp[e])]), e % 2 ? 0.13 : 0.17);
            // The bass takes the root from the octave starting at 36, then its fifth and its
            // octave. For a G chord that is 43, 50 and 55, at beats 0, 2 and 3.5 of the bar.
            int root = chordTones(prog[b], 36)[0];
            m.add(bt, bass(root), 0.45);
            m.add(bt + 2 * spb, bass(root + 7), 0.35);
            m.add(bt + 3.5 * spb, bass(root + 12), 0.2);
            for (int e = 0; e < 8; ++e) m.add(bt + e * 0.5 * spb, shk[e % 2], e % 2 ? 0.08 : 0.14);
            m.add(bt + 1.5 * spb, cg[0], 0.22);
            m.add(bt + 3.0 * spb, cg[1], 0.18);
            m.add(bt + 3.5 * spb, cg[0], 0.14);
            m.add(bt, kk, 0.3);
        }
    });
}

// --- band loops for the bonuses ---
struct BandStyle {
    double bpm;
    // The lead is built in phrases of four bars, so a multiple of four lets the last phrase reach
    // its closing note.
    int bars;
    std::vector<Chord> prog;  // one per bar, repeated
    // Semitones added to the lead and to the chord roots. Roots are folded into a fixed octave
    // afterwards, so the chords change key without climbing.
    int transpose;
    Wave lead;
    bool claps;
    // When set, the lead wave above is not used.
    bool mallets;  // mallet lead instead of a synth lead
    // Chooses the order of the rhythms and drives the random steps of the melody; the same seed
    // gives the same tune.
    uint32_t seed;
    double drive;  // drum and bass weight
};

// Writes a lead line by a seeded random walk, then mixes it with drums, stabs and bass that follow
// the chord list. The lead is fixed before renderLoop() starts, so each pass plays the same notes.
Samples band(const BandStyle& s) {
    const double spb = 60.0 / s.bpm, len = s.bars * 4 * spb;
    // island scale degrees for the lead (C E F G B), walked over the chords
    const int scale[] = {0, 4, 5, 7, 11};
    uint32_t rnd = s.seed;
    // A linear congruential generator that relies on 32-bit wraparound. The result comes from the
    // upper bits because the low ones repeat after short periods. It returns 0 to n - 1, and n
    // must be positive.
    auto next = [&rnd](int n) {
        rnd = rnd * 1664525u + 1013904223u;
        return int((rnd >> 16) % uint32_t(n));
    };
    std::vector<Note> lead;
    // two-bar phrases: the first bar's rhythm comes back with new pitches
    const double rhythms[3][6] = {{0, .5, 1, 2, 2.5, 3}, {0, 1, 1.5, 2, 3, 3.5}, {0, .75, 1.5, 2, 2.5, 3}};
    for (int b = 0; b < s.bars; ++b) {
        // b / 2 gives both bars of a pair the same rhythm, and the seed shifts the choice. Seed 7
        // uses row 1 for bars 0 and 1, row 2 for bars 2 and 3, then row 0.
        const double* r = rhythms[(b / 2 + s.seed) % 3];
        int deg = 2 + next(3);
        for (int k = 0; k < 6; ++k) {
            // Each note moves by -1, 0 or +1 scale step, held to 0..9, which is two octaves of the
            // five-note scale.
            deg = std::clamp(deg + next(3) - 1, 0, 9);
            // Step 7 is one octave plus scale entry 2, so 72 + 12 + 5 = 89 before transposing.
            int midi = 72 + (deg / 5) * 12 + scale[deg % 5] + s.transpose;
            // A note lasts until the next one starts, and the sixth until the end of the bar at
            // beat 4.
            double l = (k < 5 ? r[k + 1] - r[k] : 4 - r[k]);
            if (b % 4 == 3 && k >= 4) break;  // breathe at the end of each phrase
            lead.push_back({b * 4 + r[k], double(midi), l});
        }
        // Every fourth bar closes with a one-beat note on beat 3, in the room left by the break
        // above. It is the fifth in bars 4 and 12 and the home note in bars 8 and 16, like a
        // question and its answer. A 12-bar loop therefore ends on the fifth.
        if (b % 4 == 3) lead.push_back({b * 4 + 3.0, double(72 + s.transpose + (b % 8 == 7 ? 0 : 7)), 1.0});
    }
    std::map<std::pair<int, int>, Samples> leadCache;
    // Lengths are keyed in eighths of a beat, fine enough for the 0.75 beat notes in the rhythm
    // table: 0.75 becomes 6 and 0.5 becomes 4.
    auto leadNote = [&](const Note& n) -> const Samples& {
        auto key = std::make_pair(int(n.midi), int(n.len * 8));
        auto it = leadCache.find(key);
        if (it == leadCache.end()) {
            Samples x = s.mallets ? fm(mtof(n.midi), n.len * spb, 3.5, 2.2, 0.002, 0.3, 0.06)
                                  : osc(s.lead, mtof(n.midi), n.len * spb * 0.9, 0.01, 0.12, 3200, 0.25, 7);
            it = leadCache.emplace(key, std::move(x)).first;
        }
        return it->second;
    };
    std::map<int, Samples> stabs, basses;
    // The length is 0.12 of a bar, just under half a beat, so one stab is nearly over when the
    // next half beat arrives.
    auto stab = [&](int midi) -> const Samples& {
        auto it = stabs.find(midi);
        if (it == stabs.end()) it = stabs.emplace(midi, osc(Wave::Saw, mtof(midi), 0.12 * spb * 4, 0.005, 0.15, 2400, 0, 12)).first;
        return it->second;
    };
    // 0.42 of a beat is shorter than the half-beat spacing of the bass line, which keeps its notes
    // apart.
    auto bassNote = [&](int midi) -> const Samples& {
        auto it = basses.find(midi);
        if (it == basses.end()) it = basses.emplace(midi, osc(Wave::Saw, mtof(midi), 0.42 * spb, 0.004, 0.06, 700)).first;
        return it->second;
    };
    Samples kk = kick(1.0), sn = snare(21), hc = hat(false, 31), ho = hat(true, 32), cl = clap(41), sh = shaker(51);
    return renderLoop(len, 0.12, 0.78, [&](Mix& m, double t0) {
        for (int b = 0; b < s.bars; ++b) {
            // The chord list repeats when it is shorter than the loop: eight chords over 16 bars
            // are played twice. It must not be empty, as its size is the divisor.
            const Chord& c = s.prog[size_t(b) % s.prog.size()];
            Chord ct{c.root + s.transpose, c.minor};
            double bt = t0 + b * 4 * spb;
            for (int beat = 0; beat < 4; ++beat) {
                m.add(bt + beat * spb, kk, 0.55 * s.drive);
                // Beats two and four carry the clap or snare.
                if (beat % 2) m.add(bt + beat * spb, s.claps ? cl : sn, 0.42 * s.drive);
                m.add(bt + (beat + 0.5) * spb, ho, 0.12);
                m.add(bt + beat * spb, hc, 0.1);
                // With the closed hat on the beat and the open hat halfway, the two shaker hits
                // complete a steady pulse of four per beat.
                m.add(bt + (beat + 0.25) * spb, sh, 0.07);
                m.add(bt + (beat + 0.75) * spb, sh, 0.07);
            }
            // off-beat stabs of the chord
            auto tones = chordTones(ct, 60);
            for (int e = 0; e < 8; ++e) {
                if (e % 2 == 0) continue;
                // Only the first three tones are used; the octave is left out.
                for (int k = 0; k < 3; ++k) m.add(bt + e * 0.5 * spb, stab(tones[size_t(k)]), 0.07);
            }
            // driving eighth-note bass
            int root = chordTones(ct, 36)[0];
            // Roots fall on the even eighths and octaves on the odd, with the fifth on the seventh
            // one. Root 36 gives 36, 48, 36, 48, 36, 48, 43, 48.
            for (int e = 0; e < 8; ++e) m.add(bt + e * 0.5 * spb, bassNote(e == 6 ? root + 7 : (e % 2 ? root + 12 : root)), 0.24 * s.drive);
            // The last beat of each fourth bar gets four snare hits a quarter beat apart, growing
            // from 0.25 to 0.43.
            if (b % 4 == 3) {
                // fill into the next phrase
                for (int k = 0; k < 4; ++k) m.add(bt + (3 + k * 0.25) * spb, sn, 0.25 + 0.06 * k);
            }
        }
        for (const auto& n : lead) m.add(t0 + n.beat * spb, leadNote(n), s.mallets ? 0.32 : 0.2);
    });
}

// --- jingles ---
Samples brassChord(const std::vector<int>& notes, double dur, double cutoff) {
    Mix m;
    for (int n : notes) m.add(0, osc(Wave::Saw, mtof(n), dur, 0.02, 0.25, cutoff, 0.12, 9), 0.18);
    return m.out;
}

// A beat is 0.4 s: the roll fills the first second, hits fall at 1.0, 1.4 and 1.8 s, the fanfare
// starts at 2.2 s and the final chord at 4.8 s. The total length is a constant, and the last chord
// is stretched to fill what remains.
Samples singleBig() {
    const size_t n = frames(kSingleBigSeconds);
    Mix m;
    m.fit(n);
    // snare roll swelling into the first hit
    Samples sn = snare(7);
    // The gain climbs from 0.08 to about 0.37, and the last stroke comes at 0.92 s, just before
    // the first hit.
    for (int i = 0; i < 24; ++i) m.add(i * 0.04, sn, 0.08 + 0.3 * i / 24.0);
    Samples kk = kick(1.0);
    const double bt = 60.0 / 150;
    // three hits: C, F, G
    const std::vector<std::vector<int>> hits = {{60, 64, 67, 72}, {65, 69, 72, 77}, {67, 71, 74, 79}};
    for (int i = 0; i < 3; ++i) {
        double t = 1.0 + i * bt;
        m.add(t, brassChord(hits[size_t(i)], bt * 0.7, 3000));
        m.add(t, kk, 0.6);
        m.add(t, hat(true, uint32_t(90 + i)), 0.25);
    }
    // fanfare melody in the island scale
    const Note mel[] = {{0, 72, .5}, {.5, 72, .5}, {1, 72, .5}, {1.5, 76, 1.5}, {3, 79, .5}, {3.5, 77, .5}, {4, 76, .5},
                        {4.5, 77, .5}, {5, 79, 1}, {6, 83, .5}, {6.5, 84, 2}};
    double t0 = 1.0 + 3 * bt;
    for (const auto& x : mel) {
        m.add(t0 + x.beat * bt, osc(Wave::Square, mtof(x.midi), x.len * bt * 0.92, 0.01, 0.2, 4200, 0.2, 6), 0.16);
        // Doubles the melody an octave higher with a softer mallet tone.
        m.add(t0 + x.beat * bt, fm(mtof(x.midi + 12), x.len * bt, 3.0, 1.2, 0.002, 0.25, 0.08), 0.08);
    }
    // drums under the fanfare
    for (int b = 0; b < 8; ++b) {
        m.add(t0 + b * bt, kk, 0.45);
        if (b % 2) m.add(t0 + b * bt, sn, 0.3);
    }
    // final chord with cymbal, ringing out to the end
    double tf = t0 + 6.5 * bt;
    // tf is also where the last melody note begins, at beat 6.5, so both land together. The length
    // stops 0.6 s before the end to leave room for the release, so kSingleBigSeconds must stay
    // above 5.4.
    m.add(tf, brassChord({48, 60, 64, 67, 72, 76}, kSingleBigSeconds - tf - 0.6, 3600));
    m.add(tf, kk, 0.7);
    m.add(tf, noiseSweep(0.05, 9000, 7000, 0.3, 0.001, 2.5, 77), 0.35);
    for (int i = 0; i < 8; ++i) m.add(tf + i * 0.05, fm(mtof(84 + (i % 4) * 4), 0.2, 3.5, 1.5, 0.002, 0.4, 0.1), 0.05);
    // Cuts tails that run past the fixed length. The fade comes after reverb and limiter so that
    // nothing later can lift the ending again.
    m.out.resize(n);
    reverb(m.out, 0.18, 0.82);
    limit(m.out, 1.0);
    fadeOut(m.out, 0.5);
    return m.out;
}

// Built like singleBig() but shorter: three quick hits, a rising run, then a held chord at 0.05 +
// 1.5 = 1.55 s. The chord fills the rest except the last 0.5 s, so kSingleRegSeconds must stay
// above 2.05.
Samples singleReg() {
    const size_t n = frames(kSingleRegSeconds);
    Mix m;
    m.fit(n);
    const double bt = 60.0 / 140;
    Samples kk = kick(0.8), sn = snare(9);
    const std::vector<std::vector<int>> hits = {{67, 71, 74}, {67, 71, 74}, {72, 76, 79}};
    const double at[] = {0.05, 0.05 + bt * 0.5, 0.05 + bt * 1.0};
    for (int i = 0; i < 3; ++i) {
        m.add(at[i], brassChord(hits[size_t(i)], bt * 0.35, 2800));
        m.add(at[i], kk, 0.5);
    }
    const int arp[] = {72, 76, 79, 84, 79, 84, 88};
    // The run takes quarter-beat steps from beat 1.5 to beat 3, leaving half a beat before the
    // final chord at 3.5.
    for (int i = 0; i < 7; ++i) m.add(0.05 + bt * (1.5 + i * 0.25), fm(mtof(arp[i]), 0.15, 3.5, 1.8, 0.002, 0.3, 0.06), 0.2);
    // Snare hits every half beat from 1.5 to 4, growing from 0.12 to 0.32; the fifth falls
    // together with the final chord.
    for (int i = 0; i < 6; ++i) m.add(0.05 + bt * (1.5 + i * 0.5), sn, 0.12 + 0.04 * i);
    double tf = 0.05 + bt * 3.5;
    m.add(tf, brassChord({55, 67, 71, 74, 79}, kSingleRegSeconds - tf - 0.5, 3000));
    m.add(tf, kk, 0.6);
    m.add(tf, noiseSweep(0.05, 9000, 7000, 0.3, 0.001, 1.5, 78), 0.25);
    m.out.resize(n);
    reverb(m.out, 0.16, 0.8);
    limit(m.out, 1.0);
    fadeOut(m.out, 0.4);
    return m.out;
}

// A slow falling line, with a plucked octave below it, that comes home at beat 3, or 1.8 s, where
// a spread chord joins in.
Samples singleBonusEnd() {
    Mix m;
    const double bt = 60.0 / 100;
    const Note mel[] = {{0, 79, .5}, {.5, 77, .5}, {1, 76, .5}, {1.5, 72, .5}, {2, 71, .5}, {2.5, 67, .5}, {3, 72, 2}};
    for (const auto& x : mel) {
        m.add(x.beat * bt, fm(mtof(x.midi), x.len * bt, 4.0, 1.4, 0.003, 0.5, 0.1), 0.3);
        m.add(x.beat * bt, pluck(mtof(x.midi - 12), x.len * bt, 0.5, 0.997, uint32_t(x.midi)), 0.25);
    }
    for (int n : {48, 55, 60, 64, 67}) m.add(3 * bt, pluck(mtof(n), 2.0, 0.45, 0.998, uint32_t(n * 3)), 0.2);
    m.fit(frames(3.6));
    // The closing chord would run to 3.8 s, so it is cut at 3.6 s and the fade below hides the
    // cut.
    m.out.resize(frames(3.6));
    reverb(m.out, 0.25, 0.85);
    fadeOut(m.out, 0.6);
    return m.out;
}

// --- effects ---
Samples effect(const std::string& k) {
    // Each branch adds its layers to this one mix, with start times in seconds; the reverb, trim
    // and fade at the end are shared by all the keys.
    Mix m;
    if (k == "SE_BTN_NORMAL_001") {
        m.add(0, sweep(Wave::Sine, 1500, 700, 0.05, 0.001, 0.04), 0.7);
        m.add(0, noiseSweep(0.004, 4000, 4000, 0.8, 0.0005, 0.01, 3), 0.3);
    } else if (k == "SE_BTN_NORMAL_002") {
        m.add(0, fm(mtof(88), 0.12, 3.5, 1.5, 0.002, 0.25, 0.08), 0.5);
        m.add(0.09, fm(mtof(95), 0.4, 3.5, 1.5, 0.002, 0.4, 0.1), 0.5);
        m.add(0, sweep(Wave::Sine, 600, 1400, 0.06, 0.002, 0.03), 0.3);
    } else if (k == "SE_BTN_NORMAL_POP") {
        m.add(0, sweep(Wave::Sine, 350, 1300, 0.12, 0.005, 0.06), 0.6);
        m.add(0.1, fm(mtof(91), 0.2, 3.5, 1.2, 0.002, 0.25, 0.08), 0.35);
    } else if (k == "SE_BTN_NORMAL_POP_CLOSE") {
        m.add(0, sweep(Wave::Sine, 1200, 320, 0.14, 0.003, 0.06), 0.6);
        m.add(0, noiseSweep(0.1, 3000, 800, 0.9, 0.01, 0.05, 5), 0.25);
    } else if (k == "SE_PAPER_OPEN" || k == "SE_PAPER_CLOSE") {
        // Both paper sounds use one recipe of short noise grains: 14 at 25 ms spacing for opening,
        // 10 at 22 ms for closing.
        bool open = k == "SE_PAPER_OPEN";
        Noise r{open ? 101u : 102u};
        int grains = open ? 14 : 10;
        for (int i = 0; i < grains; ++i) {
            double t = i * (open ? 0.025 : 0.022) + (r.next() + 1) * 0.006;
            // The random spread in frequency widens from grain to grain when opening and narrows
            // when closing. The generator is read three times per grain, for time, frequency and
            // loudness, so reordering those reads changes the sound.
            double f = (open ? 2500 : 3500) + (r.next() + 1) * 1500 * (open ? double(i) / grains : 1 - double(i) / grains);
            m.add(t, noiseSweep(0.02, f, f * 1.3, 0.5, 0.002, 0.03, uint32_t(200 + i)), 0.45 * (0.6 + 0.4 * std::fabs(r.next())));
        }
        m.add(open ? 0.3 : 0.22, noiseSweep(0.05, 900, 600, 0.7, 0.004, 0.05, 9), 0.4);
    } else if (k == "SE_SUCCESS") {
        const int notes[] = {72, 76, 79, 84, 88};
        // Five rising notes 70 ms apart, the last at 0.28 s, lead into the chord and sparkle that
        // start together at 0.4 s.
        for (int i = 0; i < 5; ++i) m.add(i * 0.07, fm(mtof(notes[i]), 0.2, 3.5, 1.6, 0.002, 0.35, 0.08), 0.32);
        for (int n : {72, 76, 79, 84}) m.add(0.4, fm(mtof(n), 0.6, 1.0, 0.8, 0.01, 0.5, 0.3), 0.14);
        for (int i = 0; i < 6; ++i) m.add(0.4 + i * 0.06, fm(mtof(96 + (i % 3) * 3), 0.05, 5.0, 1.0, 0.001, 0.15, 0.05), 0.08);
    } else if (k == "SE_FAILURE") {
        m.add(0, osc(Wave::Square, mtof(57), 0.16, 0.005, 0.05, 1500), 0.3);
        // The second tone is five semitones lower and about twice as long, which makes the pair
        // sink.
        m.add(0.2, osc(Wave::Square, mtof(52), 0.35, 0.005, 0.15, 1200, 0.3), 0.3);
    } else if (k == "SE_LOGIN") {
        // Climbs in whole tones from 72 to 94, with the last note at 0.44 s, so the chords and the
        // noise burst at 0.5 s arrive as its goal.
        for (int i = 0; i < 12; ++i) m.add(i * 0.04, fm(mtof(72 + i * 2), 0.06, 4.0, 1.2, 0.001, 0.2, 0.06), 0.18);
        for (int n : {60, 64, 67, 72, 76}) m.add(0.5, osc(Wave::Saw, mtof(n), 0.7, 0.02, 0.6, 2600, 0.1, 8), 0.09);
        for (int n : {84, 88, 91}) m.add(0.5, fm(mtof(n), 0.8, 3.5, 1.3, 0.002, 0.6, 0.2), 0.14);
        m.add(0.5, noiseSweep(0.05, 9000, 7000, 0.3, 0.001, 1.0, 61), 0.15);
    } else if (k == "SE_FLASH_DEF") {
        m.add(0, fm(mtof(96), 0.05, 1.41, 3.0, 0.001, 0.6, 0.15), 0.4);
        m.add(0, fm(mtof(84), 0.05, 2.0, 2.0, 0.001, 0.8, 0.2), 0.35);
        m.add(0, noiseSweep(0.03, 8000, 6000, 0.4, 0.001, 0.6, 71), 0.2);
    } else if (k == "SE_FLASH_001") {
        m.add(0, sweep(Wave::Saw, 200, 2400, 0.6, 0.02, 0.25), 0.22);
        m.add(0, sweep(Wave::Sine, 400, 4800, 0.6, 0.02, 0.25), 0.3);
        // Placed at 0.6 s, the moment both rising sweeps reach their top.
        m.add(0.6, fm(mtof(96), 0.05, 1.41, 2.5, 0.001, 0.5, 0.12), 0.3);
    } else if (k == "SE_FLASH_002") {
        m.add(0, fm(mtof(91), 0.1, 3.76, 2.5, 0.001, 0.9, 0.3), 0.45);
        m.add(0.005, fm(mtof(103), 0.1, 2.4, 1.5, 0.001, 0.6, 0.2), 0.2);
    } else if (k == "SE_FLASH_003") {
        Samples kk = kick(1.2);
        m.add(0, kk, 0.8);
        m.add(0, noiseSweep(0.06, 1200, 400, 0.6, 0.001, 0.2, 81), 0.5);
        m.add(0.01, fm(mtof(55), 0.05, 1.41, 5.0, 0.001, 0.3, 0.05), 0.35);
        m.add(0.18, fm(mtof(79), 0.05, 2.76, 3.0, 0.001, 0.4, 0.1), 0.25);
    } else if (k == "SE_FLASH_004") {
        // Steps of one and a half semitones climb from 76 to 98.5, ending at 0.525 s; the closing
        // note at 0.56 s goes just above them.
        for (int i = 0; i < 16; ++i) m.add(i * 0.035, fm(mtof(76 + i * 1.5), 0.05, 3.0, 1.8, 0.001, 0.3, 0.06), 0.16);
        m.add(0.56, fm(mtof(100), 0.1, 1.41, 2.0, 0.001, 0.7, 0.2), 0.25);
    } else if (k == "SE_REEL_STOP_DEF") {
        m.add(0, noiseSweep(0.008, 2000, 1200, 0.5, 0.0005, 0.03, 91), 0.6);
        m.add(0, sweep(Wave::Sine, 180, 90, 0.06, 0.001, 0.05), 0.6);
    } else if (k == "SE_REEL_STOP_1ST") {
        m.add(0, noiseSweep(0.004, 5000, 4000, 0.4, 0.0005, 0.02, 92), 0.5);
        m.add(0, sweep(Wave::Triangle, 1400, 900, 0.03, 0.001, 0.03), 0.35);
    } else if (k == "SE_REEL_STOP_3RD") {
        m.add(0, noiseSweep(0.006, 3500, 2500, 0.4, 0.0005, 0.03, 93), 0.5);
        m.add(0, sweep(Wave::Sine, 220, 110, 0.06, 0.001, 0.05), 0.5);
        m.add(0.02, fm(mtof(88), 0.05, 3.0, 1.5, 0.001, 0.2, 0.06), 0.25);
    } else if (k == "SE_REEL_STOP_PAY") {
        Noise r{94};
        for (int i = 0; i < 9; ++i) {
            // The absolute value means the jitter can only delay a tick, never pull one ahead of
            // its 55 ms slot or before time zero.
            double t = i * 0.055 + std::fabs(r.next()) * 0.01;
            m.add(t, fm(mtof(93 + (i % 3) * 2), 0.03, 2.76, 2.5, 0.001, 0.12, 0.04), 0.3);
        }
    } else if (k == "SE_UI_LEFT" || k == "SE_UI_RIGHT") {
        bool left = k == "SE_UI_LEFT";
        // The noise falls for left and rises for right, and the blip that follows is lower for
        // left, so the two directions can be told apart by ear.
        m.add(0, noiseSweep(0.12, left ? 2600 : 1400, left ? 1200 : 3000, 0.7, 0.02, 0.05, left ? 95u : 96u), 0.5);
        m.add(0.05, fm(mtof(left ? 79 : 84), 0.05, 3.0, 1.0, 0.001, 0.12, 0.05), 0.25);
    } else if (k == "SE_SETTEI_OPEN") {
        // Five ratchet-like bursts end at 0.2 s, then a short chord at 0.3 s leads to a longer and
        // higher one at 0.45 s.
        for (int i = 0; i < 5; ++i) m.add(i * 0.05, noiseSweep(0.04, 2500, 4500, 0.5, 0.005, 0.02, uint32_t(300 + i)), 0.35);
        for (int n : {72, 76, 79}) m.add(0.3, osc(Wave::Saw, mtof(n), 0.12, 0.005, 0.1, 3000, 0, 8), 0.15);
        for (int n : {72, 77, 81, 84}) m.add(0.45, osc(Wave::Saw, mtof(n), 0.5, 0.01, 0.5, 3400, 0.15, 8), 0.13);
        m.add(0.45, fm(mtof(96), 0.1, 1.41, 2.0, 0.001, 0.7, 0.2), 0.2);
    } else if (k == "SWIPE_OPEN") {
        // Opening sweeps the noise upwards, and closing runs between the same two frequencies
        // downwards.
        m.add(0, noiseSweep(0.25, 600, 3500, 0.6, 0.08, 0.1, 97), 0.7);
    } else if (k == "SWIPE_CLOSE") {
        m.add(0, noiseSweep(0.22, 3500, 600, 0.6, 0.05, 0.1, 98), 0.7);
    }
    reverb(m.out, 0.12, 0.7);
    // trailing silence of the reverb is cut where it has died away
    size_t end = m.out.size();
    while (end > 0 && std::fabs(m.out[end - 1]) < 2e-4f) --end;
    // Keeping at least 50 ms leaves room for the 20 ms fade, which smooths the edge where the tail
    // was cut.
    m.out.resize(std::max<size_t>(end, frames(0.05)));
    fadeOut(m.out, 0.02);
    return m.out;
}

}  // namespace

// Chooses the renderer by kind for voices and by key for the rest, with effect() taking keys not
// listed here, then sets the loudness. The output is filled even when false is returned, so check
// the result before using it. out must not be null, and scratch is used only for voices.
bool renderAudio(const AudioSpec& spec, const std::string& scratch, std::vector<float>* out, std::string* error) {
    const std::string& k = spec.key;
    Samples s;
    bool ok = true;
    if (spec.kind == "voice") {
        ok = renderVoice(k, scratch, &s, error);
    } else if (k == "BGM_001") {
        s = island();
    } else if (k == "BGM_BIG") {
        // The values follow the field order of BandStyle. Here 64 beats at 140 per minute last
        // about 27.4 s, with a square lead and snare.
        s = band({140, 16, {{48, 0}, {53, 0}, {55, 0}, {48, 0}, {57, 1}, {53, 0}, {55, 0}, {55, 0}}, 0, Wave::Square, false, false, 7, 1.0});
    } else if (k == "BGM_REG") {
        // 48 beats at 128 per minute last 22.5 s. The mallet flag is set, so the triangle wave is
        // not heard.
        s = band({128, 12, {{53, 0}, {55, 0}, {52, 1}, {57, 1}, {53, 0}, {55, 0}}, 2, Wave::Triangle, false, true, 11, 0.85});
    } else if (k == "BGM_002") {
        // 64 beats at 150 per minute last 25.6 s, five semitones up and with claps in place of the
        // snare on beats two and four.
        s = band({150, 16, {{48, 0}, {55, 0}, {57, 1}, {53, 0}, {48, 0}, {55, 0}, {53, 0}, {55, 0}}, 5, Wave::Saw, true, false, 23, 1.1});
    } else if (k == "SINGLE_BIG") {
        s = singleBig();
    } else if (k == "SINGLE_REG") {
        s = singleReg();
    } else if (k == "SINGLE_BONUSEND") {
        s = singleBonusEnd();
    } else {
        s = effect(k);
    }
    if (s.empty()) {
        // An empty result becomes a tenth of a second of silence, so the level code and the caller
        // still get samples.
        s.assign(frames(0.1), 0.f);
        // The message is set only if nothing has failed yet, so one left by renderVoice() is not
        // overwritten.
        if (ok && error) *error = "nothing rendered";
        ok = false;
    }
    // loudness: music a little under the effects; nothing reaches full scale
    if (spec.kind == "music" || spec.kind == "jingle") {
        // Limiting comes first because the normalizing after it sets the final peak. Voices pass
        // through without any level change.
        limit(s, 1.0);
        normalizePeak(s, spec.kind == "music" ? 0.8 : 0.89);
    } else if (spec.kind == "effect") {
        // effects share one loudness (RMS) unless that would push a peak too high
        double r = rms(s);
        // Silence is left alone, as dividing by its level would blow up. An effect with RMS 0.05
        // is raised four times to 0.2; if its peak was 0.3 it is now 1.2, so the next line brings
        // it down to 0.89 and the effect ends quieter than the target.
        if (r > 1e-9) gain(s, 0.2 / r);
        if (peak(s) > 0.89f) normalizePeak(s, 0.89);
    }
    *out = std::move(s);
    return ok;
}

}  // namespace assetgen
