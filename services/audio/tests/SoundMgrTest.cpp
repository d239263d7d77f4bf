#include "audio/SoundMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/Context.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SettingsStore.h"

namespace fs = std::filesystem;

TEST(SoundMgrTest, MusicVolumeIsOneUntilSetAndSurvivesARestart) {
    fs::path dir = fs::temp_directory_path() / ("lamplight-sound-" + std::to_string(std::random_device{}()));
    {
        engine::Context ctx;
        ctx.Get<engine::platform::DataFolder>().SetPath(dir.string());
        EXPECT_FLOAT_EQ(SoundMgr::BGMVolume(), 1.f);
        SoundMgr::SetBgmVolume(0.f);
        EXPECT_FLOAT_EQ(SoundMgr::BGMVolume(), 0.f);
    }
    {
        engine::Context ctx;
        ctx.Get<engine::platform::DataFolder>().SetPath(dir.string());
        EXPECT_TRUE(engine::SettingsStore::HasKey("BGMVolume"));
        EXPECT_FLOAT_EQ(SoundMgr::BGMVolume(), 0.f);
    }
    fs::remove_all(dir);
}
