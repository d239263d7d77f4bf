// The sound decoder on arbitrary input: a clip decoded whole, and the same bytes as music played
// through the mixer, looping, for a few seconds. It must refuse or play, never crash.
// The first byte picks the route: 'c' gives every complete page found a good checksum first (so
// the fuzzer's changes inside pages reach the decoder past the page check), else raw bytes.
#include <ogg/ogg.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/Mixer.h"

namespace {

void FixChecksums(std::vector<std::uint8_t>& b) {
    for (std::size_t at = 0; at + 27 <= b.size();) {
        const std::size_t header = 27 + b[at + 26];
        if (std::memcmp(&b[at], "OggS", 4) != 0 || at + header > b.size()) {
            ++at;
            continue;
        }
        std::size_t body = 0;
        for (std::size_t i = 27; i < header; ++i) body += b[at + i];
        if (at + header + body > b.size()) break;
        ogg_page page{&b[at], static_cast<long>(header), &b[at + header], static_cast<long>(body)};
        ogg_page_checksum_set(&page);
        at += header + body;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(data + 1, data + size);
    if (data[0] == 'c') FixChecksums(*bytes);
    std::string error;
    if (auto clip = audio::DecodeClip(*bytes, error)) {
        audio::Mixer mixer;
        mixer.AllocateChannels(1);
        mixer.Play(0, clip, true);
        std::vector<std::int16_t> out(1024 * audio::kMixChannels);
        for (int i = 0; i < 8; ++i) mixer.Mix(out.data(), 1024);
    }
    if (auto stream = audio::MusicStream::Open(bytes, error)) {
        audio::Mixer mixer;
        mixer.PlayMusic(std::move(stream));
        std::vector<std::int16_t> out(4096 * audio::kMixChannels);
        for (int i = 0; i < 40 && mixer.MusicPlaying(); ++i) mixer.Mix(out.data(), 4096);
    }
    return 0;
}
