// The game's sound effects. Each is short, soft-edged and in the key of the music (G major) where it
// has a pitch, so effects played over the hymn do not clash with it.
#include <algorithm>
#include <cmath>

#include "synth/Sounds.h"
#include "synth/Voices.h"

namespace synth {

namespace {

long At(double seconds) { return Samples(seconds); }
Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(Samples(seconds)), 0.0f); }

// Finishes a one-shot: removes the tail below -60 dB and fades the edges so nothing clicks; a ring
// still sounding at maxSeconds fades over a longer stretch so it dies away rather than stops.
Buffer Finish(Buffer b, double maxSeconds) {
    float peak = 0;
    for (float s : b) peak = std::max(peak, std::fabs(s));
    const size_t before = std::min(b.size(), static_cast<size_t>(Samples(maxSeconds)));
    b.resize(before);
    TrimTail(b, DbToGain(-60) * peak, 0.03);
    const double seconds = static_cast<double>(b.size()) / kRate;
    FadeEdges(b, 0.0005, b.size() == before ? std::min(0.3, seconds / 4) : std::min(0.04, seconds / 4));
    return b;
}

// Noise swept through a moving band, the air of a quick movement.
Buffer Whoosh(double seconds, double hzFrom, double hzTo, double attack, unsigned seed) {
    Buffer out = Silence(seconds);
    Noise noise(seed);
    Biquad bp;
    Adsr env{attack, seconds - attack, 0.0, 0.0};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (i % 32 == 0) bp = Biquad::BandPass(hzFrom * std::pow(hzTo / hzFrom, t / seconds), 1.4);
        out[i] = static_cast<float>(bp.Process(static_cast<float>(noise.Next())) * env.Level(t, seconds));
    }
    return out;
}

BellTone Glass(double decay, double length) {
    BellTone t;
    t.ratio = 1.0;
    t.index = 1.1;
    t.indexDecay = 0.08;
    t.decay = decay;
    t.length = length;
    return t;
}

BellTone Chime(double decay, double length) {
    BellTone t;
    t.ratio = 3.5;
    t.index = 1.1;
    t.indexDecay = 0.07;
    t.decay = decay;
    t.length = length;
    t.shimmerCents = 6;
    return t;
}

// A soft wooden tick: a pitched knock falling in pitch, with a breath of noise on the edge.
Buffer CommonButton() {
    Buffer b = Silence(0.12);
    MixAt(b, Glide(1500, 820, 0.07, Adsr{0.0008, 0.035, 0.0, 0.03}, 0.15), 0, 1.0);
    MixAt(b, NoiseBurst(0.03, 3800, 1.6, 0.0004, 0.005, 11), 0, 0.5);
    return Finish(b, 0.12);
}

// A round bubble rising, topped by a faint glint.
Buffer PopPanel() {
    Buffer b = Silence(0.45);
    MixAt(b, Glide(330, 880, 0.16, Adsr{0.004, 0.09, 0.25, 0.06}, 0.1), 0, 1.0);
    MixAt(b, Bell(MidiHz(91), 0.5, Glass(0.12, 0.35)), At(0.06), 0.25);  // G6
    AddReverb(b, 0.18, 0.6);
    return Finish(b, 0.45);
}

// Two gentle notes rising a fifth: attention without alarm.
Buffer AnswerShow() {
    Buffer b = Silence(0.95);
    MixAt(b, Bell(MidiHz(74), 0.7, Glass(0.35, 0.8)), 0, 0.8);         // D5
    MixAt(b, Bell(MidiHz(81), 0.8, Glass(0.40, 0.8)), At(0.10), 0.8);  // A5
    AddReverb(b, 0.25);
    return Finish(b, 0.95);
}

// Bright rising major arpeggio with a sparkle on top.
Buffer QuizRight() {
    Buffer b = Silence(1.25);
    const int notes[] = {79, 83, 86, 91};  // G5 B5 D6 G6
    for (int i = 0; i < 4; ++i)
        MixAt(b, Bell(MidiHz(notes[i]), 0.7 + 0.1 * i, Chime(0.25 + 0.1 * i, 1.0)), At(0.065 * i), 0.7);
    MixAt(b, Bell(MidiHz(98), 0.6, Glass(0.2, 0.6)), At(0.26), 0.3);  // D7 glint
    AddReverb(b, 0.3);
    return Finish(b, 1.25);
}

// A mellow reed-like tone: enough harmonics that a phone speaker, which hardly reproduces the
// fundamental of a low note, still carries its pitch.
Buffer SoftTone(double hz, double seconds, const Adsr& env, double droopCents) {
    Buffer out = Silence(seconds);
    const double gate = seconds - env.release;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += 2 * kPi * hz * std::pow(2.0, -droopCents * t / seconds / 1200) / kRate;
        double v = 0;
        for (int n = 1; n <= 10; ++n) v += std::sin(n * phase) / std::pow(n, n % 2 ? 1.0 : 1.6);
        out[i] = static_cast<float>(env.Level(t, gate) * v / 2.2);
    }
    return out;
}

// Soft low tone falling a third: a gentle "not quite".
Buffer QuizWrong() {
    Buffer b = Silence(0.8);
    MixAt(b, SoftTone(MidiHz(57), 0.24, Adsr{0.012, 0.1, 0.6, 0.08}, 10), 0, 0.8);         // A3
    MixAt(b, SoftTone(MidiHz(53), 0.55, Adsr{0.015, 0.2, 0.45, 0.25}, 30), At(0.2), 1.0);  // F3
    auto lp = Biquad::LowPass(2200);
    for (auto& s : b) s = lp.Process(s);
    AddReverb(b, 0.15);
    return Finish(b, 0.8);
}

// Rising swell and a climbing arpeggio: life given back.
Buffer Revive() {
    Buffer b = Silence(1.4);
    MixAt(b, Glide(MidiHz(55), MidiHz(67), 0.9, Adsr{0.35, 0.3, 0.5, 0.25}, 0.25), 0, 0.45);
    const int notes[] = {67, 71, 74, 79, 83, 86};  // G4 B4 D5 G5 B5 D6
    for (int i = 0; i < 6; ++i)
        MixAt(b, Bell(MidiHz(notes[i]), 0.5 + 0.08 * i, Glass(0.3 + 0.05 * i, 0.9)), At(0.12 + 0.08 * i), 0.55);
    MixAt(b, Pad({MidiHz(67), MidiHz(71), MidiHz(74)}, 0.35, 1.0, PadTone{2200, 0.15, 0.2, 0.7, 0.45, 9}, 3),
          At(0.55), 0.35);
    AddReverb(b, 0.35);
    return Finish(b, 1.4);
}

// A little twinkle falling from high up, with an echo.
Buffer Hint() {
    Buffer b = Silence(1.0);
    const int notes[] = {100, 98, 95, 91, 86};  // E7 D7 B6 G6 D6
    for (int i = 0; i < 5; ++i)
        MixAt(b, Bell(MidiHz(notes[i]), 0.8 - 0.08 * i, Glass(0.18, 0.45)), At(0.055 * i), 0.6);
    AddEcho(b, 0.13, 0.3, 0.35);
    AddReverb(b, 0.2);
    return Finish(b, 1.0);
}

// Coins leaving: two clinks stepping down and a short downward breath.
Buffer CurrencyConsume() {
    Buffer b = Silence(0.5);
    MixAt(b, Coin(2350, 0.9, 0.4), 0, 0.8);
    MixAt(b, Coin(1870, 0.8, 0.4), At(0.075), 0.8);
    MixAt(b, Whoosh(0.18, 2400, 700, 0.02, 5), 0, 0.35);
    AddReverb(b, 0.12, 0.5);
    return Finish(b, 0.5);
}

// Rising fanfare on piano and chimes that lands on a full major chord.
Buffer LevelSuccess() {
    Buffer b = Silence(1.5);
    const int lead[] = {67, 72, 76};  // G4 C5 E5
    for (int i = 0; i < 3; ++i) {
        MixAt(b, Piano(MidiHz(lead[i]), 0.12, 0.75), At(0.11 * i), 0.7);
        MixAt(b, Bell(MidiHz(lead[i] + 12), 0.5, Chime(0.2, 0.5)), At(0.11 * i), 0.3);
    }
    for (int n : {60, 64, 67, 72, 79}) MixAt(b, Piano(MidiHz(n), 0.75, 0.8), At(0.33), 0.45);  // C major
    const int top[] = {84, 88, 91};  // C6 E6 G6
    for (int i = 0; i < 3; ++i) MixAt(b, Bell(MidiHz(top[i]), 0.6, Chime(0.35, 0.9)), At(0.33 + 0.05 * i), 0.35);
    AddReverb(b, 0.3);
    return Finish(b, 1.45);
}

// A soft phrase sinking to rest, with a quiet minor chord beneath.
Buffer LevelFailed() {
    Buffer b = Silence(1.5);
    const int notes[] = {69, 67, 65};  // A4 G4 F4
    for (int i = 0; i < 3; ++i) MixAt(b, Piano(MidiHz(notes[i]), 0.2, 0.55), At(0.2 * i), 0.75);
    MixAt(b, Piano(MidiHz(62), 0.7, 0.5), At(0.6), 0.75);  // D4
    MixAt(b, Pad({MidiHz(50), MidiHz(57), MidiHz(65)}, 0.55, 1.0, PadTone{800, 0.25, 0.3, 0.7, 0.5, 8}, 5),
          At(0.55), 0.45);  // D minor
    AddReverb(b, 0.3);
    return Finish(b, 1.45);
}

// The box sweeps in and settles with a soft thud.
Buffer Box() {
    Buffer b = Silence(0.6);
    MixAt(b, Whoosh(0.24, 500, 1800, 0.16, 21), 0, 0.5);
    MixAt(b, Glide(150, 70, 0.18, Adsr{0.002, 0.12, 0.0, 0.05}), At(0.22), 1.0);
    MixAt(b, NoiseBurst(0.06, 900, 2.5, 0.001, 0.018, 23), At(0.22), 0.5);
    AddReverb(b, 0.12, 0.5);
    return Finish(b, 0.6);
}

// A card flicked over: two quick paper flaps.
Buffer OpenCard() {
    Buffer b = Silence(0.3);
    MixAt(b, NoiseBurst(0.12, 2600, 0.9, 0.003, 0.022, 31), 0, 0.9);
    MixAt(b, NoiseBurst(0.12, 3400, 0.9, 0.002, 0.018, 37), At(0.065), 0.7);
    MixAt(b, Glide(1200, 1700, 0.06, Adsr{0.001, 0.03, 0.0, 0.02}), At(0.06), 0.2);
    return Finish(b, 0.3);
}

// The lid pops and a glittering run climbs out of the box.
Buffer BoxOpen() {
    Buffer b = Silence(1.35);
    MixAt(b, Glide(220, 110, 0.12, Adsr{0.001, 0.06, 0.0, 0.04}, 0.2), 0, 0.9);
    MixAt(b, NoiseBurst(0.1, 1500, 1.2, 0.001, 0.02, 41), 0, 0.6);
    const int notes[] = {79, 81, 83, 86, 88, 91, 95};  // G5 A5 B5 D6 E6 G6 B6
    for (int i = 0; i < 7; ++i)
        MixAt(b, Bell(MidiHz(notes[i]), 0.5 + 0.05 * i, Glass(0.25, 0.7)), At(0.1 + 0.045 * i), 0.5);
    MixAt(b, Whoosh(0.5, 2000, 6000, 0.2, 43), At(0.08), 0.12);
    AddReverb(b, 0.35);
    return Finish(b, 1.35);
}

// Coin gained: a quick rising pair of bright pings.
Buffer GetGold() {
    Buffer b = Silence(0.55);
    MixAt(b, Coin(MidiHz(95), 0.8, 0.35), 0, 0.8);       // B6
    MixAt(b, Coin(MidiHz(100), 1.0, 0.45), At(0.07), 0.9);  // E7
    AddReverb(b, 0.15, 0.5);
    return Finish(b, 0.55);
}

}  // namespace

const std::vector<SoundDef>& Catalogue() {
    static const std::vector<SoundDef> all = {
        {"CommonButton", false, -6, CommonButton},
        {"PopPanel", false, -5, PopPanel},
        {"answershow", false, -5, AnswerShow},
        {"quizright", false, -3, QuizRight},
        {"quizwrong", false, -4, QuizWrong},
        {"fuhuo", false, -3, Revive},
        {"hint", false, -4, Hint},
        {"CurrencyConsume", false, -4, CurrencyConsume},
        {"levelsuccess", false, -3, LevelSuccess},
        {"levelfailed", false, -4, LevelFailed},
        {"box", false, -4, Box},
        {"opencard", false, -6, OpenCard},
        {"boxopen", false, -3, BoxOpen},
        {"GetGold", false, -4, GetGold},
        {"bgm1", true, -8, RenderHymn},
    };
    return all;
}

Buffer Render(const SoundDef& def) {
    Buffer b = def.render();
    NormalizePeak(b, DbToGain(def.peakDb));
    return b;
}

}  // namespace synth
