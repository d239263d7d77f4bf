#pragma once
// The player profile: level, win streak, prayer progress, difficulty step, the one
// regenerating heart and the first-login time. Saved as the record "Role" on every change; a
// few counters live in the settings store.
#include <memory>
#include <string>
#include <vector>

#include "frame/DataBase.h"
#include "frame/Timer.h"

class Role : public frame::DataBase<std::string, frame::RecordValue> {
  public:
    enum class OptionLevel { Low = 0, Medium = 1, High = 2 };
    struct HeartChangeData : frame::EventData {};

    static Role& Instance();

    Role();  // builds the profile (first start included); use Instance()
    ~Role() override;

    int CurLv() const;
    // Stores the level, reports level_max, and counts a level won (streak + 1).
    void SetCurLv(int value);
    int CurLvWinStreak() const;
    void SetCurLvWinStreak(int value);
    int PrayId() const;
    void SetPrayId(int value);
    // Bag id of the last prayer piece whose reward was paid: the reward and this mark are one bag
    // write, so a piece paid but not yet counted (the game killed between the two records) is
    // counted at the next start instead of being played and paid again.
    static constexpr int kPrayPaidBagId = 130;
    OptionLevel CurOptionLevel() const;
    void SetCurOptionLevel(OptionLevel value);

    void AddOptionLevel();
    void ReduceOptionLevel();
    // Steps the difficulty down once per local calendar day.
    void AutoReduceOptionLevel();

    // The question-table id of question idx (1-based) of the current level: the questions of all
    // levels follow each other in the question table. An id past the table wraps to
    // (id mod N) + 30; one that is still not in the table takes the question at position
    // (id - 1) mod N of the table, so a level always gets a real question. 0 (logged) when no
    // questions are loaded.
    int GetLvFirstQuesId(int idx) const;

    bool HaveHeart() const;
    void UseHeart();
    int GetHeartRestoreRemainTime() const;

    void AddCurLvPlayedTimes();
    int GetCurLvPlayedTimes() const;
    void SetAutoEnterBattle(bool flag);
    bool GetAutoEnterBattle() const;
    int GetCurBoxQuality() const;

    std::shared_ptr<frame::Timer> heartRestoreTimer;
    frame::DateTime FirstLoginTime{};
    bool IsFirstLogin = false;
    std::vector<int> boxQualityList;

  private:
    int GetInt(const char* key, int defaultValue) const;
    long long SecondsSinceHeartUse(const frame::DateTime& used) const;
    bool GiveStartingGift();
    void OnHeartRestoreTick();
};
