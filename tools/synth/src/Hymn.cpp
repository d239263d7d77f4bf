// Background loop on the hymn tune New Britain (public domain, 1829), in G major, 3/4, 80 beats a
// minute. Form: two bars of introduction, a verse with the melody on a soft bell, a verse with the
// melody on piano and a bell answering above, all over a warm pad and a light bass. The loop is
// built as a circle: notes and reverb that ring past the end continue at the start, and the last
// chord (G) is held across the seam into the introduction, so the loop has no edge.
#include <algorithm>
#include <cmath>

#include "synth/Sounds.h"
#include "synth/Voices.h"

namespace synth {

namespace {

constexpr double kBpm = 80;
constexpr double kBeat = 60.0 / kBpm;
constexpr int kIntroBeats = 6;
constexpr int kVerseBeats = 48;
constexpr int kLoopBeats = kIntroBeats + 2 * kVerseBeats;

struct Note {
    double beat, beats;
    int midi;
};

// One verse of the melody, beats counted from its first full bar; the pick-up note "A-" of
// each verse sits on the last beat before it.
constexpr int D4 = 62, E4 = 64, G4 = 67, A4 = 69, B4 = 71, D5 = 74;
const Note kMelody[] = {
    {0, 2, G4},    {2, 0.5, B4},  {2.5, 0.5, G4},  // ma-zing
    {3, 2, B4},    {5, 1, A4},                     // grace how
    {6, 2, G4},    {8, 1, E4},                     // sweet the
    {9, 2, D4},    {11, 1, D4},                    // sound that
    {12, 2, G4},   {14, 0.5, B4}, {14.5, 0.5, G4},  // saved a
    {15, 2, B4},   {17, 0.5, A4}, {17.5, 0.5, B4},  // wretch like
    {18, 5, D5},   {23, 0.5, B4}, {23.5, 0.5, D5},  // me, I
    {24, 2, D5},   {26, 0.5, B4}, {26.5, 0.5, G4},  // once was
    {27, 2, B4},   {29, 1, A4},                    // lost but
    {30, 2, G4},   {32, 1, E4},                    // now am
    {33, 2, D4},   {35, 1, D4},                    // found, was
    {36, 2, G4},   {38, 0.5, B4}, {38.5, 0.5, G4},  // blind but
    {39, 2, B4},   {41, 1, A4},                    // now I
    {42, 5, G4},                                   // see
};
constexpr Note kPickup = {-1, 1, D4};

enum Chord { kG, kC, kD, kEm, kD7 };
struct ChordSpan {
    double beat, beats;
    Chord chord;
};
// Harmony of one verse.
const ChordSpan kHarmony[] = {
    {0, 3, kG},  {3, 3, kG},  {6, 3, kC},  {9, 3, kG},   {12, 3, kG},  {15, 2, kEm}, {17, 1, kD},
    {18, 3, kD}, {21, 3, kD}, {24, 3, kG}, {27, 2, kG},  {29, 1, kD},  {30, 3, kC},  {33, 3, kG},
    {36, 3, kEm}, {39, 2, kG}, {41, 1, kD7}, {42, 3, kG}, {45, 3, kG},
};

std::vector<int> Voicing(Chord c) {
    switch (c) {
        case kG: return {55, 59, 62, 67};   // G3 B3 D4 G4
        case kC: return {55, 60, 64, 67};   // G3 C4 E4 G4
        case kD: return {54, 57, 62, 66};   // F#3 A3 D4 F#4
        case kEm: return {55, 59, 64, 67};  // G3 B3 E4 G4
        case kD7: return {54, 57, 60, 62};  // F#3 A3 C4 D4
    }
    return {};
}

int BassRoot(Chord c) {
    switch (c) {
        case kG: return 43;   // G2
        case kC: return 48;   // C3
        case kD: return 45;   // A2 under D: a gentle fifth in the bass
        case kEm: return 40;  // E2
        case kD7: return 42;  // F#2, leading back to G
    }
    return 43;
}

long BeatSample(double beat) { return Samples(beat * kBeat); }

}  // namespace

Buffer RenderHymn() {
    const long length = BeatSample(kLoopBeats);
    Buffer mix(static_cast<size_t>(length), 0.0f);
    Noise human(1779);
    // A few milliseconds of looseness in the onsets keeps the melody from sounding mechanical.
    auto loose = [&] { return Samples(0.006 * human.Next()); };

    // Harmony over the whole loop, identical neighbours merged so the pad does not re-attack.
    std::vector<ChordSpan> chords = {{0, static_cast<double>(kIntroBeats), kG}};
    for (int verse = 0; verse < 2; ++verse)
        for (const auto& c : kHarmony) chords.push_back({kIntroBeats + verse * kVerseBeats + c.beat, c.beats, c.chord});
    std::vector<ChordSpan> merged;
    for (const auto& c : chords) {
        if (!merged.empty() && merged.back().chord == c.chord) {
            merged.back().beats += c.beats;
        } else {
            merged.push_back(c);
        }
    }
    // The closing G runs on into the opening G across the seam.
    if (merged.size() > 1 && merged.front().chord == merged.back().chord) {
        merged.front().beat = merged.back().beat;
        merged.front().beats += merged.back().beats;
        merged.pop_back();
    }

    PadTone pad;
    unsigned seed = 1;
    for (const auto& c : merged) {
        std::vector<double> hz;
        for (int m : Voicing(c.chord)) hz.push_back(MidiHz(m));
        // Overlap the next chord slightly so the pad never dips between chords.
        MixAt(mix, Pad(hz, c.beats * kBeat + 0.25, 1.0, pad, seed++), BeatSample(c.beat), 0.16, true);
    }

    // Bass: a soft note at every chord change and on each downbeat, louder in the second verse.
    for (const auto& c : chords) {
        for (double b = c.beat; b < c.beat + c.beats - 0.01; b += 3) {
            const double len = std::min(3.0, c.beat + c.beats - b);
            const double vel = b < kIntroBeats ? 0.35 : (b < kIntroBeats + kVerseBeats ? 0.45 : 0.6);
            MixAt(mix, Bass(MidiHz(BassRoot(c.chord)), len * kBeat * 0.92, vel), BeatSample(b), 0.25, true);
        }
    }

    // Introduction: the tonic chord broken upwards on the bell.
    BellTone soft;
    soft.ratio = 2.0;
    soft.index = 1.0;
    soft.indexDecay = 0.4;
    soft.decay = 1.6;
    soft.length = 4.0;
    const int intro[] = {67, 71, 74, 79};
    for (int i = 0; i < 4; ++i) MixAt(mix, Bell(MidiHz(intro[i]), 0.45, soft), BeatSample(i) + loose(), 0.3, true);

    // Verse one: the melody on the bell.
    auto melody = [&](double offset, auto&& voice) {
        voice(kPickup, offset);
        for (const auto& n : kMelody) voice(n, offset);
    };
    melody(kIntroBeats, [&](const Note& n, double offset) {
        BellTone t = soft;
        t.decay = 0.9 + 0.45 * n.beats * kBeat;
        t.length = n.beats * kBeat + 2.0;
        const double vel = std::fmod(n.beat + 3, 3) == 0 ? 0.85 : 0.7;  // downbeats lean a little
        MixAt(mix, Bell(MidiHz(n.midi), vel, t), BeatSample(offset + n.beat) + loose(), 0.42, true);
    });

    // Verse two: the melody on piano; the bell answers on the off-beats an octave above.
    melody(kIntroBeats + kVerseBeats, [&](const Note& n, double offset) {
        const double vel = std::fmod(n.beat + 3, 3) == 0 ? 0.8 : 0.65;
        MixAt(mix, Piano(MidiHz(n.midi), n.beats * kBeat * 0.95, vel), BeatSample(offset + n.beat) + loose(), 0.7,
              true);
    });
    BellTone high = soft;
    high.ratio = 1.0;
    high.decay = 0.8;
    high.length = 2.0;
    for (const auto& c : kHarmony) {
        const double base = kIntroBeats + kVerseBeats + c.beat;
        const auto v = Voicing(c.chord);
        for (double b = base; b < base + c.beats - 0.01; b += 1) {
            const int beatInBar = static_cast<int>(std::lround(b - kIntroBeats)) % 3;
            if (beatInBar == 0) continue;
            MixAt(mix, Bell(MidiHz(v[static_cast<size_t>(beatInBar + 1)] + 12), 0.35, high), BeatSample(b) + loose(),
                  0.5, true);
        }
    }

    AddLoopReverb(mix, 0.45, 0.85, 0.5);

    // The very first play starts from silence: begin the loop on a gentle zero crossing near the
    // downbeat, so the music does not open with a jump (rotating a circle keeps it seamless).
    const long n = length, reach = Samples(0.03);
    auto at = [&](long i) { return mix[static_cast<size_t>((i % n + n) % n)]; };
    long best = 0;
    float bestLevel = 4;
    for (long i = -reach; i <= reach; ++i) {
        const float level = std::fabs(at(i - 1)) + std::fabs(at(i));
        if ((at(i - 1) < 0) != (at(i) < 0) && level < bestLevel) {
            bestLevel = level;
            best = i;
        }
    }
    std::rotate(mix.begin(), mix.begin() + ((best % n + n) % n), mix.end());
    return mix;
}

}  // namespace synth
