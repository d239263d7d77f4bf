/*
 * Plays the game by itself through taps on the real UI and measures what that costs. Attach hooks
 * two frame handlers: the start one stamps the clocks; the end one collects frame times, looks for
 * logged errors and stalls, prints state changes and finished levels, and at random intervals lets
 * Think act. Think finds the topmost known panel and runs its handler, which picks a button by
 * seeded chance and by the counts in tries_. A run ends once, through Finish with code 0 or Fail
 * with code 1, and after that the frame-end handler does nothing.
 */
#include "Autoplay.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>

#include "common/Openers.h"
#include "debug/MemoryStats.h"
#include "engine/App.h"
#include "engine/Context.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "frame/BaseUtil.h"
#include "engine/platform/SettingsStore.h"
#include "meta/DailyRewardPanel.h"
#include "meta/MainPanel.h"
#include "player/Bag.h"
#include "player/Role.h"
#include "quiz/EndPanel.h"
#include "quiz/PendingLevelReward.h"
#include "quiz/QuizOpeners.h"
#include "ui/UIMgr.h"
#include "ui/UIScript.h"
#include "ui/UIUtil.h"

namespace app {
namespace {

constexpr double kSlowFrameMs = 1000.0 / 60.0;
// Item ids for Bag::Get, printed as coins, gems and faith.
constexpr int kGold = 1, kGems = 2, kFaith = 3;
constexpr int kEntryPrice = 100;   // a level's entry, as the main and result screens charge it
constexpr int kRevivePrice = 60;   // the gem revive
// Weighed together with kRevivePrice in OnQuiz, so a paid hint still leaves the price of a revive.
constexpr int kHintPrice = 40;
// Path prefix of a result card; the card's number 1 to 4 is appended, then the child, as in
// "nodeCard3/btnCard".
const std::string kCards = "EndPanel/safe/nodeChooseCard/nodeCards/nodeCard";

// The steady clock has no meaningful zero and is not moved by changes to the system time, so these
// values are good for differences, not for dates.
std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// This thread's CPU time: a frame's cost without the waits (disk, other processes).
std::int64_t ThreadCpuNs() {
    // This clock counts the calling thread alone, so a start and an end reading can be subtracted
    // only when both come from the same thread.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double Mb(std::size_t bytes) { return static_cast<double>(bytes) / 1048576.0; }

// Fixed(16.666, 2) gives "16.67" and Fixed(30, 0) gives "30". Text beyond 31 characters is cut by
// snprintf.
std::string Fixed(double v, int digits = 1) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace

// The random choices here draw from this one generator, so a seed repeats a run only while the
// draws come in the same order; adding or moving a Chance call shifts the ones after it.
Autoplay::Autoplay(Options options, std::FILE* out) : options_(options), out_(out), random_(options.seed) {}

// The listener and both handlers capture this, so they must be gone before the object is. An id of
// 0 means it was not registered, and the frame handlers can be removed only while a Context still
// exists.
Autoplay::~Autoplay() {
    if (logListener_) engine::Log::RemoveListener(logListener_);
    if (engine::Context::HasCurrent()) {
        auto& frame = engine::Context::Current().Frame();
        if (startHandler_) frame.Remove(startHandler_);
        if (endHandler_) frame.Remove(endHandler_);
    }
}

void Autoplay::Attach(std::function<void(int code)> finished) {
    finishedCb_ = std::move(finished);
    // A Release build logs nothing; errors must still be seen, and only errors are printed.
    if (!engine::Log::Enabled()) {
        engine::Log::SetEnabled(true);
        engine::Log::SetFilter(engine::LogLevel::Error);
    }
    // The listener just copies the text under the lock. OnFrameEnd turns it into a failure later,
    // so the run does not end in the middle of the code that logged.
    logListener_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
        if (level != engine::LogLevel::Error) return;
        std::lock_guard lock(errorMutex_);
        errors_.emplace_back(text);
    });
    auto& frame = engine::Context::Current().Frame();
    // The two handlers bracket a frame: this one stores the start times that OnFrameEnd subtracts
    // from.
    startHandler_ = frame.Add(engine::FramePhase::Events, [this] { OnFrameStart(); }, INT_MIN);
    endHandler_ = frame.Add(engine::FramePhase::EndOfFrame, [this] { OnFrameEnd(); }, 300);
    startWallSeconds_ = static_cast<double>(NowNs()) / 1e9;
    // The first action waits until half a second of game time has passed.
    thinkIn_ = 0.5;
}

// The draw lies in [0, 1), so a p of 0 gives false and a p of 1 gives true. Behind a failed && no
// draw is made at all.
bool Autoplay::Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
// Both ends are included and lo must not exceed hi, so a caller picking from a list has to rule
// out an empty one first.
int Autoplay::Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

bool Autoplay::Shown(const std::string& path) const {
    engine::GameObject* o = ui::FindUIPath(path);
    return o && o->ActiveInHierarchy();
}

// Sends a tap to the middle of the object's rectangle, in world coordinates. True means that the
// tap was sent, not that the button acted on it; a missing or inactive object gives false and is
// not counted.
bool Autoplay::TapPath(const std::string& path) {
    engine::GameObject* o = ui::FindUIPath(path);
    if (!o || !o->ActiveInHierarchy()) return false;
    auto& rt = o->Rect();
    engine::EventSystem::Current().Tap(rt.LocalToWorld(rt.LocalRect().Center()), 0);
    // Counted under the full path, which is what the handlers compare against. Short keys such as
    // "decided" or "extras" are counted by the handlers themselves.
    ++tries_[path];
    return true;
}

// The insert fails for a name already in the set, so a skipped action is printed once however
// often chance picks it.
void Autoplay::Skip(const std::string& what) {
    if (!skipped_.insert(what).second) return;
    std::fprintf(out_, "autoplay: %s is not in this build: skipped\n", what.c_str());
    std::fflush(out_);
}

void Autoplay::OnFrameStart() {
    frameStartNs_ = NowNs();
    frameStartCpuNs_ = ThreadCpuNs();
}

// The order matters: the frame is measured first, then errors and stalls can end the run, then
// state and levels are reported, and a tap comes last so that it acts on what was just reported.
void Autoplay::OnFrameEnd() {
    if (finished_) return;
    const double dt = engine::Context::Current().GetClock().UnscaledDeltaTime();
    gameSeconds_ += dt;

    // The frame's CPU time, loading screens left out.
    bool longest = false;
    // Stays -1 on a frame that is not measured, which keeps such a frame from being taken for the
    // first question's.
    double frameMs = -1;
    // frameStartNs_ is still 0 if the end handler runs before a start was stamped; that frame has
    // nothing to subtract from.
    if (frameStartNs_ && !ui::UIMgr::GetPanelByName("FirstLoadingPanel") && !ui::UIMgr::GetPanelByName("CommonLoadingPanel")) {
        const double ms = static_cast<double>(ThreadCpuNs() - frameStartCpuNs_) / 1e6;
        const double wallMs = static_cast<double>(NowNs() - frameStartNs_) / 1e6;
        // Compared before the loop below raises maxMs; afterwards the test could not be true.
        longest = ms > allFrames_.maxMs;
        frameMs = ms;
        // One sample feeds both sums: levelFrames_ starts over after each level, allFrames_ runs
        // to the end.
        for (FrameStats* s : {&levelFrames_, &allFrames_}) {
            s->sumMs += ms;
            s->maxMs = std::max(s->maxMs, ms);
            s->maxWallMs = std::max(s->maxWallMs, wallMs);
            ++s->frames;
            if (ms > kSlowFrameMs) ++s->slow;
        }
    }
    {
        std::lock_guard lock(errorMutex_);
        if (!errors_.empty()) {
            // The first error becomes the reason, copied because clear() destroys it; later ones
            // from the same frame are dropped.
            const std::string first = errors_.front();
            errors_.clear();
            Fail("error logged: " + first);
            return;
        }
    }

    // Class names in OpenPanels order, each followed by a space, as in "MainPanel RankPanel ".
    // Changes inside a panel do not show up here, so they do not reset the stuck timer.
    std::string signature;
    for (ui::UIPanel* p : ui::UIMgr::OpenPanels()) signature += p->ClassName() + " ";
    if (firstQuestionFrameMs_ < 0 && frameMs >= 0 && ui::UIMgr::GetPanelByName("QuizPanel")) firstQuestionFrameMs_ = frameMs;
    if (longest) {
        longestFrameScreens_ = signature;
        longestFrameAt_ = gameSeconds_;
        // The round in progress: with three levels finished this is 4. WatchLevels runs further
        // down, so the frame that closes a result screen still belongs to the round it ends.
        longestFrameRound_ = levels_.size() + 1;
    }
    if (signature != signature_) {
        signature_ = signature;
        sameFor_ = 0;
        recentScreens_.push_back(signature);
        // Keeps the last 12 panel sets, oldest first, for the report below.
        if (recentScreens_.size() > 12) recentScreens_.erase(recentScreens_.begin());
    } else if ((sameFor_ += dt) >= options_.stuckSeconds) {
        Fail("stuck: nothing changed for " + Fixed(options_.stuckSeconds, 0) + " s of game time on " + signature);
        return;
    }
    // Screens that keep changing without a level ever ending are stuck too (a loop of dialogs).
    if ((sinceLevel_ += dt) >= options_.noLevelSeconds) {
        std::string seen;
        for (const std::string& s : recentScreens_) seen += "\n  " + s;
        Fail("stuck: no level ended for " + Fixed(options_.noLevelSeconds, 0) + " s of game time; the last screens:" + seen);
        return;
    }

    const bool loading = ui::UIMgr::GetPanelByName("FirstLoadingPanel") || ui::UIMgr::GetPanelByName("CommonLoadingPanel");
    if (!loading) ReportState(signature);
    WatchLevels();
    // WatchLevels may have called Finish; no tap may follow the end of the run.
    if (finished_) return;
    if ((thinkIn_ -= dt) > 0) return;
    // A player looks before tapping: a fifth to half a second between actions.
    thinkIn_ = std::uniform_real_distribution<double>(0.2, 0.5)(random_);
    // While input is locked this turn is lost, and the next try comes after the new delay.
    if (!ui::UIUtil::IsInputLocked()) Think();
}

// The first reason stands, since finished_ is set before the callback and a second call returns at
// once. The output is flushed before finishedCb_ hands control to the owner.
void Autoplay::Fail(const std::string& reason) {
    if (finished_) return;
    finished_ = true;
    failure_ = reason;
    std::fprintf(out_, "%s\nautoplay: failed after %zu levels: %s\n", Summary().c_str(), levels_.size(), reason.c_str());
    std::fflush(out_);
    if (finishedCb_) finishedCb_(1);
}

void Autoplay::Finish() {
    if (finished_) return;
    finished_ = true;
    std::fprintf(out_, "%s\n", Summary().c_str());
    std::fflush(out_);
    if (finishedCb_) finishedCb_(0);
}

// Changes nothing, so it can be called during a run as well. With no measured frames the mean is 0
// instead of a division by zero.
std::string Autoplay::Summary() const {
    int won = 0;
    for (const Level& l : levels_) won += l.won ? 1 : 0;
    const double wall = static_cast<double>(NowNs()) / 1e9 - startWallSeconds_;
    const double mean = allFrames_.frames ? allFrames_.sumMs / allFrames_.frames : 0;
    return "autoplay: " + std::to_string(levels_.size()) + " levels (" + std::to_string(won) + " won, " +
           std::to_string(levels_.size() - won) + " lost), game time " + Fixed(gameSeconds_, 0) + " s, wall " +
           Fixed(wall, 1) + " s, frames " + std::to_string(allFrames_.frames) + ", frame CPU " + Fixed(mean, 2) +
           " ms mean, " + Fixed(allFrames_.maxMs, 2) + " ms max, " + std::to_string(allFrames_.slow) +
           " over 16.7 ms (wall " + Fixed(allFrames_.maxWallMs, 1) + " ms max), peak RSS " + Fixed(Mb(debug::MemoryStats::PeakResidentBytes())) + " MB" +
           "\nautoplay: longest frame " + Fixed(allFrames_.maxMs, 2) + " ms CPU at game time " + Fixed(longestFrameAt_, 1) +
           " s, round " + std::to_string(longestFrameRound_) + ", on: " + longestFrameScreens_ +
           "\nautoplay: first question's frame " + (firstQuestionFrameMs_ < 0 ? std::string("none") : Fixed(firstQuestionFrameMs_, 2) + " ms CPU");
}

// Follows a result screen over two moments: when it appears, its level and outcome are copied
// while its parameters can be read; when it is gone, the level is recorded. The bag is read at the
// second moment, so the totals include what the screen paid out.
void Autoplay::WatchLevels() {
    auto* end = ui::UIMgr::GetPanel<quiz::EndPanel>();
    if (end && end != endPanel_) {
        endPanel_ = end;
        auto* p = end->param<common::EndPanelParams>();
        // A result screen without parameters is recorded as level 0, lost.
        endLevel_ = p ? p->lv : 0;
        endWon_ = p && p->isSuccess;
        return;
    }
    // Nothing to do while the screen is still open, or when none has been seen since the last
    // level was recorded.
    if (end || !endPanel_) return;
    // The result screen has closed: the level is over and paid.
    endPanel_ = nullptr;
    Level l;
    l.number = endLevel_;
    l.won = endWon_;
    Bag& bag = Bag::Instance();
    l.coins = bag.Get(kGold);
    l.gems = bag.Get(kGems);
    l.faith = bag.Get(kFaith);
    // These figures cover the time since the previous level was recorded, so menu and result
    // frames count along with the quiz.
    l.frames = levelFrames_.frames;
    l.slowFrames = levelFrames_.slow;
    l.meanFrameMs = levelFrames_.frames ? levelFrames_.sumMs / levelFrames_.frames : 0;
    l.maxFrameMs = levelFrames_.maxMs;
    const debug::MemoryStats memory = debug::MemoryStats::Read();
    l.residentMb = Mb(memory.residentBytes);
    l.textureMb = Mb(memory.textureBytes);
    l.heapMb = Mb(memory.heapBytes);
    l.maxWallMs = levelFrames_.maxWallMs;
    levelFrames_ = {};
    sinceLevel_ = 0;
    levels_.push_back(l);
    ++levelsSinceDay_;
    std::fprintf(out_, "level %d %s: coins %d, gems %d, faith %d, frame CPU %s ms mean, %s ms max (wall %s ms max), rss %s MB (textures %s, heap %s)\n",
                 l.number, l.won ? "won" : "lost", l.coins, l.gems, l.faith, Fixed(l.meanFrameMs, 2).c_str(),
                 Fixed(l.maxFrameMs, 2).c_str(), Fixed(l.maxWallMs, 1).c_str(), Fixed(l.residentMb).c_str(), Fixed(l.textureMb).c_str(), Fixed(l.heapMb).c_str());
    std::fflush(out_);
    // Checked after the level is stored and printed, so the last level is part of the summary.
    if (static_cast<int>(levels_.size()) >= options_.levels) Finish();
}

// Builds one line of name=value fields and prints it only if it differs from the last one.
void Autoplay::ReportState(const std::string& panels) {
    // What the records hold now, read the way the game reads them. Records are written when
    // they change, so a frame's end is a whole save unless the saving itself is wrong.
    using Pending = quiz::PendingLevelReward;
    const Bag& bag = Bag::Instance();
    const Role& role = Role::Instance();
    const meta::DailyRewardPanel::Gift gift = meta::DailyRewardPanel::PendingGift();
    std::string giftDay = engine::SettingsStore::GetString(meta::DailyRewardPanel::kShowDateKey);
    if (giftDay.empty()) giftDay = "-";
    std::string shown = panels;
    // Fields are separated by spaces, so the panel list must hold none: "MainPanel RankPanel "
    // becomes "MainPanel,RankPanel".
    std::replace(shown.begin(), shown.end(), ' ', ',');
    if (!shown.empty() && shown.back() == ',') shown.pop_back();
    auto& clock = engine::Context::Current().GetClock();
    const std::string state = "lv=" + std::to_string(role.CurLv()) + " coins=" + std::to_string(bag.Get(kGold)) +
                              " gems=" + std::to_string(bag.Get(kGems)) + " faith=" + std::to_string(bag.Get(kFaith)) +
                              " owed=" + std::to_string(bag.Get(Pending::kLevel)) + "/" + std::to_string(bag.Get(Pending::kGold)) +
                              "/" + std::to_string(bag.Get(Pending::kFaith)) + "/" + std::to_string(bag.Get(Pending::kGift)) +
                              " pray=" + std::to_string(role.PrayId()) + " giftday=" + giftDay + " giftowed=" +
                              std::to_string(gift.id) + "x" + std::to_string(gift.num) + "@" + std::to_string(gift.day) + " panels=" + (shown.empty() ? "-" : shown);
    // The key holds the date but not the time, so a new day prints a line even when the records
    // are unchanged, while the passing seconds do not.
    const std::string key = clock.LocalDateKey() + " " + state;
    if (key == lastState_) return;
    lastState_ = key;
    const std::tm t = clock.LocalNow();
    char now[64];
    std::snprintf(now, sizeof now, "%04d-%02d-%02dT%02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
    std::fprintf(out_, "autoplay: state now=%s %s\n", now, state.c_str());
    std::fflush(out_);
}

// Acts on at most one panel per call. A handler's result is not used: if its tap was not sent, the
// same panel is simply asked again on the next turn.
void Autoplay::Think() {
    // The top screen decides: dialogs first, then the screens under them. A dialog that has
    // nothing to tap yet (its animation runs) holds everything below it.
    struct Handler {
        const char* panel;
        bool (Autoplay::*act)();
    };
    // The order is the priority, top first, so a new dialog belongs above the screens it can
    // cover. An entry with nullptr needs its button in the map below, or single.at() throws.
    static const Handler handlers[] = {
        {"AdCardPanel", &Autoplay::OnAdCard},
        {"CommonGuidePanel", &Autoplay::OnGuide},
        {"CommonMessagePanel", &Autoplay::OnMessage},
        {"CommonRewardPanel", nullptr},
        {"AdFreeMoneyPanel", &Autoplay::OnFreeMoney},
        {"TheWaySharePanel", nullptr},
        {"RatePanel", &Autoplay::OnRate},
        {"RankPanel", nullptr},
        {"HeartPanel", nullptr},
        {"NoAttPanel", nullptr},
        {"SettingPanel", &Autoplay::OnSettings},
        {"InsightPanel", nullptr},
        {"DRReceivePanel", &Autoplay::OnReceive},
        {"DailyRewardPanel", &Autoplay::OnDailyGift},
        {"RebirthHeartPanel", nullptr},
        {"RebirthDiamondPanel", &Autoplay::OnRebirthDiamond},
        {"QuizPanel", &Autoplay::OnQuiz},
        {"TheWayPanel", &Autoplay::OnTheWay},
        {"PrayPanel", &Autoplay::OnPray},
        {"EndPanel", &Autoplay::OnEnd},
        {"BattlePanel", &Autoplay::OnBattle},
        {"MainPanel", &Autoplay::OnMain},
    };
    // The one button of the simple dialogs.
    static const std::map<std::string, std::string> single = {
        {"CommonRewardPanel", "CommonRewardPanel/nodeMain/btnOK"}, {"TheWaySharePanel", "TheWaySharePanel/nodeBg/btnClose"},
        {"RankPanel", "RankPanel/imgPanel/btnClose"},             {"HeartPanel", "HeartPanel/nodeBg/btnClose"},
        {"NoAttPanel", "NoAttPanel/btnClose"},                    {"InsightPanel", "InsightPanel/nodeMain/btnContinue"},
        {"RebirthHeartPanel", "RebirthHeartPanel/nodeBg/btnUse"},
    };
    if (ui::UIMgr::GetPanelByName("FirstLoadingPanel") || ui::UIMgr::GetPanelByName("CommonLoadingPanel")) return;
    for (const Handler& h : handlers) {
        ui::UIPanel* panel = ui::UIMgr::GetPanelByName(h.panel);
        if (!panel) continue;
        // Another panel is on top now, so the counts are swapped. Say MainPanel has extras = 1
        // when SettingPanel covers it: that count is put aside and settings start empty. Once
        // settings close, their counts are erased and MainPanel gets extras = 1 back, so OnMain
        // does not roll for side trips again. The pointers serve as keys and are not followed.
        if (panel != lastPanel_) {
            // Keep the counts of screens still open (now under a dialog); forget closed ones.
            const std::vector<ui::UIPanel*> open = ui::UIMgr::OpenPanels();
            if (lastPanel_) coveredTries_[lastPanel_] = std::move(tries_);
            std::erase_if(coveredTries_, [&](const auto& entry) {
                return std::find(open.begin(), open.end(), entry.first) == open.end();
            });
            auto kept = coveredTries_.find(panel);
            tries_ = kept != coveredTries_.end() ? std::move(kept->second) : std::map<std::string, int>{};
            if (kept != coveredTries_.end()) coveredTries_.erase(kept);
            lastPanel_ = panel;
        }
        if (h.act) {
            (this->*h.act)();
        } else {
            const std::string& path = single.at(h.panel);
            // After two taps the dialog is left alone; if it stays open, the stuck timer in
            // OnFrameEnd ends the run.
            if (tries_[path] < 2) TapPath(path);
        }
        return;
    }
}

bool Autoplay::OnAdCard() {
    // The ad plays out; its close button comes at the end.
    return TapPath("AdCardPanel/safe/btnClose");
}

// The target is found by what it is, an active child with a Button, because its name depends on
// the guide. With none there yet, the next turn looks again.
bool Autoplay::OnGuide() {
    // Only the button the guide points at can be pressed: it sits under the guide now.
    engine::GameObject* holder = ui::FindUIPath("CommonGuidePanel/nodeTargetBtn");
    if (!holder) return false;
    for (const auto& child : holder->Children()) {
        if (child->ActiveInHierarchy() && child->GetComponent<engine::Button>())
            return TapPath("CommonGuidePanel/nodeTargetBtn/" + child->Name());
    }
    return false;
}

// The flag is taken and cleared in one go, so just the first message after OnBattle's way out is
// answered with btnL; the others get btnR.
bool Autoplay::OnMessage() {
    const bool leave = leavingLevel_;
    leavingLevel_ = false;
    return TapPath(leave ? "CommonMessagePanel/nodeBg/btns/btnL" : "CommonMessagePanel/nodeBg/btns/btnR");
}

// TapPath counts the ad tap, so when this panel is on top again after the ad it is closed. A
// failed draw closes it at once.
bool Autoplay::OnFreeMoney() {
    if (tries_["AdFreeMoneyPanel/nodeBg/btnAd"] < 1 && Chance(0.7)) return TapPath("AdFreeMoneyPanel/nodeBg/btnAd");
    return TapPath("AdFreeMoneyPanel/nodeBg/btnClose");
}

bool Autoplay::OnRate() {
    // A rating hands off to the store or the mail program; only where no window can open one.
    const engine::App* app = engine::Context::Current().Find<engine::App>();
    // Without an App there is no window either, so that counts as headless.
    const bool headless = !app || app->Options().headless;
    // Drawn again on every turn: a star and then OK needs two hits in a row, 0.5 x 0.5, or one
    // time in four. A miss closes the panel.
    if (headless && Chance(0.5)) {
        if (tries_["star"]++ < 1) return TapPath("RatePanel/imgPanel/btnStar" + std::to_string(Pick(1, 5)));
        return TapPath("RatePanel/imgPanel/btnOK");
    }
    return TapPath("RatePanel/imgPanel/btnClose");
}

// With the buttons on screen this takes five turns: music, music, sound, sound, close.
bool Autoplay::OnSettings() {
    // Each switch twice, so the sound is as it was; never Quit or the pages on the web.
    for (const char* b : {"SettingPanel/imgPanel/btnMusic", "SettingPanel/imgPanel/btnSound"})
        if (tries_[b] < 2) return TapPath(b);
    return TapPath("SettingPanel/imgPanel/btnClose");
}

// One of three boxes is tapped once. The number appears twice in the path, as in nodeBox2/btnBox2.
// After that, or if the drawn box is not shown, the continue button is tried.
bool Autoplay::OnDailyGift() {
    const int box = Pick(1, 3);
    const std::string path = "DailyRewardPanel/nodeBoxs/nodeBox" + std::to_string(box) + "/btnBox" + std::to_string(box);
    if (tries_["box"] < 1 && Shown(path)) {
        ++tries_["box"];
        return TapPath(path);
    }
    return TapPath("DailyRewardPanel/nodeAd/btnContinue");
}

bool Autoplay::OnReceive() {
    if (Shown("DRReceivePanel/nodeBtnAd/btnAd") && tries_["DRReceivePanel/nodeBtnAd/btnAd"] < 1 && Chance(0.3))
        return TapPath("DRReceivePanel/nodeBtnAd/btnAd");
    return TapPath("DRReceivePanel/btnCollect");
}

bool Autoplay::OnRebirthDiamond() {
    const int gems = Bag::Instance().Get(kGems);
    if (gems >= kRevivePrice) {
        // The choice is made on the first turn and kept in "revive", so later turns on the same
        // panel repeat it instead of drawing again.
        if (tries_["decided"]++ == 0) tries_["revive"] = Chance(0.8) ? 1 : 0;
        return TapPath(tries_["revive"] ? "RebirthDiamondPanel/nodeBg/btnContinue" : "RebirthDiamondPanel/nodeBg/btnClose");
    }
    // Too few gems: the offer of free gems, once, where the build has it.
    if (!common::opener::AdFreeMoneyPanel.Installed()) Skip("the free-currency offer");
    else if (tries_["RebirthDiamondPanel/nodeBg/btnContinue"] < 1) return TapPath("RebirthDiamondPanel/nodeBg/btnContinue");
    return TapPath("RebirthDiamondPanel/nodeBg/btnClose");
}

// Tries the insight, then the hint, then an answer, with at most one tap per turn.
bool Autoplay::OnQuiz() {
    if (Shown("QuizPanel/btnInsight") && tries_["QuizPanel/btnInsight"] < 1 && Chance(0.3)) return TapPath("QuizPanel/btnInsight");
    // The count goes up even when the draw fails, so the 12% chance is taken once per quiz screen.
    // The insight above is drawn again on each turn until it has been tapped.
    if (Shown("QuizPanel/btnHint") && tries_["hint"]++ == 0 && Chance(0.12)) {
        engine::GameObject* cost = ui::FindUIPath("QuizPanel/txtHintCost");
        auto* text = cost ? cost->GetComponent<engine::Text>() : nullptr;
        const bool free = text && text->GetText() == "FREE";
        // A paid hint needs 40 + 60 = 100 gems, so that a revive can still be paid for afterwards.
        // A free one needs none.
        if (free || Bag::Instance().Get(kGems) >= kHintPrice + kRevivePrice) return TapPath("QuizPanel/btnHint");
    }
    std::string why;
    // One draw per answer tap, so accuracy is the chance for a single try and not a share that is
    // kept exactly.
    const bool right = Chance(options_.accuracy);
    std::string path = quiz::AnswerTarget(right, why);
    if (path.empty()) path = quiz::AnswerTarget(!right, why);  // only the right option is left
    return !path.empty() && TapPath(path);
}

// The play button is tapped once per visit if it is shown; after that the screen is left.
bool Autoplay::OnPray() {
    if (Shown("PrayPanel/safe/nodeCollect/btnPlay") && tries_["PrayPanel/safe/nodeCollect/btnPlay"] < 1)
        return TapPath("PrayPanel/safe/nodeCollect/btnPlay");
    return TapPath("PrayPanel/safe/btnBack");
}

bool Autoplay::OnTheWay() {
    // A look at the path, a station opened (a locked one only tells when it opens), then back.
    if (tries_["look"]++ < 2) return true;
    if (tries_["station"]++ < 1) {
        engine::GameObject* view = ui::FindUIPath("TheWayPanel/safe/sr");
        engine::GameObject* list = ui::FindUIPath("TheWayPanel/safe/sr/lg");
        if (view && list) {
            // Only a card inside the list's window can be tapped.
            const auto& vr = view->Rect();
            const engine::Rect window = engine::Rect::FromMinMax(vr.LocalToWorld(vr.LocalRect().Min()), vr.LocalToWorld(vr.LocalRect().Max()));
            std::vector<engine::Vec2> shown;
            for (const auto& card : list->Children()) {
                engine::GameObject* btn = card->ActiveInHierarchy() ? card->Find("btn") : nullptr;
                if (!btn) continue;
                // The same point is tested against the window and later tapped, so a card that is
                // half visible counts only if its button's centre is inside.
                const engine::Vec2 at = btn->Rect().LocalToWorld(btn->Rect().LocalRect().Center());
                if (window.Contains(at)) shown.push_back(at);
            }
            if (!shown.empty()) {
                // Tapped by position and not through TapPath, so the "station" count above is what
                // limits it to one.
                engine::EventSystem::Current().Tap(shown[Pick(0, static_cast<int>(shown.size()) - 1)], 0);
                return true;
            }
        }
    }
    return TapPath("TheWayPanel/safe/btnBack");
}

// levelsSinceDay_ rises when a result screen closes, and OnEnd calls this while one is open. With
// daysEvery at 6, the first jump therefore comes on the seventh result screen, unless OnMain asks
// for one sooner.
void Autoplay::MaybeNextDay() {
    if (levelsSinceDay_ < options_.daysEvery) return;
    levelsSinceDay_ = 0;
    // Tomorrow, at a slightly different hour.
    const auto span = std::chrono::hours(24) + std::chrono::minutes(Pick(-90, 90));
    if (engine::Context::Current().GetClock().JumpForward(std::chrono::duration_cast<std::chrono::seconds>(span))) {
        // Makes OnEnd choose the way home, so the new day starts from the main screen.
        wantsHome_ = true;
        // The new day is told before anything is saved under it.
        ReportState(signature_);
    }
}

// Works through the result screen in stages, each known by what is shown: the box, the cards, then
// the buttons to go on or home. While none can be tapped it returns false and waits.
bool Autoplay::OnEnd() {
    if (TapPath("EndPanel/safe/nodeOpenBox/btnCollect")) return true;
    // The cards: one is picked, then its claim (or, sometimes, the ad card's x8 first).
    int dealt = 0, claim = 0, ad = 0;
    // claim and ad hold a card's number; 0 means no such card is shown.
    for (int i = 1; i <= 4; ++i) {
        const std::string card = kCards + std::to_string(i);
        if (!Shown(card)) continue;
        ++dealt;
        if (Shown(card + "/imgAd")) ad = i;
        else if (Shown(card + "/imgClaim")) claim = i;
    }
    if (dealt > 0 && !Shown("EndPanel/safe/nodeEnd")) {
        // No card can be claimed yet: one is picked, once, and later turns wait for it to turn
        // over.
        if (!claim) return tries_["pick"]++ < 1 && TapPath(kCards + std::to_string(Pick(1, 4)) + "/btnCard");
        // The ad card gets one draw per result screen; after that the claim is tapped.
        if (ad && tries_["ad"]++ < 1 && Chance(0.3)) return TapPath(kCards + std::to_string(ad) + "/btnCard");
        return TapPath(kCards + std::to_string(claim) + "/btnCard");
    }
    const bool won = Shown("EndPanel/safe/nodeEnd/nodeBtnSuccess/btnNext");
    const bool lost = Shown("EndPanel/safe/nodeEnd/nodeBtnFail/btnNext");
    if (!won && !lost) return false;
    // Must come before the choice below, because a jump sets wantsHome_ and the || then keeps it
    // without a draw.
    MaybeNextDay();
    const std::string next = won ? "EndPanel/safe/nodeEnd/nodeBtnSuccess/btnNext" : "EndPanel/safe/nodeEnd/nodeBtnFail/btnNext";
    const std::string home = won ? "EndPanel/safe/nodeTop/btnBack" : "EndPanel/safe/nodeEnd/nodeBtnFail/btnEnd";
    if (tries_["decided"]++ == 0) wantsHome_ = wantsHome_ || Chance(0.2);
    // 100 coins are enough, 99 are not.
    const bool canPay = Bag::Instance().Get(kGold) >= kEntryPrice;
    bool goHome = wantsHome_;
    if (!canPay) {
        // Short of coins: the offer of free coins once, where the build has it; else home.
        if (common::opener::AdFreeMoneyPanel.Installed() && tries_[next] < 1) goHome = false;
        else {
            if (!common::opener::AdFreeMoneyPanel.Installed()) Skip("the free-currency offer");
            goHome = true;
        }
    }
    if (goHome && Shown(home)) {
        // Cleared only when the home button is there to be tapped; otherwise the wish carries over
        // to a later turn.
        wantsHome_ = false;
        return TapPath(home);
    }
    return TapPath(next);
}

// Side trips are considered on the first turn of a visit, one after the other; the first that is
// drawn and can be taken ends the turn. If none is, play is tapped.
bool Autoplay::OnBattle() {
    if (!Shown("BattlePanel/safe/nodeMain/btnPlay")) return false;
    if (tries_["extras"]++ == 0) {
        if (Shown("BattlePanel/safe/nodeMain/btnTheWay") && Chance(0.06)) {
            if (common::opener::TheWayPanel.Installed()) return TapPath("BattlePanel/safe/nodeMain/btnTheWay");
            Skip("The Way");
        }
        if (Shown("BattlePanel/safe/nodeMain/btnPray") && Chance(0.08)) {
            if (common::opener::PrayPanel.Installed()) return TapPath("BattlePanel/safe/nodeMain/btnPray");
            Skip("prayer");
        }
        if (Shown("BattlePanel/safe/btnRank") && Chance(0.04)) return TapPath("BattlePanel/safe/btnRank");
        // Now and then a player leaves a level before its first question.
        if (Shown("BattlePanel/safe/nodeTop/btnBack") && Chance(0.02)) {
            // Tells OnMessage to answer the question that follows with btnL.
            leavingLevel_ = true;
            return TapPath("BattlePanel/safe/nodeTop/btnBack");
        }
    }
    return TapPath("BattlePanel/safe/nodeMain/btnPlay");
}

bool Autoplay::OnMain() {
    if (!Shown("MainPanel/safe/btnPlay")) return false;
    // Settings and prayer get one draw per visit, so coming back from them leads on to play.
    if (tries_["extras"]++ == 0) {
        if (Chance(0.06)) return TapPath("MainPanel/safe/nodeTop/btnSetting");
        if (!Shown("MainPanel/safe/btnPray/nodePrayLock") && Chance(0.12)) {
            if (common::opener::PrayPanel.Installed()) return TapPath("MainPanel/safe/btnPray");
            Skip("prayer");
        }
    }
    // Either the price in coins or today's free entry is enough to start a level.
    if (Bag::Instance().Get(kGold) >= kEntryPrice || meta::MainPanel::FreeEntryToday()) return TapPath("MainPanel/safe/btnPlay");
    if (common::opener::AdFreeMoneyPanel.Installed() && tries_["offer"]++ < 1) return TapPath("MainPanel/safe/btnPlay");
    // No coins and no free entry today: a player comes back tomorrow.
    levelsSinceDay_ = options_.daysEvery;
    MaybeNextDay();
    return true;
}

}  // namespace app
