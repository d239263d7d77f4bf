#pragma once
// The sound manager over the real sound table and the real clips (from the source tree), on a
// virtual clock, with the mixed output kept so a test can hear what played.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "audio/MixerOutput.h"
#include "audio/SoundMgr.h"
#include "content/CfgMgr.h"
#include "content/ResMgr.h"
#include "engine/Context.h"
#include "engine/platform/DataFolder.h"
#include "frame/GameManager.h"

namespace soundtest {

inline std::filesystem::path NewDataDir() {
    return std::filesystem::temp_directory_path() / ("lamplight-sound-" + std::to_string(std::random_device{}()));
}

struct Game {
    static constexpr double kDt = 1.0 / 60;
    engine::Context ctx;

    explicit Game(const std::filesystem::path& dataDir, std::string sourceRoot = engine::AssetStore::FindSourceRoot()) {
        ctx.GetClock().SetVirtual(true);
        ctx.Get<engine::platform::DataFolder>().SetPath(dataDir.string());
        frame::GameManager::Create({frame::BaseUtil::Environment::Develop, 0, true});
        content::ResMgr::SetLocations({sourceRoot, LAMPLIGHT_TEST_TABLES_DIR, ""});
        content::CfgMgr::SetLoader(content::TableFolderLoader(LAMPLIGHT_TEST_TABLES_DIR));
        content::CfgMgr::Initialize();
        bool ready = false;
        content::ResMgr::Initialize([&] { ready = true; });
        for (int i = 0; i < 30 && !ready; ++i) Run(kDt);
        SoundMgr::SetAudioOut("kept-in-memory.wav");
        SoundMgr::Initialize();
    }
    void Run(double seconds, double dt = kDt) {
        const int frames = std::max(1, static_cast<int>(std::lround(seconds / dt)));
        ctx.Frame().RunFrames(frames, dt);
    }
    // The mixer's position now, in frames of output.
    std::int64_t Now() const { return SoundMgr::MixedFrames(); }
};

// Root mean square (of full scale 32768) of the kept output between two mixer positions.
inline double Rms(std::int64_t from, std::int64_t to) {
    const std::vector<std::int16_t> out = SoundMgr::CapturedOutput();
    const auto first = static_cast<size_t>(std::max<std::int64_t>(0, from)) * audio::MixerOutput::kChannels;
    const auto last = std::min(out.size(), static_cast<size_t>(std::max<std::int64_t>(0, to)) * audio::MixerOutput::kChannels);
    if (last <= first) return 0;
    double sum = 0;
    for (size_t i = first; i < last; ++i) sum += static_cast<double>(out[i]) * out[i];
    return std::sqrt(sum / static_cast<double>(last - first)) / 32768.0;
}

inline std::int64_t Frames(double seconds) { return static_cast<std::int64_t>(seconds * audio::MixerOutput::kRate); }

}  // namespace soundtest
