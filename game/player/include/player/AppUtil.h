#pragma once
// The game's shared rules: item ids, money types, tuning values, the reward-box rule.
#include <string>
#include <vector>

#include "cfg/QuestionConfig.h"
#include "banner/QueBanner.h"
#include "engine/Routine.h"

class AppUtil {
  public:
    enum class ItemId { Gold = 1, Diamond = 2, Faith = 3 };
    enum class MoneyType { Gold = 0, Diamond = 1 };

    struct BoxReward {
        int id = 0;
        std::vector<int> counts;
        int lev10Id = 0;
        int lev10Count = 0;
    };

    static inline const std::string DefaultBtnSound = "CommonButton";
    static inline const std::string DefaultCloseSound = "CommonButton";
    static constexpr int DefaultBtnVibType = 0;  // haptic type: none
    static constexpr int DefaultCloseVibType = 0;
    static inline const std::string SpritePath = "Assets/App/Sprite/";
    static constexpr float UIMaskAlpha = 0.8f;
    static constexpr int HeartRestoreTime = 10800;
    static constexpr int QuizPrice = 100;
    static constexpr int HintPrice = 40;
    static constexpr int RebirthDiamondPrice = 60;
    static constexpr int SuccessAdGold = 200;
    static constexpr int StartShowAdLv = 8;
    static inline const std::vector<int> LvBoxGoldNumList = {50, 100, 200};
    static constexpr int TheWayFaithNum = 1000;

    // Per-run counters and the ad tag the result screen leaves for the next level screen.
    static int LvAdRewardTimes();
    static void SetLvAdRewardTimes(int value);
    static int LvEndAdRewardTimes();
    static void SetLvEndAdRewardTimes(int value);
    static const std::string& ShowIntInEnterBattleTag();
    static void SetShowIntInEnterBattleTag(std::string value);

    // The daily gift's three box amounts (shuffled) and the ten-level box, by the coins and gems
    // in the bag now.
    static BoxReward GetBoxReward();
    // Today's local date is the date of the first login.
    static bool IsFirstDay();
    // The row of the question table with that id; nullptr (logged) when there is none.
    static const cfg::QuestionConfig* GetQuestionConfig(int id);
    // Question-banner archives over the settings store, the data folder and the build setting
    // "contentBaseUrl" (content/banner does the work).
    using UnzipFinishedCallback = content::UnzipFinishedCallback;
    static content::QueBannerSetup QueBannerSetup();
    // Replaces the build's "contentBaseUrl" for this process (the operator's --content-url).
    static void SetContentBaseUrl(std::string url);
    // Starts the download of the archive after quizId's when needed (the question count is the
    // number of rows of TbQuestionConfig).
    static void CheckDownloadAfterQueBanner(int quizId);
    static engine::Routine DownloadQueBanner(int idx);

    // The difficulty test switch: off.
    static bool IsTestOptionLevel() { return false; }
};
