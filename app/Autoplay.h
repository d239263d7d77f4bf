#pragma once
// A player made of code: plays levels through pointer taps on the real UI, the way the input
// scripts tap, never by reaching into the game's state. It answers right with a given
// probability, revives with the heart or gems (and sometimes declines), takes a hint now and
// then, opens the box, picks a card (sometimes the ad card), claims, goes on or goes home and pays
// the entry, takes the daily gift, plays prayer pieces, opens The Way and settings now and then,
// and moves the clock across days. One line per level; it ends with 0 when N levels are done,
// or 1 with the reason when nothing changed on screen for 30 s of game time or an error was
// logged. A state line ("autoplay: state ...") tells what the records hold whenever it changes,
// so a run killed at any moment can be checked against the last one it printed.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/FrameDriver.h"
#include "engine/Log.h"

namespace engine {
class GameObject;
}

namespace app {

class Autoplay {
public:
    struct Options {
        int levels = 10;
        std::uint32_t seed = 1;
        double accuracy = 0.8;     // the chance of a right answer
        double stuckSeconds = 30;  // game time without a change of the open panels
        double noLevelSeconds = 900;  // game time without a level ending (panels may still change)
        int daysEvery = 6;         // levels between two jumps of the clock by a day
    };
    // One finished level.
    struct Level {
        int number = 0;
        bool won = false;
        int coins = 0, gems = 0, faith = 0;
        double meanFrameMs = 0, maxFrameMs = 0;  // the main thread's CPU time per frame
        double maxWallMs = 0;                    // the longest frame by the wall clock (disk waits too)
        int frames = 0, slowFrames = 0;  // frames over 16.7 ms of CPU (loading screens left out)
        double residentMb = 0, textureMb = 0, heapMb = 0;
    };

    Autoplay(Options options, std::FILE* out);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Starts watching and playing on the current Context's frames; `finished` gets 0 or 1.
    void Attach(std::function<void(int code)> finished);

    const std::vector<Level>& Levels() const { return levels_; }
    const std::string& Failure() const { return failure_; }
    bool Finished() const { return finished_; }
    // The actions skipped because their screen is not in this build, once each.
    const std::set<std::string>& Skipped() const { return skipped_; }
    // The summary printed at the end: the figures' line, then where the longest frame was.
    std::string Summary() const;

private:
    struct FrameStats {
        double sumMs = 0, maxMs = 0, maxWallMs = 0;
        int frames = 0, slow = 0;
    };
    void OnFrameStart();
    void OnFrameEnd();
    void Fail(const std::string& reason);
    void Finish();
    void WatchLevels();
    void ReportState(const std::string& panels);
    void Think();

    bool Chance(double p);
    int Pick(int lo, int hi);
    bool Shown(const std::string& path) const;
    bool TapPath(const std::string& path);
    void Skip(const std::string& what);

    bool OnAdCard();
    bool OnGuide();
    bool OnMessage();
    bool OnFreeMoney();
    bool OnRate();
    bool OnSettings();
    bool OnDailyGift();
    bool OnReceive();
    bool OnRebirthDiamond();
    bool OnQuiz();
    bool OnPray();
    bool OnTheWay();
    bool OnEnd();
    bool OnBattle();
    bool OnMain();
    void MaybeNextDay();

    Options options_;
    std::FILE* out_;
    std::mt19937 random_;
    std::function<void(int)> finishedCb_;
    engine::FrameDriver::HandlerId startHandler_ = 0, endHandler_ = 0;
    engine::Log::ListenerId logListener_ = 0;
    std::mutex errorMutex_;
    std::vector<std::string> errors_;

    std::vector<Level> levels_;
    std::set<std::string> skipped_;
    std::string failure_;
    bool finished_ = false;

    // The panel set on screen and how long it has stayed the same.
    std::string signature_;
    std::string lastState_;  // the state line last printed, without the time of day
    double sameFor_ = 0;
    double sinceLevel_ = 0;                   // game time since the last level ended
    std::vector<std::string> recentScreens_;  // the last panel sets, for a report when stuck
    double thinkIn_ = 0;
    double gameSeconds_ = 0;
    std::int64_t frameStartNs_ = 0, frameStartCpuNs_ = 0;
    FrameStats levelFrames_, allFrames_;
    // Where the longest frame by CPU time came: the screens open at its end, the game time, the
    // round (1 = the first level played).
    std::string longestFrameScreens_;
    double longestFrameAt_ = 0;
    std::size_t longestFrameRound_ = 0;
    // The frame that opened the quiz screen for the first time (its banner's first read).
    double firstQuestionFrameMs_ = -1;
    double startWallSeconds_ = 0;
    std::size_t peakResident_ = 0;

    // The result screen of the level now ending (its instance and what it was opened for).
    const void* endPanel_ = nullptr;
    int endLevel_ = 0;
    bool endWon_ = false;
    int levelsSinceDay_ = 0;
    // Per screen instance: how often each action was taken there (so nothing is retried forever).
    // A screen keeps its count while a dialog covers it: coming back to it is not a fresh visit.
    const void* lastPanel_ = nullptr;
    std::map<std::string, int> tries_;
    std::map<const void*, std::map<std::string, int>> coveredTries_;
    bool wantsHome_ = false;
    bool leavingLevel_ = false;
};

}  // namespace app
