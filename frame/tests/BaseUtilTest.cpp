#include "frame/BaseUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/Context.h"
#include "engine/Log.h"
#include "frame/BidirectionalDictionary.h"
#include "frame/GameManager.h"

namespace {

TEST(BaseUtilTest, GetRemainTime) {
    struct Case {
        long long time;
        const char* format;
        bool toStr, keepEmpty;
        int keepNum;
        const char* expected;
    };
    const Case cases[] = {
        {3725, "HMS", false, true, 0, "01:02:05"},
        {360000, "HMS", false, true, 0, "100:00:00"},
        {0, "HMS", false, true, 0, "00:00:00"},
        {59, "HMS", false, true, 0, "00:00:59"},
        {90061, "dHMS", true, true, 0, "1d 1h 1m 1s"},
        {90061, "dHMS", false, true, 0, "25:01:01"},  // days only in text form
        {125, "HMS", false, false, 0, "02:05"},       // leading empty units dropped
        {125, "HMS", true, false, 0, "2m 5s"},
        {125, "MS", false, true, 3, "00:02:05"},      // padded with a higher unit
        {3725, "HMS", false, true, 2, "01:02"},       // surplus lower units dropped
        {0, "HMS", false, false, 0, ""},
        {-1, "HMS", false, true, 0, "00:00:00"},  // a span already over is shown as nothing left
        {-3725, "HMS", false, true, 0, "00:00:00"},
        {-90061, "dHMS", true, true, 0, "0d 0h 0m 0s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame::BaseUtil::GetRemainTime(c.time, c.format, c.toStr, c.keepEmpty, c.keepNum), c.expected)
            << c.time << " " << c.format;
    }
}

TEST(BaseUtilTest, RandomListAndNumbers) {
    engine::Context ctx;
    frame::BaseUtil::SetRandomSeed(7);
    std::vector<int> empty, one{42};
    EXPECT_TRUE(frame::BaseUtil::RandomList(empty).empty());
    EXPECT_EQ(frame::BaseUtil::RandomList(one), std::vector<int>{42});
    std::vector<int> list{1, 2, 3, 4, 5};
    EXPECT_EQ(&frame::BaseUtil::RandomList(list), &list);  // the same list, shuffled in place

    // Every permutation of 1..4 shows up over many draws: the shuffle is not biased to a few.
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 2000; ++i) {
        auto p = frame::BaseUtil::GetRandomNumbers(1, 4, 4);
        auto sorted = p;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3, 4}));
        seen.insert(p);
    }
    EXPECT_EQ(seen.size(), 24u);
    auto two = frame::BaseUtil::GetRandomNumbers(10, 20, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);
    EXPECT_GE(std::min(two[0], two[1]), 10);
    EXPECT_LE(std::max(two[0], two[1]), 20);
}

TEST(BaseUtilTest, EnvironmentFlagsAndLogging) {
    struct Case {
        frame::BaseUtil::Environment env;
        bool editor;
        int resMode;
        bool debug;
        bool logOn;
        int resModeAfter;
    };
    using E = frame::BaseUtil::Environment;
    const Case cases[] = {
        {E::Develop, false, 0, true, true, 1},  // a built game never reads the source tree
        {E::Beta, false, 1, true, true, 1},
        {E::PreRelease, false, 1, false, true, 1},
        {E::Release, false, 1, false, false, 1},
        {E::Release, true, 0, false, true, 0},  // the editor keeps its log and mode 0
    };
    for (const Case& c : cases) {
        engine::Context ctx;
        frame::GameManager::Create({c.env, c.resMode, c.editor});
        EXPECT_EQ(frame::BaseUtil::IsDebug(), c.debug);
        EXPECT_EQ(engine::Log::Enabled(), c.logOn);
        EXPECT_EQ(frame::BaseUtil::CurResMode(), c.resModeAfter);
        EXPECT_EQ(frame::BaseUtil::IsEditor(), c.editor);
    }
    engine::Log::SetEnabled(true);
    engine::Log::SetFilter(engine::LogLevel::Log);
}

TEST(BaseUtilTest, SecondGameManagerIsRefused) {
    engine::Context ctx;
    engine::LogCapture capture;
    auto& first = frame::GameManager::Create({frame::BaseUtil::Environment::Beta, 1, false});
    auto& second = frame::GameManager::Create({frame::BaseUtil::Environment::Release, 1, false});
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(frame::BaseUtil::CurEnv(), frame::BaseUtil::Environment::Beta);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "GameManager单例重复！"));
}

TEST(BaseUtilTest, LifecycleBroadcastsOnTheGlobalCenter) {
    engine::Context ctx;
    auto& gm = frame::GameManager::Create({});
    std::vector<std::string> seen;
    int owner = 0;
    auto& center = frame::BaseUtil::EventCenter();
    center.AddListener<frame::BaseUtil::ApplicationFocusData>(frame::EventCallback<frame::BaseUtil::ApplicationFocusData>::Keyed(
        &owner, [&](const auto& d) { seen.push_back(d.focus ? "focus" : "blur"); }));
    center.AddListener<frame::BaseUtil::ApplicationPauseData>(frame::EventCallback<frame::BaseUtil::ApplicationPauseData>::Keyed(
        &owner, [&](const auto& d) { seen.push_back(d.pause ? "pause" : "resume"); }));
    center.AddListener<frame::BaseUtil::SDKCallbackData>(frame::EventCallback<frame::BaseUtil::SDKCallbackData>::Keyed(
        &owner, [&](const auto& d) { seen.push_back("sdk:" + d.str); }));
    center.AddListener<frame::BaseUtil::ApplicationOnDestroy>(frame::EventCallback<frame::BaseUtil::ApplicationOnDestroy>::Keyed(
        &owner, [&](const auto&) { seen.push_back("destroy"); }));
    int resets = 0;
    gm.resetAllInputs = [&] { ++resets; };
    gm.OnApplicationFocus(false);
    gm.OnApplicationPause(true);
    gm.OnApplicationPause(false);
    gm.OnApplicationFocus(true);
    gm.OnSDKCallback("hello");
    gm.OnDestroy();
    gm.OnDestroy();
    EXPECT_EQ(seen, (std::vector<std::string>{"blur", "pause", "resume", "focus", "sdk:hello", "destroy"}));
    EXPECT_EQ(resets, 2);
}

TEST(BidirectionalDictionaryTest, PairsAreUniqueBothWays) {
    frame::BidirectionalDictionary<std::string, int> d;
    EXPECT_TRUE(d.TryAdd("a", 1));
    EXPECT_FALSE(d.TryAdd("b", 1));  // value taken
    EXPECT_FALSE(d.TryAdd("a", 2));  // key taken
    int v = 0;
    std::string k;
    EXPECT_FALSE(d.TryGetValueByKey("b", v));
    EXPECT_FALSE(d.TryGetKeyByValue(2, k));
    EXPECT_TRUE(d.TryGetKeyByValue(1, k));
    EXPECT_EQ(k, "a");
    EXPECT_TRUE(d.TryGetValueByKey("a", v));
    EXPECT_EQ(v, 1);
    EXPECT_EQ(d.Count(), 1u);
    try {
        d.Add("a", 3);
        FAIL() << "Add of a present key must fail";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Key or Value already exists.");
    }
}

}  // namespace
