/*
 * Checks what TDAMgr passes on for events, user properties and super properties. Most tests put a
 * recording transport into a fresh engine context and read its calls back as JSON, in order. The
 * last sets no transport and reads the file written to the data folder instead.
 */
#include "analytics/TDAMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/Context.h"
#include "engine/platform/DataFolder.h"
#include "frame/GameManager.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// The context is a member and so exists before SetUp installs the transport. TDAMgr owns the
// transport, and calls only points into it.
class TDAMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto owned = std::make_unique<engine::platform::RecordingAnalyticsTransport>();
        calls = &owned->calls;
        TDAMgr::SetTransport(std::move(owned));
    }
    engine::Context ctx;
    std::vector<Json>* calls = nullptr;
};

TEST_F(TDAMgrTest, AUserPropertySetOnceStaysInEveryLaterUpload) {
    TDAMgr::UserSet({{"env", "Develop"}, {"coin_num", 100}});
    TDAMgr::UserSet({{"coin_num", 150}, {"ad_revenue", 0.25}});
    TDAMgr::UserSet({{"level_max", 2}});
    ASSERT_EQ(calls->size(), 3u);
    EXPECT_EQ(calls->back()["call"], "user_set");
    // ordered_json keeps insertion order: coin_num changes from 100 to 150 in its first place, and
    // new names go to the end.
    EXPECT_EQ(calls->back()["userProperties"].dump(),
              R"({"env":"Develop","coin_num":150,"ad_revenue":0.25,"level_max":2})");
    EXPECT_EQ(TDAMgr::UserProperties()["coin_num"], 150);
}

TEST_F(TDAMgrTest, EventsCarryTheirPropertiesAndTheSuperPropertiesKnownSoFar) {
    TDAMgr::Track("question_start");
    TDAMgr::SetSuperProperties({{"level_id", 3}});
    TDAMgr::SetSuperProperties({{"question_id", 12}});
    TDAMgr::Track("pop_click", {{"type", "home"}, {"coin_num", 5}, {"gem_num", 0}});
    // Setting super properties is recorded as a call too, so the two events sit at index 0 and 3.
    ASSERT_EQ(calls->size(), 4u);
    EXPECT_EQ((*calls)[0]["event"], "question_start");
    // An event without properties carries an empty object, not null.
    EXPECT_EQ((*calls)[0]["properties"], Json::object());
    EXPECT_EQ((*calls)[0]["superProperties"], Json::object());
    EXPECT_EQ((*calls)[2]["superProperties"].dump(), R"({"level_id":3,"question_id":12})");
    EXPECT_EQ((*calls)[3]["properties"].dump(), R"({"type":"home","coin_num":5,"gem_num":0})");
    EXPECT_EQ((*calls)[3]["superProperties"].dump(), R"({"level_id":3,"question_id":12})");
    EXPECT_TRUE((*calls)[3]["time"].is_string());
}

TEST_F(TDAMgrTest, InTheEditorNothingIsSentUnlessTheConfigSaysSo) {
    frame::GameManager::Settings editor;
    editor.editor = true;
    frame::GameManager::Create(editor);
    TDAMgr::Track("register");
    TDAMgr::UserSet({{"coin_num", 1}});
    TDAMgr::SetSuperProperties({{"level_id", 1}});
    EXPECT_TRUE(calls->empty());
    // The properties are not kept for later either: a dropped UserSet leaves the local set empty.
    EXPECT_TRUE(TDAMgr::UserProperties().empty());

    TDAMgr::TDAConfig config;
    config.tdaInEditor = true;
    TDAMgr::SetConfig(config);
    TDAMgr::Track("register");
    // Only the event tracked after the change is there; the earlier ones were dropped, not queued.
    EXPECT_EQ(calls->size(), 1u);
}

TEST(TDAMgrDesktopTest, EachCallIsOneJsonLineInTheDataFolder) {
    engine::Context ctx;
    // The random suffix keeps runs at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("lamplight-tda-" + std::to_string(std::random_device{}()));
    ctx.Get<engine::platform::DataFolder>().SetPath(dir.string());
    TDAMgr::Track("load_success", {{"is_first", true}});
    TDAMgr::UserSet({{"gem_num", 900}});
    // The context is still alive here, so each line must have reached the file by the time its
    // call returned.
    std::ifstream in(dir / TDAMgr::kFileName);
    std::string first, second, third;
    ASSERT_TRUE(std::getline(in, first));
    ASSERT_TRUE(std::getline(in, second));
    // A failed third read proves that each call wrote exactly one line.
    EXPECT_FALSE(std::getline(in, third));
    EXPECT_EQ(Json::parse(first)["properties"]["is_first"], true);
    EXPECT_EQ(Json::parse(second)["userProperties"]["gem_num"], 900);
    fs::remove_all(dir);
}

}  // namespace
