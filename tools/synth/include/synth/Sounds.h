#pragma once
// Every sound the game plays, by the id the sound table gives it.
#include <string>
#include <vector>

#include "synth/Dsp.h"

namespace synth {

struct SoundDef {
    std::string id;
    bool loop = false;    // music: rendered as a seamless loop
    double peakDb = -3;   // level the render is brought to
    Buffer (*render)() = nullptr;
};

const std::vector<SoundDef>& Catalogue();

// Renders one sound and brings its peak to peakDb; the music's is lower so effects sit above it.
Buffer Render(const SoundDef& def);

// The background loop on the hymn tune New Britain.
Buffer RenderHymn();

}  // namespace synth
