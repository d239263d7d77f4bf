// lamplight-synth: renders every sound of the game into a folder as Ogg Vorbis and prints the levels.
//   lamplight-synth [--out DIR] [--wav DIR] [ID...]
// With IDs only those sounds are rendered. --wav also writes 16-bit WAV copies for inspection.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "synth/Files.h"
#include "synth/Measure.h"
#include "synth/Sounds.h"

namespace {
// Vorbis quality. The music's is higher than its soft sound needs so that the coding error, which
// differs at the two ends of the file, leaves no audible step where the loop joins.
constexpr double kEffectQuality = 0.3;
constexpr double kMusicQuality = 0.5;

int Usage() {
    std::fprintf(stderr, "usage: lamplight-synth [--out DIR] [--wav DIR] [ID...]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    fs::path out = "Assets/App/Res/Sound";
    fs::path wav;
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--out" || a == "--wav") && i + 1 < argc) {
            (a == "--out" ? out : wav) = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            only.insert(a);
        }
    }
    for (const auto& id : only) {
        bool known = false;
        for (const auto& d : synth::Catalogue()) known = known || d.id == id;
        if (!known) {
            std::fprintf(stderr, "unknown sound id: %s\n", id.c_str());
            return 2;
        }
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    if (!wav.empty()) fs::create_directories(wav, ec);

    std::printf("%-16s %8s %9s %9s %12s %8s\n", "id", "seconds", "peak dB", "RMS dB", "loudest dB", "bytes");
    uintmax_t total = 0;
    for (const auto& def : synth::Catalogue()) {
        if (!only.empty() && !only.count(def.id)) continue;
        const synth::Buffer b = synth::Render(def);
        synth::Tags tags = {{"TITLE", def.id}};
        if (def.loop) {
            tags.push_back({"LOOPSTART", "0"});
            tags.push_back({"LOOPLENGTH", std::to_string(b.size())});
        }
        const fs::path file = out / (def.id + ".ogg");
        std::string error;
        if (!synth::WriteOgg(file.string(), b, def.loop ? kMusicQuality : kEffectQuality, tags, error) ||
            (!wav.empty() && !synth::WriteWav((wav / (def.id + ".wav")).string(), b, error))) {
            std::fprintf(stderr, "%s: %s\n", def.id.c_str(), error.c_str());
            return 1;
        }
        const auto l = synth::Measure(b, synth::kRate);
        const auto bytes = fs::file_size(file, ec);
        total += bytes;
        std::printf("%-16s %8.3f %9.2f %9.2f %12.2f %8ju\n", def.id.c_str(), l.seconds, synth::ToDb(l.peak),
                    synth::ToDb(l.rms), synth::ToDb(l.loudestRms), static_cast<uintmax_t>(bytes));
    }
    std::printf("total bytes: %ju\n", total);
    return 0;
}
