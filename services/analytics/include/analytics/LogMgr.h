#pragma once
// The game's events. Screens call the functions below; each sends one event with its fixed
// name and properties to the services it belongs to:
//   - the event-analytics service (TDAMgr::Track) for the catalogue of player actions,
//   - the marketing-analytics (SEMgr), attribution (AttributionMgr) and app-analytics
//     (AppAnalyticsMgr) services for the level events, milestones and ad reports.
// Any function may be called from another thread (the ad network's): the call then runs on the
// main thread at the start of the next frame.
//
// LogMgr also keeps a small context record of the run (device, session, level, balance...) and
// the start counters of the key-value store ("openCountInLife", "activeDaysAbsolute"...).
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace LogTypes {
// `type` of pop_show: the screen shown.
inline constexpr const char* kPopMain = "封面";           // main screen
inline constexpr const char* kPopDailyGift = "每日奖励";  // daily gift
inline constexpr const char* kPopPray = "祈祷界面";       // prayer screen
inline constexpr const char* kPopTheWay = "朝圣之路";     // The Way
inline constexpr const char* kPopTheWayShare = "朝圣分享";  // station card
inline constexpr const char* kPopLevel = "游戏进入";      // level screen
inline constexpr const char* kPopOpenBox = "开宝箱";      // level result: box
inline constexpr const char* kPopLevelDone = "关卡完成";  // level result: done
inline constexpr const char* kPopDrawCard = "抽卡";       // level result: card choice
inline constexpr const char* kPopClaimMulti = "领取多倍";  // level result: multiplied reward
inline constexpr const char* kPopGiftOpen = "礼盒打开";   // level result: gift box opened
// `type` of pop_click: the button pressed.
inline constexpr const char* kClickCollectGift = "collect_gift";
inline constexpr const char* kClickHome = "home";
inline constexpr const char* kClickPlay = "play";
inline constexpr const char* kClickTheWay = "the_way";
inline constexpr const char* kClickTheWayShare = "the_way_share";
inline constexpr const char* kClickQuizStart = "quizstart";
inline constexpr const char* kClickNewQuiz = "newquiz";
inline constexpr const char* kClickAmen = "amen";
inline constexpr const char* kClickCard = "card";
inline constexpr const char* kClickClaim = "claim";
inline constexpr const char* kClickCollectBox = "collect_box";
// Ad events.
inline constexpr const char* kAdRewarded = "激励";            // `type` of every rewarded-ad event
inline constexpr const char* kAdFailNotReady = "没准备好";    // ad_fail reason: none loaded
inline constexpr const char* kAdFailShow = "展示广告失败";    // ad_fail reason: failed to open
inline constexpr const char* kQuestionWrong = "答错";         // `type` of question_lose
}  // namespace LogTypes

class LogMgr {
  public:
    // The context record: string to string, kept in memory for the run.
    using LogContent = std::map<std::string, std::string>;

    // ---- Start-up and the level events of the other three services ----------------------
    // Fills the context record and updates the start counters. Start-up calls it once. At the
    // first start it asks the network time (the "networkTimeUrl" setting; empty: device time).
    static void Init();
    static constexpr long kNetworkTimeTimeoutMs = 5000;
    // Replaces the network-time address and time-out of the settings for this run.
    static void SetNetworkTime(const std::string& url, long timeoutMs = kNetworkTimeTimeoutMs);
    // The level screen, when a level starts: level number as a string, no difficulty.
    static void LevelStart(const std::string& level, const std::string& levelDifficulty = "");
    // The level-result screen: levelStatus "success" or "fail".
    static void LevelEnd(int score, const std::string& levelStatus);
    static void SetTestContent(const LogContent& map);
    static const LogContent& Content();
    // One entry of the record, empty when absent.
    static std::string Get(const std::string& key);

    // The bag's coins and gems at the moment of logging (coin_num, gem_num, balance). The game
    // installs it at start-up; without it both read 0.
    using BalanceSource = std::function<std::pair<int, int>()>;
    static void SetBalanceSource(BalanceSource source);

    // ---- The event-analytics catalogue ----------------------------------------------------
    static void Register();                          // register: first start ever
    static void LoadSuccess(bool isFirst);           // load_success {is_first}
    static void PopShow(const std::string& type);    // pop_show {type}: a LogTypes::kPop...
    static void PopClick(const std::string& type);   // pop_click {type, coin_num, gem_num}
    static void TrackLevelStart(int trySum);         // level_start {try_sum, coin_num, gem_num}
    static void LevelWrongNum(int num);              // level_wrong_num {num}: first start of a level
    static void LevelWin(int reviveCount);           // level_win {coin_num, gem_num, revive_count}
    static void LevelLose(int reviveCount, const std::string& type);  // level_lose {..., type}
    static void QuestionStart();                     // question_start
    static void QuestionWin();                       // question_win
    static void QuestionLose();                      // question_lose {type "答错", coin_num, gem_num}
    static void InsightClick();                      // insight_click: hint button pressed
    static void InsightGuide();                      // insight_guide: hint guide shown
    static void Insight();                           // insight: gem revive dialog, hint taken
    static void SeeInsight();                        // see_insight: hint revive dialog shown
    static void Insight2();                          // insight2: its second option taken
    static void InsightTime(float seconds);          // insight_time {time}: hint screen open time
    static void PrayPass(int id);                    // pray_pass {id}
    static void PrayFail();                          // pray_fail
    static void AdRequest(const std::string& adName);  // ad_request {type "激励", ad_name}
    static void AdView(const std::string& adName);     // ad_view {type, ad_name}
    static void AdFail(const std::string& adName, const std::string& reason);  // ad_fail {..., reason}
    static void Revenue(const std::string& adName, double money);  // revenue {..., money (USD)}
    static void LoadAdRewardSuccess();               // load_adreward_success: first load of the run

    // Super properties, attached to every later event-analytics event.
    static void SetLevelId(int levelId);         // level_id: the level screen is shown
    static void SetQuestionId(int questionId);   // question_id: a question is shown
    // User property level_<n>_wrong_num, only for n = 5, 7, 10, 15 (first start of level n).
    static void LevelWrongNumUser(int level, int num);

    // ---- Events of the other services ------------------------------------------------------
    // A milestone: the name alone to the marketing, attribution and app-analytics services.
    static void Milestone(const std::string& name);
    // ad_imp_<n> to the app-analytics service, for n = 5, 7, 10, 15, 20 (the n-th ad shown).
    static void AdImp(int n);

    // One paid ad impression, reported to app analytics (AD_IMP_V1, AD_IMP,
    // Ad_Impression_Revenue), marketing (an ad impression record) and attribution (an ad revenue
    // record and custom_ad_revenue).
    struct AdPaid {
        std::string networkName;    // the adapter that served the ad
        std::string adId;           // ad unit id
        std::string adFormat = "rewarded";
        std::string precisionType;
        std::string platform;       // the ad network's platform label
        double money = 0;           // US dollars
        int traceRate = 100;        // percent of the eCPM reported to marketing
    };
    static void AdPaidReport(const AdPaid& paid);
};
