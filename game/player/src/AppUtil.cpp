/*
 * Keeps a few per-run counters, chooses a box reward from what the bag holds, looks up question
 * rows and supplies the banner downloader with its settings. The counters and the content address
 * override live in the current engine context instead of in globals, so a new context starts them
 * afresh. The reward and the first-day check read Bag and Role, which belong to that context too.
 */
#include "player/AppUtil.h"

#include "content/CfgMgr.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/Time.h"
#include "frame/BuildSettings.h"
#include "frame/BaseUtil.h"
#include "player/Bag.h"
#include "player/Role.h"

namespace {
struct AppUtilState {
    int lvAdRewardTimes = 0;
    int lvEndAdRewardTimes = 0;
    std::string showIntInEnterBattleTag;
};
AppUtilState& State() {
    return engine::Context::Current().Get<AppUtilState>();
}
}  // namespace

int AppUtil::LvAdRewardTimes() {
    return State().lvAdRewardTimes;
}
void AppUtil::SetLvAdRewardTimes(int value) {
    State().lvAdRewardTimes = value;
}
int AppUtil::LvEndAdRewardTimes() {
    return State().lvEndAdRewardTimes;
}
void AppUtil::SetLvEndAdRewardTimes(int value) {
    State().lvEndAdRewardTimes = value;
}
// The reference points into the context's state: a later set changes the text behind it, so copy
// it to keep the old value.
const std::string& AppUtil::ShowIntInEnterBattleTag() {
    return State().showIntInEnterBattleTag;
}
void AppUtil::SetShowIntInEnterBattleTag(std::string value) {
    State().showIntInEnterBattleTag = std::move(value);
}

AppUtil::BoxReward AppUtil::GetBoxReward() {
    // Coins are tested first and both limits are inclusive: 1000 coins with 500 gems takes the
    // first case, 1001 coins with 200 gems the second.
    const int coins = Bag::Instance().Get(static_cast<int>(ItemId::Gold));
    const int gems = Bag::Instance().Get(static_cast<int>(ItemId::Diamond));
    BoxReward reward;
    if (coins <= 1000) {
        reward = {1, {500, 800, 1000}, 1, 1000};
    } else if (gems <= 200) {
        reward = {2, {100, 120, 150}, 2, 200};
    } else {
        reward = {1, {60, 80, 100}, 2, 60};
    }
    // Only the order of the three amounts is random; the other fields stay as chosen.
    frame::BaseUtil::RandomList(reward.counts);
    return reward;
}

bool AppUtil::IsFirstDay() {
    const std::string firstDay =
        engine::Clock::DateKey(engine::platform::ToLocal(Role::Instance().FirstLoginTime));
    // Compares local calendar dates, not elapsed hours: a first login at 23:59 stops being the
    // first day one minute later.
    return engine::Context::Current().GetClock().LocalDateKey() == firstDay;
}

const cfg::QuestionConfig* AppUtil::GetQuestionConfig(int id) {
    if (!content::CfgMgr::HasTables()) {
        engine::Log::Error("GetQuestionConfig: the tables are not loaded");
        return nullptr;
    }
    // An id without a row is logged and comes back as null, so callers must test the result.
    const cfg::QuestionConfig* row = content::CfgMgr::Tables().TbQuestionConfig().GetOrDefault(id);
    if (!row) engine::Log::Error("题目表中没有id " + std::to_string(id));
    return row;
}

namespace {
struct ContentBaseOverride {
    std::string url;
};
}  // namespace

void AppUtil::SetContentBaseUrl(std::string url) {
    engine::Context::Current().Get<ContentBaseOverride>().url = std::move(url);
}

content::QueBannerSetup AppUtil::QueBannerSetup() {
    content::QueBannerSetup setup;
    setup.dataFolder = engine::platform::PersistentDataPath();
    // An override that was never set, or was set to an empty text, leaves the build setting in
    // force.
    const auto* override = engine::Context::Current().Find<ContentBaseOverride>();
    setup.contentBaseUrl = override && !override->url.empty() ? override->url
                                                               : frame::BuildSettings::GetString("contentBaseUrl");
    setup.getInt = [](const std::string& key) { return engine::SettingsStore::GetInt(key); };
    setup.setInt = [](const std::string& key, int value) { engine::SettingsStore::SetInt(key, value); };
    // The date is read when the callback runs, so a setup kept past midnight still reports the
    // current day.
    setup.today = [] { return std::stoi(engine::Context::Current().GetClock().LocalDateKey()); };
    return setup;
}

void AppUtil::CheckDownloadAfterQueBanner(int quizId) {
    const int count = content::CfgMgr::HasTables()
                          ? static_cast<int>(content::CfgMgr::Tables().TbQuestionConfig().DataList().size())
                          : 0;
    content::QueBanner::CheckDownloadAfterQueBanner(quizId, count, QueBannerSetup());
}

engine::Routine AppUtil::DownloadQueBanner(int idx) {
    return content::QueBanner::DownloadQueBanner(idx, QueBannerSetup());
}
