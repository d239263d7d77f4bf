#pragma once
// Writers for rendered sounds.
#include <string>
#include <utility>
#include <vector>

#include "synth/Dsp.h"

namespace synth {

using Tags = std::vector<std::pair<std::string, std::string>>;

// Ogg Vorbis, mono, variable bit rate; quality from -0.1 to 1. Returns false with a message.
bool WriteOgg(const std::string& path, const Buffer& samples, double quality, const Tags& tags, std::string& error);
// 16-bit PCM WAV, for inspection with other tools.
bool WriteWav(const std::string& path, const Buffer& samples, std::string& error);

}  // namespace synth
