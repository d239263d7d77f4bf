/*
 * Runs the bag against a temporary data folder and looks at each change from three sides: the
 * count in memory, the decrypted record on disk, and what listeners and analytics received. The
 * fixture points the context at the folder before it first asks for the bag, because the bag loads
 * its record when it is built. Each test has its own context and folder, so no counts carry over.
 */
#include "player/Bag.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "analytics/TDAMgr.h"
#include "engine/Context.h"
#include "engine/platform/DataFolder.h"
#include "frame/AesEncryption.h"
#include "frame/BuildSettings.h"

namespace fs = std::filesystem;

namespace {

class BagTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ctx.Get<engine::platform::DataFolder>().SetPath(dir.string());
        auto owned = std::make_unique<engine::platform::RecordingAnalyticsTransport>();
        // Taken before the move below: the transport then belongs to TDAMgr, and this pointer is
        // good only while that transport lives.
        calls = &owned->calls;
        TDAMgr::SetTransport(std::move(owned));
        // This call also builds the bag, so the folder must be set by now.
        Bag::Instance().eventCenter.AddListener<Bag::BagChangeData>(
            frame::EventCallback<Bag::BagChangeData>::Keyed(
                this, [this](const Bag::BagChangeData& d) { broadcasts.push_back(d.Ids); }));
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string RecordJson() const {
        std::ifstream in(dir / "DataSaver" / "Bag", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return frame::AesEncryption::Decrypt(s.str(), frame::BuildSettings::GetString("recordKey"),
                                             frame::BuildSettings::GetString("recordIv"))
            .value_or("<none>");
    }
    std::vector<std::string> UserSets() const {
        std::vector<std::string> out;
        for (const auto& c : *calls) out.push_back(c["userProperties"].dump());
        return out;
    }

    fs::path dir = fs::temp_directory_path() / ("lamplight-bag-" + std::to_string(std::random_device{}()));
    engine::Context ctx;
    std::vector<nlohmann::ordered_json>* calls = nullptr;
    std::vector<std::vector<int>> broadcasts;
};

TEST_F(BagTest, ChangeClampsAtZeroSavesAndBroadcasts) {
    Bag& bag = Bag::Instance();
    EXPECT_EQ(bag.Get(1), 0);  // never stored
    bag.Set(1, 300);
    bag.Change(1, -500);
    EXPECT_EQ(bag.Get(1), 0);
    // 300 - 500 would be -200 and is stored as 0; the id stays in the record instead of being
    // removed.
    EXPECT_EQ(RecordJson(), R"({"1":0})");
    EXPECT_EQ(broadcasts, (std::vector<std::vector<int>>{{1}, {1}}));
}

TEST_F(BagTest, AListChangeSavesOnceAndBroadcastsEveryIdInOrder) {
    Bag& bag = Bag::Instance();
    bag.Change({{1, 100}, {1, 50}, {2, 10}});
    EXPECT_EQ(RecordJson(), R"({"1":150,"2":10})");
    // One broadcast for the whole list, with the repeated id kept twice.
    EXPECT_EQ(broadcasts, (std::vector<std::vector<int>>{{1, 1, 2}}));
    // The analytics listener sets coin_num twice and gem_num once, each with the final counts.
    EXPECT_EQ(UserSets(), (std::vector<std::string>{R"({"coin_num":150})", R"({"coin_num":150})",
                                                    R"({"coin_num":150,"gem_num":10})"}));
}

TEST_F(BagTest, AnEmptyListStillSavesAndBroadcasts) {
    Bag& bag = Bag::Instance();
    // With the folder gone, the record read below can only come from the empty change.
    fs::remove_all(dir / "DataSaver");
    bag.Change(std::vector<Bag::ItemData>{});
    EXPECT_EQ(RecordJson(), "{}");
    EXPECT_EQ(broadcasts, (std::vector<std::vector<int>>{{}}));
    EXPECT_TRUE(calls->empty());
}

TEST_F(BagTest, EnoughIsInclusiveAndStopsAtTheFirstShortEntry) {
    Bag& bag = Bag::Instance();
    bag.Set(2, 40);
    bag.Set(1, 5);
    EXPECT_TRUE(bag.IsEnough(2, 40));
    EXPECT_FALSE(bag.IsEnough(2, 41));
    EXPECT_TRUE(bag.IsEnough({{1, 5}, {2, 40}}));
    // Id 1 holds 5 and 6 are asked for, so the list fails although id 2 has enough.
    EXPECT_FALSE(bag.IsEnough({{1, 6}, {2, 40}}));
    // An id that was never stored counts as 0, which is enough for 0.
    EXPECT_TRUE(bag.IsEnough(3, 0));
}

TEST_F(BagTest, SetDoesNotClampAndChangeSaturatesInsteadOfWrapping) {
    Bag& bag = Bag::Instance();
    bag.Set(3, -5);
    EXPECT_EQ(bag.Get(3), -5);
    bag.Set(1, INT_MAX - 1);
    bag.Change(1, 10);
    EXPECT_EQ(bag.Get(1), INT_MAX);
    // INT_MAX + INT_MIN is -1, which clamps to 0.
    bag.Change(1, INT_MIN);
    EXPECT_EQ(bag.Get(1), 0);
}

TEST_F(BagTest, CountsSurviveARestart) {
    Bag::Instance().Change({{1, 2000}, {2, 900}, {7, 3}});
    // The new context becomes the current one, so Bag::Instance() below builds a second bag that
    // has to load its counts from disk.
    engine::Context restarted;
    restarted.Get<engine::platform::DataFolder>().SetPath(dir.string());
    Bag& bag = Bag::Instance();
    EXPECT_EQ(bag.Get(1), 2000);
    EXPECT_EQ(bag.Get(2), 900);
    EXPECT_EQ(bag.Get(7), 3);
    EXPECT_EQ(bag.Get(3), 0);
}

}  // namespace
