#include "player/Role.h"

#include <algorithm>
#include <climits>

#include "analytics/TDAMgr.h"
#include "audio/SoundMgr.h"
#include "content/CfgMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/SettingsStore.h"
#include "player/AppUtil.h"
#include "player/Bag.h"

using engine::SettingsStore;

namespace {
frame::DateTime Now() {
    return engine::Context::Current().GetClock().Now();
}
std::string PlayedTimesKey(int level) {
    return "CurLvPlayedTimes_" + std::to_string(level);
}
}  // namespace

Role& Role::Instance() {
    return engine::Context::Current().Get<Role>();
}

Role::Role() : DataBase("Role") {
    boxQualityList = {1, 2, 3, 3};
    frame::DateTime stored;
    if (TryGetDataS("FirstLoginTime", stored)) {
        FirstLoginTime = stored;
    } else if (LoadOutcome() == frame::DataSaver::ReadOutcome::Unreadable) {
        // The profile is there but cannot be read now: not a first start, and no gift.
        FirstLoginTime = frame::ToFileTicks(Now());
    } else {
        FirstLoginTime = frame::ToFileTicks(Now());
        IsFirstLogin = true;
        if (GiveStartingGift()) SetData("FirstLoginTime", FirstLoginTime);
        SoundMgr::SetBgmVolume(0);
    }
    heartRestoreTimer = frame::Timer::Create(
        1, [this] { OnHeartRestoreTick(); }, true, -1, 0, 1, false);
    if (HaveHeart()) heartRestoreTimer->Pause();
    // A prayer piece paid but not yet counted (the game stopped between the two records) counts
    // now; only over a profile that was read, since one that cannot be read is not written.
    if (LoadOutcome() == frame::DataSaver::ReadOutcome::Read) {
        if (const int paid = Bag::Instance().Get(kPrayPaidBagId); paid > 0 && paid == PrayId()) {
            engine::Log::Info("prayer piece " + std::to_string(paid) + " was paid before the game stopped: it counts as passed");
            SetPrayId(paid + 1);
        }
    }
    AutoReduceOptionLevel();
}

// The gift is the bag's first content, written in one atomic save, and the first-login mark is
// written only after it. So a readable bag on disk without the mark is a first start that died
// after the gift: it is not given again, and the mark follows now. True when the mark may be
// written.
bool Role::GiveStartingGift() {
    Bag& bag = Bag::Instance();
    switch (bag.LoadOutcome()) {
        case frame::DataSaver::ReadOutcome::Missing:
        case frame::DataSaver::ReadOutcome::Damaged:  // kept aside: the bag starts over, with the gift
            bag.Change({{static_cast<int>(AppUtil::ItemId::Gold), 2000},
                        {static_cast<int>(AppUtil::ItemId::Diamond), 900}});
            return bag.LastSaveOk();  // not on disk: the next start gives it again
        case frame::DataSaver::ReadOutcome::Unreadable:
            engine::Log::Error("首次登录: the bag cannot be read now; the starting gift waits for the next start");
            return false;
        case frame::DataSaver::ReadOutcome::Read:
            engine::Log::Info("首次登录: the bag exists already, so the starting gift was given before");
            return true;
    }
    return false;
}

Role::~Role() {
    if (heartRestoreTimer) heartRestoreTimer->Stop();
}

int Role::GetInt(const char* key, int defaultValue) const {
    int value = 0;
    return TryGetDataS(key, value) ? value : defaultValue;
}

int Role::CurLv() const {
    return GetInt("CurLv", 1);
}

void Role::SetCurLv(int value) {
    SetData("CurLv", value);
    TDAMgr::UserSet({{"level_max", value}});
    SetCurLvWinStreak(CurLvWinStreak() + 1);
}

int Role::CurLvWinStreak() const {
    return GetInt("CurLvWinStreak", 0);
}
void Role::SetCurLvWinStreak(int value) {
    SetData("CurLvWinStreak", value);
}

int Role::PrayId() const {
    return GetInt("PrayId", 1);
}
void Role::SetPrayId(int value) {
    SetData("PrayId", value);
    TDAMgr::UserSet({{"pray_id", value}});
}

Role::OptionLevel Role::CurOptionLevel() const {
    OptionLevel level = OptionLevel::Low;
    return TryGetDataS("CurOptionLevel", level) ? level : OptionLevel::Low;
}

void Role::SetCurOptionLevel(OptionLevel value) {
    SetData("CurOptionLevel", value);
    TDAMgr::UserSet({{"userlevel", static_cast<int>(value)}});
}

void Role::AddOptionLevel() {
    OptionLevel cur = CurOptionLevel();
    if (cur != OptionLevel::High) SetCurOptionLevel(static_cast<OptionLevel>(static_cast<int>(cur) + 1));
}

void Role::ReduceOptionLevel() {
    SettingsStore::SetInt("OptionLevel_LinkWinTimes", 0);
    OptionLevel cur = CurOptionLevel();
    if (cur != OptionLevel::Low) SetCurOptionLevel(static_cast<OptionLevel>(static_cast<int>(cur) - 1));
}

void Role::AutoReduceOptionLevel() {
    std::string today = engine::Context::Current().GetClock().LocalDateKey();
    if (today != SettingsStore::GetString("OptionLevel_RecordDay")) {
        SettingsStore::SetString("OptionLevel_RecordDay", today);
        ReduceOptionLevel();
    }
}

int Role::GetLvFirstQuesId(int idx) const {
    if (!content::CfgMgr::HasTables()) {
        engine::Log::Error("GetLvFirstQuesId: the tables are not loaded");
        return 0;
    }
    const cfg::Tables& tables = content::CfgMgr::Tables();
    const int level = CurLv();
    long long id = idx;
    for (const cfg::LevelConfig& config : tables.TbLevelConfig().DataList())
        if (config.Id >= 1 && config.Id < level) id += config.QuizNum;

    const auto& questions = tables.TbQuestionConfig().DataList();
    const long long count = static_cast<long long>(questions.size());
    if (count == 0) {
        engine::Log::Error("GetLvFirstQuesId: the question table is empty");
        return 0;
    }
    if (id > count) {
        id = id % count + 30;
        engine::Log::Info("题目id超出范围，重新赋值=" + std::to_string(id));
    }
    if (id < INT32_MIN || id > INT32_MAX || !tables.TbQuestionConfig().GetOrDefault(static_cast<int>(id))) {
        const int chosen = questions[static_cast<size_t>((((id - 1) % count) + count) % count)].Id;
        engine::Log::Warning("题目id " + std::to_string(id) + " 不在题目表中，改用 " +
                             std::to_string(chosen));
        return chosen;
    }
    return static_cast<int>(id);
}

// Whole seconds since the use, rounded down (also before the use, when the clock was set back),
// so that the heart's state and its countdown always agree: the countdown is 0 exactly when the
// heart is back.
// Counted in seconds, not in the clock's nanoseconds: a stored time centuries away (a damaged or
// edited record) must not overflow the difference.
long long Role::SecondsSinceHeartUse(const frame::DateTime& used) const {
    using std::chrono::floor;
    using std::chrono::seconds;
    const frame::DateTime now = Now();
    const auto nowS = floor<seconds>(now), usedS = floor<seconds>(used);
    long long whole = nowS.time_since_epoch().count() - usedS.time_since_epoch().count();
    if ((now - nowS) < (used - usedS)) --whole;  // the fractions borrow a second
    return whole;
}

bool Role::HaveHeart() const {
    frame::DateTime used;
    if (!TryGetDataS("LastUseHeartTime", used)) return true;
    return SecondsSinceHeartUse(used) >= AppUtil::HeartRestoreTime;
}

void Role::UseHeart() {
    SetData("LastUseHeartTime", Now());
    heartRestoreTimer->Restart();
    eventCenter.Broadcast(HeartChangeData{});
}

int Role::GetHeartRestoreRemainTime() const {
    frame::DateTime used;
    if (!TryGetDataS("LastUseHeartTime", used)) return 0;
    const long long remain = AppUtil::HeartRestoreTime - SecondsSinceHeartUse(used);
    return remain < 0 ? 0 : static_cast<int>(std::min<long long>(remain, INT32_MAX));
}

void Role::OnHeartRestoreTick() {
    if (!HaveHeart()) return;
    heartRestoreTimer->Pause();
    eventCenter.Broadcast(HeartChangeData{});
}

void Role::AddCurLvPlayedTimes() {
    const std::string key = PlayedTimesKey(CurLv());
    SettingsStore::SetInt(key, SettingsStore::GetInt64(key) + 1);
}

int Role::GetCurLvPlayedTimes() const {
    return SettingsStore::GetInt(PlayedTimesKey(CurLv()));
}

void Role::SetAutoEnterBattle(bool flag) {
    // Every level start clears it: a profile that already reads so is not written again (a
    // first start's profile is then written once).
    if (flag == GetAutoEnterBattle()) return;
    SetData("EnterBattleIntAdTag", flag);
}

bool Role::GetAutoEnterBattle() const {
    bool flag = false;
    return TryGetDataS("EnterBattleIntAdTag", flag) && flag;
}

int Role::GetCurBoxQuality() const {
    int streak = CurLvWinStreak();
    return boxQualityList[static_cast<size_t>(((streak % 4) + 4) %
                                              4)];  // a negative streak must not index out
}
