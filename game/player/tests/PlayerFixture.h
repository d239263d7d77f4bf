#pragma once
// A fresh game process for player tests: its own data folder, a virtual clock at a known local
// time (UTC+8, no daylight saving) and the analytics calls kept in memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "analytics/TDAMgr.h"
#include "engine/Context.h"
#include "engine/platform/DataFolder.h"
#include "frame/AesEncryption.h"
#include "frame/BuildSettings.h"
#include "frame/GameManager.h"

class PlayerTest : public ::testing::Test {
  protected:
    PlayerTest() {
        setenv("TZ", "Asia/Shanghai", 1);
        tzset();
        process = std::make_unique<engine::Context>();
        Start("2026-12-29 10:00:00");
    }
    ~PlayerTest() override {
        process.reset();
        std::filesystem::remove_all(dir);
    }

    // Ends the current process and starts a new one over the same data folder.
    void Restart(const char* now) {
        process.reset();
        process = std::make_unique<engine::Context>();
        Start(now);
    }

    void SetNow(const char* now) { ASSERT_TRUE(process->GetClock().SetNowFromText(now)); }

    std::string RecordJson(const char* key) const {
        std::ifstream in(dir / "DataSaver" / key, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return frame::AesEncryption::Decrypt(s.str(), frame::BuildSettings::GetString("recordKey"),
                                             frame::BuildSettings::GetString("recordIv"))
            .value_or("<undecipherable>");
    }

    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("lamplight-player-" + std::to_string(std::random_device{}()));
    std::unique_ptr<engine::Context> process;
    std::vector<nlohmann::ordered_json>* analytics = nullptr;

  private:
    void Start(const char* now) {
        process->Get<engine::platform::DataFolder>().SetPath(dir.string());
        process->GetClock().SetVirtual(true);
        SetNow(now);
        frame::GameManager::Create({});
        auto owned = std::make_unique<engine::platform::RecordingAnalyticsTransport>();
        analytics = &owned->calls;
        TDAMgr::SetTransport(std::move(owned));
    }
};
