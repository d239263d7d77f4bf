/*
 * Runs one play of a level: a column of stages, one for each question, and a button that opens the
 * next question or, past the last one, wins the level. OnCreate builds the widgets, then
 * OnSceneReady and StartLevel begin the play, at once or after the loading screen has closed.
 * queIdx, the 1-based number of the next question, drives the stage marks, the marker and the play
 * text, and OnPass moves it on. Answers come back through the callbacks set in ShowQuestion.
 * Quitting, WinLevel and OnFail set ended_, which stops OnPlay, WinLevel and OnFail from running
 * afterwards.
 */
#include "quiz/BattlePanel.h"

#include <algorithm>

#include "analytics/LogMgr.h"
#include "cfg/Tables.h"
#include "common/AppUtil.h"
#include "common/CommonGuidePanel.h"
#include "common/CommonMessagePanel.h"
#include "common/CurrencyBarSubC.h"
#include "common/Openers.h"
#include "common/screens/EndPanelParams.h"
#include "content/AssetPackage.h"
#include "content/CfgMgr.h"
#include "content/ResMgr.h"
#include "engine/platform/SettingsStore.h"
#include "frame/BaseUtil.h"
#include "common/scene/SceneMgr.h"
#include "player/Bag.h"
#include "player/Role.h"
#include "quiz/HeratSubC.h"
#include "quiz/LevelRow.h"
#include "quiz/PendingLevelReward.h"
#include "quiz/QuizDebug.h"
#include "quiz/QuizOpeners.h"
#include "quiz/QuizPanel.h"
#include "ui/BindingCheck.h"
#include "ui/UIMgr.h"

namespace quiz {
namespace {

using AppUtil = common::AppUtil;

// A prayer with no table row gets level 0, so a caller comparing the player's level with the
// result treats it as unlocked.
int PrayUnlockLv(int prayId) {
    const auto* row = content::CfgMgr::Tables().TbPrayQuestion().GetOrDefault(prayId);
    return row ? row->UnlockLv : 0;
}

}  // namespace

// Stays at 1 or more even with no level row or a zero in it, so the column has at least one stage
// and the first question is asked before the level can be won.
int BattlePanel::QuizNum() const { return lvData ? std::max(1, lvData->QuizNum) : 1; }

// The code below tests these pointers before using them, so a prefab that lacks one of the widgets
// loses that widget and not the whole level.
void BattlePanel::GetUIAndRes() {
    UIPanel::GetUIAndRes();
    btnBack = GetUI<ui::UIButton>("btnBack");
    nodeGoldBar = GetUI<ui::UINode>("nodeGoldBar");
    nodeHeart = GetUI<ui::UINode>("nodeHeart");
    nodeDiamondBar = GetUI<ui::UINode>("nodeDiamondBar");
    nodeMain = GetUI<ui::UINode>("nodeMain");
    imgBg = GetUI<ui::UINode>("imgBg");
    btnRank = GetUI<ui::UIButton>("btnRank");
    btnFreeDiamond = GetUI<ui::UIButton>("btnFreeDiamond");
    btnFreeGold = GetUI<ui::UIButton>("btnFreeGold");
    lgStage = GetUI<ui::UILayoutGroup>("lgStage");
    itemStage = GetUI<ui::UINode>("itemStage");
    imgCur = GetUI<ui::UINode>("imgCur");
    nodeBox = GetUI<ui::UINode>("nodeBox");
    boxCtrl = GetUI<ui::UINode>("boxCtrl");
    spBoxDown = GetUI<ui::UISpine>("spBoxDown");
    spBoxUp = GetUI<ui::UISpine>("spBoxUp");
    nodePd = GetUI<ui::UINode>("nodePd");
    txtLv = GetUI<ui::UIText>("txtLv");
    btnPlay = GetUI<ui::UIButton>("btnPlay");
    txtPlay = GetUI<ui::UIText>("txtPlay");
    btnDebugSuccess = GetUI<ui::UIButton>("btnDebugSuccess");
    btnPray = GetUI<ui::UIButton>("btnPray");
    nodePrayLock = GetUI<ui::UINode>("nodePrayLock");
    nodePrayRp = GetUI<ui::UINode>("nodePrayRp");
    nodeTheWay = GetUI<ui::UINode>("nodeTheWay");
    btnTheWay = GetUI<ui::UIButton>("btnTheWay");
    imgWayPgs = GetUI<ui::UIImage>("imgWayPgs");
    txtWayPgs = GetUI<ui::UIText>("txtWayPgs");
}

void BattlePanel::OnCreate() {
    // The question banners' file is checked while the level screen opens (its intro, or the
    // first start's loading screen), so the first question reads only its banner.
    if (content::AssetPackage* package = content::ResMgr::Package()) package->CheckLargeFilesAhead();
    frame::BaseUtil::StartCoroutine(content::ResMgr::Cleanup(true));
    // Must come before BuildWidgets and RefreshPlayText: both ask QuizNum, which reads this row
    // and would answer 1 without it.
    lvData = LevelRow(Role::Instance().CurLv());
    BuildWidgets();
    RefreshPlayText();
    RefreshPrayRedDot();
    auto* p = param<Params>();
    if (!p || !p->ShowLoading) {
        OnSceneReady();
        return;
    }
    // Opened by the scene at start-up: stay hidden until the loading screen has closed.
    Hide();
    // The listener and its flag are both in place before OnProcess is called, so a completion
    // raised from within that call would still be heard and could unsubscribe.
    common::SceneMgr::AddComplete({this, &BattlePanel::OnSceneComplete});
    listeningScene_ = true;
    common::SceneMgr::OnProcess(-1);
}

void BattlePanel::OnSceneComplete(const common::SceneMgr::CompleteData&) {
    // Unsubscribing first means a later completion cannot start the level a second time.
    StopListeningScene();
    OnSceneReady();
}

// The flag makes this harmless to call twice: once from the completion and again from OnDestroy.
void BattlePanel::StopListeningScene() {
    if (listeningScene_) common::SceneMgr::RemoveComplete({this, &BattlePanel::OnSceneComplete});
    listeningScene_ = false;
}

// The listener holds a plain pointer to this panel, so it has to go when the panel is destroyed
// before loading has finished.
void BattlePanel::OnDestroy() { StopListeningScene(); }

// Sizes and places everything by h, the height of the stage column, so a level with more questions
// pushes the box and the side buttons up by the same amount. Needs lvData, and queIdx for the
// stage marks and the marker.
void BattlePanel::BuildWidgets() {
    Role& role = Role::Instance();
    const int n = QuizNum();
    const float h = n * kStageStep;

    if (btnBack) btnBack->SetOnClick([this] {
        auto msg = std::make_shared<common::CommonMessagePanel::Params>();
        msg->title = "Quit Game?";
        msg->msg = "Are you sure? You will lose your reward!";
        msg->txtL = "Yes";
        // The message box can outlive this screen, so the token is tested before any member is
        // touched. ended_ is set before Close, so a late answer or tap can no longer win or lose a
        // level the player has quit.
        msg->actionL = [this, alive = AliveToken()] {
            if (alive.expired() || !IsOpen()) return;
            ended_ = true;
            Close();
            common::opener::MainPanel.Open();
        };
        msg->txtR = "No";
        msg->actionR = [] {};
        AppUtil::ShowMsg(msg);
    });

    if (nodeGoldBar) goldBar = AddSubC<common::GoldBarSubC>(*nodeGoldBar);
    if (nodeDiamondBar) diamondBar = AddSubC<common::DiamondBarSubC>(*nodeDiamondBar);
    if (nodeHeart) AddSubC<HeratSubC>(*nodeHeart);

    if (imgBg) imgBg->SizeY(h + 420);
    if (nodeMain) nodeMain->SizeY(h + 726).PosY(0);
    if (nodeBox) nodeBox->PosY(h + 496);
    if (btnPray) btnPray->PosY(h + 564);
    if (nodeTheWay) nodeTheWay->PosY(h + 564);
    if (btnTheWay) btnTheWay->PosY(h + 564);
    // Rank and the free-gem offer stand below Prayer and The Way and rise with them, so a longer
    // column never pushes those two onto them. The level number rides on the column's top.
    if (btnRank) btnRank->PosY(h + kSideButtonsY);
    if (btnFreeDiamond) btnFreeDiamond->PosY(h + kSideButtonsY);

    if (btnRank) {
        // Shown from level 6 on.
        btnRank->SetActive(role.CurLv() > 5);
        btnRank->SetOnClick([] { common::opener::RankPanel.Open(); });
    }
    if (btnFreeDiamond) {
        // Hidden only while both hold: the level is below StartShowAdLv and it is the player's
        // first day. From the second day on it shows at any level.
        btnFreeDiamond->SetActive(!(role.CurLv() < AppUtil::StartShowAdLv && AppUtil::IsFirstDay()));
        btnFreeDiamond->SetOnClick([this] {
            auto offer = std::make_shared<common::AdFreeMoneyPanelParams>();
            offer->type = static_cast<int>(AppUtil::MoneyType::Diamond);
            if (diamondBar) offer->itemBar = diamondBar->Ref();
            common::opener::AdFreeMoneyPanel.Open(offer);
        });
    }
    if (btnFreeGold) btnFreeGold->Hide();

    if (lgStage && itemStage) {
        lgStage->SizeY(h);
        lgStage->SetItem(*itemStage);
        std::vector<int> stages;
        for (int i = 1; i <= n; ++i) stages.push_back(i);
        lgStage->SetDataList(stages);
        // Marks one stage by comparing its number with queIdx: with queIdx 3, stages 1 and 2 show
        // as passed and 3 onwards as waiting. The data list must hold plain ints, or the any_cast
        // throws.
        lgStage->SetCallback([this](ui::UINode& item, const std::any& data) {
            const int number = std::any_cast<int>(data);
            auto* go = item.gameObject();
            if (!go) return;
            if (auto* wait = go->Find("nodeWait")) wait->SetActive(number >= queIdx);
            if (auto* passed = go->Find("nodePassed")) passed->SetActive(number < queIdx);
        });
        // The data list was set before the callback, so the stages are refreshed here to get their
        // marks.
        lgStage->RefreshItems();
    }
    // The same height at which OnPass ends its slide, so the marker stands alike on opening and
    // after a passed question.
    if (imgCur) imgCur->PosY(queIdx * kStageStep + 214);

    // Skins are numbered against the quality: quality 1 gives box3, 2 gives box2 and 3 gives box1.
    // The clamp keeps an out-of-range quality on an existing number, so 5 counts as 3 and gives
    // box1.
    const std::string skin = "box" + std::to_string(4 - std::clamp(role.GetCurBoxQuality(), 1, 3));
    if (spBoxDown) spBoxDown->SetSkin(skin);
    if (spBoxUp) {
        spBoxUp->SetSkin(skin);
        spBoxUp->Hide();
    }

    if (txtLv) txtLv->SetText("LEVEL " + std::to_string(role.CurLv()));
    if (btnPlay) btnPlay->SetOnClick([this] { OnPlay(); });

    const int prayLv = PrayUnlockLv(1);
    if (btnPray) {
        btnPray->SetActive(role.CurLv() >= prayLv);
        btnPray->SetOnClick([this, prayLv] {
            if (Role::Instance().CurLv() < prayLv) {
                AppUtil::ShowTip("Unlocks at level " + std::to_string(prayLv));
                return;
            }
            // The screen hides while the prayer screen is up and comes back in its close callback.
            // If the prayer screen doesn't open, that callback can't be relied on, so Show is
            // called directly.
            Hide();
            auto pp = std::make_shared<common::PrayPanelParams>();
            pp->closeCb = [this, alive = AliveToken()](ui::UIPanel*) {
                if (alive.expired() || !IsOpen()) return;
                Show();
                RefreshPrayRedDot();
            };
            if (!common::opener::PrayPanel.Open(pp)) Show();
        });
    }
    if (nodePrayLock) nodePrayLock->Hide();

    if (nodeTheWay) nodeTheWay->Hide();
    const int total = static_cast<int>(content::CfgMgr::Tables().TbTheWay().DataList().size());
    // One step for each ten levels finished, capped by the table: levels 1 to 10 give 0, level 11
    // gives 1, level 25 gives 2.
    const int got = std::min(total, (role.CurLv() - 1) / 10);
    // The fill runs from 0.09 to 0.91 instead of 0 to 1. With 5 of 20 steps it is 0.25 * 0.82 +
    // 0.09 = 0.295; an empty table stays at 0.09 and avoids dividing by zero.
    if (imgWayPgs) imgWayPgs->Fill(total > 0 ? static_cast<float>(got) / total * 0.82f + 0.09f : 0.09f);
    if (txtWayPgs) txtWayPgs->SetText(std::to_string(got) + "/" + std::to_string(total));
    if (btnTheWay) btnTheWay->SetOnClick([this] {
        Hide();
        auto wp = std::make_shared<common::TheWayPanelParams>();
        wp->closeCb = [this, alive = AliveToken()](ui::UIPanel*) {
            if (!alive.expired() && IsOpen()) Show();
        };
        if (!common::opener::TheWayPanel.Open(wp)) Show();
    });

    if (btnDebugSuccess) {
        btnDebugSuccess->SetActive(QuizDebug::ShowAnswer());
        btnDebugSuccess->SetOnClick([this] { WinLevel(); });
    }
}

void BattlePanel::RefreshStages() {
    if (lgStage) lgStage->RefreshItems();
}

void BattlePanel::RefreshPlayText() {
    if (!txtPlay) return;
    const int n = QuizNum();
    // With five questions, queIdx 1 reads START QUIZ, 2 to 5 read NEXT QUESTION and 6 reads AMEN.
    // OnPlay splits on the same bounds, so text and action must change together.
    txtPlay->SetText(queIdx == 1 ? "START QUIZ" : queIdx > n ? "AMEN" : "NEXT QUESTION");
}

// The dot shows when the player's next prayer is unlocked. A PrayId past the row count means no
// prayer is left, and it must be caught first: its missing row would give unlock level 0 and light
// the dot.
void BattlePanel::RefreshPrayRedDot() {
    if (!nodePrayRp) return;
    const Role& role = Role::Instance();
    const int rows = static_cast<int>(content::CfgMgr::Tables().TbPrayQuestion().DataList().size());
    if (role.PrayId() > rows) {
        nodePrayRp->Hide();
        return;
    }
    nodePrayRp->SetActive(role.CurLv() >= PrayUnlockLv(role.PrayId()));
}

// Both ways of opening meet here. With the tag empty the level starts at once; otherwise it starts
// after 0.2 seconds with input locked, so the play button can't be pressed before StartLevel has
// run.
void BattlePanel::OnSceneReady() {
    Show();
    LogMgr::PopShow(LogTypes::kPopLevel);
    LogMgr::SetLevelId(Role::Instance().CurLv());
    if (AppUtil::ShowIntInEnterBattleTag().empty()) {
        StartLevel();
        return;
    }
    // Stays set during the short wait and is cleared in StartLevel, so a game closed in between
    // still has the mark that a level is to be entered.
    Role::Instance().SetAutoEnterBattle(true);
    LockInput("ShowIntInEnterBattle");
    After(0.2f, [this] {
        UnlockInput("ShowIntInEnterBattle");
        // The game has no interstitial ads: the tag is cleared and the level starts.
        AppUtil::SetShowIntInEnterBattleTag("");
        StartLevel();
    });
}

void BattlePanel::StartLevel() {
    Role& role = Role::Instance();
    AppUtil::SetLvAdRewardTimes(0);
    AppUtil::SetLvEndAdRewardTimes(0);
    // Counted before the analytics call and the first-play test below, so both see this play
    // included: the first play of a level reads 1.
    role.AddCurLvPlayedTimes();
    role.SetAutoEnterBattle(false);
    LogMgr::TrackLevelStart(role.GetCurLvPlayedTimes());
    LogMgr::LevelStart(std::to_string(role.CurLv()));

    auto* p = param<Params>();
    // A new player who comes from the loading screen goes straight to the first question, without
    // pressing the play button.
    if (p && p->ShowLoading && role.CurLv() == 1) {
        ShowQuestion();
    } else if (btnPray && role.CurLv() >= PrayUnlockLv(1) && !engine::SettingsStore::HasKey("EnterPrayGuide")) {
        // Written before the guide opens, so the guide comes up at most once, even if the game
        // closes while it is showing.
        engine::SettingsStore::SetInt("EnterPrayGuide", 1);
        auto guide = std::make_shared<common::CommonGuidePanel::Params>();
        guide->targetBtn = btnPray;
        ui::UIMgr::CreatePanel<common::CommonGuidePanel>(guide);
    }

    // Replays of a level are left out, so each level reports the running total of wrong options
    // once, at its first play.
    if (role.GetCurLvPlayedTimes() == 1) {
        const int wrong = engine::SettingsStore::GetInt("WrongOptionTotalTimes", 0);
        LogMgr::LevelWrongNum(wrong);
        const int lv = role.CurLv();
        if (lv == 5 || lv == 7 || lv == 10 || lv == 15) LogMgr::LevelWrongNumUser(lv, wrong);
    }
}

void BattlePanel::OnPlay() {
    if (ended_) return;
    const int n = QuizNum();
    LogMgr::PopClick(queIdx == 1 ? LogTypes::kClickQuizStart : queIdx > n ? LogTypes::kClickAmen : LogTypes::kClickNewQuiz);
    if (queIdx > n) WinLevel();
    else ShowQuestion();
}

// Hides this screen and opens the question for queIdx. The question panel reports back through
// four callbacks, each testing the token first, since the panel may answer after this screen is
// gone.
void BattlePanel::ShowQuestion() {
    const int n = QuizNum();
    const int id = Role::Instance().GetLvFirstQuesId(queIdx);
    auto qp = std::make_shared<QuizPanel::Params>();
    qp->type = QuizPanel::QuizType::Normal;
    qp->id = id;
    qp->queIdx = queIdx;
    auto alive = AliveToken();
    qp->successCb = [this, alive](int) {
        if (!alive.expired() && IsOpen()) OnPass();
    };
    qp->failCb = [this, alive](const std::string& lossType) {
        if (!alive.expired() && IsOpen()) OnFail(lossType);
    };
    qp->rebirthCb = [this, alive] {
        if (!alive.expired()) ++rebirthTimes;
    };
    qp->wrongOptionCb = [this, alive] {
        if (!alive.expired()) OnWrongOption();
    };
    // Only the last question gets the level's box; the others pass 0.
    qp->boxImgIdx = queIdx == n ? Role::Instance().GetCurBoxQuality() : 0;
    Hide();
    // Without a question panel no callback would come to bring this screen back, so it is shown
    // again and the player can retry.
    if (!ui::UIMgr::CreatePanel<QuizPanel>(qp)) {
        Show();
        return;
    }
    LogMgr::SetQuestionId(id);
    if (queIdx == 1) AppUtil::CheckDownloadAfterQueBanner(id);
}

// queIdx moves first because the stage marks, the play text and the marker all read the new value.
void BattlePanel::OnPass() {
    ++queIdx;
    Show();
    RefreshStages();
    RefreshPlayText();
    const int n = QuizNum();
    // The marker starts 152 below its resting place at the new stage and slides up to it once the
    // tick has pulsed.
    if (imgCur) imgCur->PosY(queIdx * kStageStep + 62);
    auto seq = Sequence();
    // The tick of the stage just passed pulses.
    if (lgStage && queIdx - 2 >= 0 && queIdx - 2 < static_cast<int>(lgStage->itemList().size())) {
        auto* item = lgStage->itemList()[queIdx - 2]->gameObject();
        if (auto* gou = item ? item->Find("nodePassed/imgGou") : nullptr) {
            ui::UINode tick(*gou);
            seq->Append(TwnScale(tick, 1.4f, 0.3f));
            auto back = TwnScale(tick, 1.f, 0.3f);
            back->SetEase(engine::tween::Ease::InQuad);
            seq->Append(back);
        }
    }
    if (queIdx > n) {
        seq->AppendCallback([this] {
            // The box is ready: its sparkle shows and its rays and glow play.
            if (spBoxUp) spBoxUp->Show();
            if (nodePd)
                if (auto* tl = nodePd->GetComponent<engine::TimelinePlayer>()) tl->Play("ready");
            if (imgCur) imgCur->Hide();
        });
    } else if (imgCur) {
        auto move = TwnMoveY(*imgCur, queIdx * kStageStep + 214, 0.5f);
        move->SetEase(engine::tween::Ease::OutQuad);
        seq->Append(move);
    }
}

// Keeps two counts: a running total for analytics, and one that steers the option level. The first
// wrong option stores 1; the second makes 2, which lowers the option level and sets the count back
// to 0.
void BattlePanel::OnWrongOption() {
    engine::SettingsStore::SetInt("WrongOptionTotalTimes", engine::SettingsStore::GetInt("WrongOptionTotalTimes", 0) + 1);
    if (!AppUtil::IsTestOptionLevel()) return;
    const int times = engine::SettingsStore::GetInt("OptionLevel_WrongOptionTimes", 0) + 1;
    if (times > 1) {
        Role::Instance().ReduceOptionLevel();
        engine::SettingsStore::SetInt("OptionLevel_WrongOptionTimes", 0);
    } else {
        engine::SettingsStore::SetInt("OptionLevel_WrongOptionTimes", times);
    }
}

// Reached from the AMEN button and the debug button; ended_ lets only the first call pay and open
// the result screen. The reward is recorded before that screen opens, because its payments go
// through the same record.
void BattlePanel::WinLevel() {
    if (ended_) return;
    ended_ = true;
    Role& role = Role::Instance();
    LogMgr::LevelWin(rebirthTimes);
    // What the result screen will pay is owed from now on, so closing the game there loses none.
    const int quality = std::clamp(role.GetCurBoxQuality(), 1, static_cast<int>(AppUtil::LvBoxGoldNumList.size()));
    // Must agree with what the result screen is given and pays: the box's gold, the same 100 as
    // faithNum below, and the gift on levels 10, 20 and so on.
    PendingLevelReward::Record(role.CurLv(), AppUtil::LvBoxGoldNumList[quality - 1], 100, role.CurLv() % 10 == 0);
    auto ep = std::make_shared<common::EndPanelParams>();
    ep->isSuccess = true;
    ep->lv = role.CurLv();
    ep->faithNum = 100;
    ep->boxImgIdx = role.GetCurBoxQuality();
    // Opened before Close, because the result screen looks this panel up and takes over its box.
    // It also comes before the level is raised, and gets the number of the level just finished
    // through its parameters.
    opener::EndPanel.Open(ep);
    role.SetCurLv(role.CurLv() + 1);
    Close();
    if (AppUtil::IsTestOptionLevel()) {
        // A win counts only when the wrong-option count stands at 0 and the option level isn't at
        // its highest. Two such wins store 1 and 2; the third raises the option level and restarts
        // the count.
        if (engine::SettingsStore::GetInt("OptionLevel_WrongOptionTimes", 0) == 0 &&
            role.CurOptionLevel() != Role::OptionLevel::High) {
            const int wins = engine::SettingsStore::GetInt("OptionLevel_LinkWinTimes", 0) + 1;
            if (wins > 2) {
                role.AddOptionLevel();
                engine::SettingsStore::SetInt("OptionLevel_LinkWinTimes", 0);
            } else {
                engine::SettingsStore::SetInt("OptionLevel_LinkWinTimes", wins);
            }
        }
        engine::SettingsStore::SetInt("OptionLevel_WrongOptionTimes", 0);
    }
}

// A loss records no reward and leaves the player's level as it is, so the same level is played
// again. The win streak goes back to 0.
void BattlePanel::OnFail(const std::string& lossType) {
    if (ended_) return;
    ended_ = true;
    Close();
    LogMgr::LevelLose(rebirthTimes, lossType);
    Role::Instance().SetCurLvWinStreak(0);
    auto ep = std::make_shared<common::EndPanelParams>();
    ep->isSuccess = false;
    ep->lv = Role::Instance().CurLv();
    opener::EndPanel.Open(ep);
}

LAMPLIGHT_CHECK_BINDINGS(BattlePanel);

}  // namespace quiz
