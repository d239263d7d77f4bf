#include "audio/SoundMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SettingsStore.h"
#include "ui/UIFeedback.h"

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

TEST(SoundMgrTest, UISoundsReachThePlayFrontWhichLogsTheId) {
    engine::Context ctx;
    engine::LogCapture log;
    SoundMgr::Initialize();
    ui::UIFeedback::PlaySound("CommonButton");
    ui::UIFeedback::PlaySound("");
    SoundMgr::PlaySound("PopPanel");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "PlaySound CommonButton");
    EXPECT_EQ(log.Lines()[1].text, "PlaySound PopPanel");
}
