#pragma once
// Instrument voices; each renders one note into a fresh buffer that starts at the note's onset.
#include <vector>

#include "synth/Dsp.h"

namespace synth {

// Two-operator FM bell. ratio = modulator / carrier frequency; index = modulation depth at the onset.
struct BellTone {
    double ratio = 2.0;
    double index = 1.5;
    double indexDecay = 0.25;  // seconds for the brightness to fall by 1/e
    double decay = 1.2;        // seconds for the level to fall by 1/e
    double attack = 0.003;
    double shimmerCents = 4;   // a second, detuned pair beats slowly against the first
    double length = 2.0;       // rendered seconds (the tail is faded at the end)
};
Buffer Bell(double hz, double velocity, const BellTone& tone);

// Piano-like additive voice: stretched partials, each decaying faster than the one below, a felt
// hammer thump, two slightly detuned strings per partial. gate = seconds until the key is let go.
Buffer Piano(double hz, double gate, double velocity);

// Warm pad: three detuned band-limited saws per chord tone through a slowly moving low-pass.
struct PadTone {
    double cutoff = 900;
    double attack = 0.9, decay = 0.6, sustain = 0.8, release = 1.4;
    double detuneCents = 7;
};
Buffer Pad(const std::vector<double>& hz, double gate, double velocity, const PadTone& tone, unsigned seed);

// Round, soft bass: sine with a little second and third harmonic.
Buffer Bass(double hz, double gate, double velocity);

// Sine whose pitch glides exponentially from hzFrom to hzTo over the sound, under an ADSR.
Buffer Glide(double hzFrom, double hzTo, double seconds, const Adsr& env, double harmonics = 0);

// Band-passed noise burst under a struck envelope.
Buffer NoiseBurst(double seconds, double centreHz, double q, double attack, double decay, unsigned seed);

// Bright metallic ping of a small coin: inharmonic partials with fast decays.
Buffer Coin(double hz, double velocity, double length);

}  // namespace synth
