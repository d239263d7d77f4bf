// A level played on the real game: the level screen, the quiz screen, revives, hints, banners
// and the level's end, driven by taps as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>

#include "GameHarness.h"
#include "common/AppUtil.h"
#include "content/AssetPackage.h"
#include "content/CfgMgr.h"
#include "content/ResMgr.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/Bag.h"
#include "player/Role.h"
#include "quiz/BattlePanel.h"
#include "quiz/HeartPanel.h"
#include "quiz/QuizPanel.h"
#include "quiz/RebirthDiamondPanel.h"
#include "ui/UIMgr.h"
#include "ui/UIUtil.h"

namespace {

namespace fs = std::filesystem;

class LevelPlayTest : public harness::GameTest {
protected:
    // The first start goes straight into level 1's screen.
    void BootIntoLevel() {
        BootOptions options = Small();
        // The loading screen completes its bar and closes; then level 1 shows its first question.
        BootIntoFirstQuestion(options);
    }
    quiz::QuizPanel* Quiz() const { return ui::UIMgr::GetPanel<quiz::QuizPanel>(); }
    // Taps Play and waits for the question to be shown and answerable.
    void OpenQuestion() {
        ASSERT_TRUE(Tap("BattlePanel/btnPlay"));
        ASSERT_TRUE(WaitForPanel("QuizPanel"));
        ASSERT_TRUE(WaitUntil([] { return !ui::UIUtil::IsInputLocked(); }));
    }
    int VisibleOptions() const {
        int n = 0;
        for (int i = 1; i <= 4; ++i) n += Quiz() && Quiz()->OptionVisible(i) ? 1 : 0;
        return n;
    }
    // This screen's animations are over within 5 s.
    bool InputLive(double s = 5) { return GameTest::InputLive(s); }
};

// The question banners' file (12 MB) is checked on a worker while the level screen opens, so the
// first question reads only its banner; a start that plays no level checks nothing.
TEST_F(LevelPlayTest, TheBannersFileIsCheckedWhileTheLevelScreenOpens) {
    BootOptions options = Small();
    auto reader = [] { return &dynamic_cast<content::BuiltPackage&>(*content::ResMgr::Package()).Reader(); };
    ASSERT_NO_FATAL_FAILURE(BootIntoFirstQuestion(options));
    const std::string file = reader()->FileOf("Assets/App/Sprite/QuesBg/1.png");
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(reader()->CheckedAhead(file));
    EXPECT_FALSE(reader()->HoldsWhole(file)) << "the first question read the banners' file whole";

    ASSERT_NO_FATAL_FAILURE(BootIntoMainScreen(options));
    EXPECT_FALSE(reader()->CheckedAhead(file)) << "a start on the main screen checked the banners' file";
    ASSERT_NO_FATAL_FAILURE(EnterLevel());
    EXPECT_TRUE(reader()->CheckedAhead(file));
}

TEST_F(LevelPlayTest, AFreshPlayerWinsLevelOneByAnsweringEveryQuestion) {
    BootIntoLevel();
    auto* battle = ui::UIMgr::GetPanel<quiz::BattlePanel>();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(TextAt("BattlePanel/txtLv"), "LEVEL 1");
    EXPECT_EQ(TextAt("BattlePanel/txtPlay"), "START QUIZ");
    const int n = battle->QuizNum();
    ASSERT_EQ(n, content::CfgMgr::Tables().TbLevelConfig().Get(1).QuizNum);
    for (int q = 1; q <= n; ++q) {
        // The first question of the very first start is shown at once, without Play.
        if (q > 1) OpenQuestion();
        else ASSERT_TRUE(WaitForPanel("QuizPanel")) << "level 1 opens its first question by itself";
        ASSERT_TRUE(InputLive());
        EXPECT_EQ(Quiz()->QuestionId(), Role::Instance().GetLvFirstQuesId(q));
        if (PanelOpen("CommonGuidePanel")) {
            // Level 1's third question points at the hint first; only the hint can be tapped.
            ASSERT_TRUE(Tap("CommonGuidePanel/btnHint"));
            ASSERT_TRUE(WaitForNoPanel("CommonGuidePanel"));
            ASSERT_TRUE(InputLive());
        }
        Answer(true);
        ASSERT_TRUE(WaitForNoPanel("QuizPanel"));
        ASSERT_TRUE(InputLive());
        EXPECT_EQ(battle->QueIdx(), q + 1);
        EXPECT_EQ(TextAt("BattlePanel/txtPlay"), q == n ? "AMEN" : "NEXT QUESTION");
    }
    ASSERT_TRUE(Tap("BattlePanel/btnPlay"));
    Frames(2);
    EXPECT_EQ(Role::Instance().CurLv(), 2);
    EXPECT_FALSE(PanelOpen("BattlePanel"));
}

TEST_F(LevelPlayTest, AWrongAnswerRevivesWithTheHeartThenWithGemsAndDecliningEndsTheLevel) {
    BootIntoLevel();
    ASSERT_TRUE(WaitForPanel("QuizPanel"));
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Role::Instance().HaveHeart());
    const int shown = VisibleOptions();
    ASSERT_GE(shown, 3);

    Answer(false);
    ASSERT_TRUE(WaitForPanel("RebirthHeartPanel"));
    ASSERT_TRUE(Tap("RebirthHeartPanel/btnUse"));
    Frames(1);
    EXPECT_FALSE(Role::Instance().HaveHeart());
    ASSERT_TRUE(WaitUntil([&] { return VisibleOptions() == shown - 1; }, 5)) << "the revive removes the wrong option";
    ASSERT_TRUE(InputLive());

    // No heart left: the gem revive, paid with 60 gems.
    const int gems = Bag::Instance().Get(2);
    Answer(false);
    ASSERT_TRUE(WaitForPanel("RebirthDiamondPanel"));
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap("RebirthDiamondPanel/btnContinue"));
    EXPECT_EQ(Bag::Instance().Get(2), gems - 60);
    ASSERT_TRUE(WaitForNoPanel("RebirthDiamondPanel"));
    ASSERT_TRUE(WaitUntil([&] { return VisibleOptions() == shown - 2; }, 5));
    ASSERT_TRUE(InputLive());

    // After a paid revive the insight button appears; the first time, a guide points at it and
    // only it can be pressed. It opens the question's explanation.
    ASSERT_TRUE(PanelOpen("CommonGuidePanel") || (Find("QuizPanel/btnInsight") && Find("QuizPanel/btnInsight")->ActiveInHierarchy()));
    if (PanelOpen("CommonGuidePanel")) {
        ASSERT_TRUE(Tap("CommonGuidePanel/btnInsight"));
        ASSERT_TRUE(WaitForPanel("InsightPanel"));
        EXPECT_EQ(TextAt("InsightPanel/txtInsight"), common::AppUtil::GetQuestionConfig(Quiz()->QuestionId())->Describe);
        ASSERT_TRUE(InputLive());
        ASSERT_TRUE(Tap("InsightPanel/btnContinue"));
        ASSERT_TRUE(WaitForNoPanel("InsightPanel"));
        ASSERT_TRUE(InputLive());
    }

    if (VisibleOptions() > 1) {
        Answer(false);
        ASSERT_TRUE(WaitForPanel("RebirthDiamondPanel"));
        ASSERT_TRUE(InputLive());
        Role::Instance().SetCurLvWinStreak(3);
        ASSERT_TRUE(Tap("RebirthDiamondPanel/btnClose"));
        Frames(2);
        EXPECT_FALSE(PanelOpen("QuizPanel"));
        EXPECT_FALSE(PanelOpen("BattlePanel")) << "declining ends the level";
        EXPECT_EQ(Role::Instance().CurLvWinStreak(), 0);
        EXPECT_EQ(Role::Instance().CurLv(), 1);
    }
}

TEST_F(LevelPlayTest, TheHintIsFreeOnTheFirstLevelsAndCostsFortyGemsFromLevelFour) {
    BootIntoLevel();
    ASSERT_TRUE(WaitForPanel("QuizPanel"));
    ASSERT_TRUE(InputLive());
    EXPECT_EQ(TextAt("QuizPanel/txtHintCost"), "FREE");
    const int gems = Bag::Instance().Get(2);
    int before = VisibleOptions();
    ASSERT_TRUE(Tap("QuizPanel/btnHint"));
    ASSERT_TRUE(InputLive());
    EXPECT_EQ(VisibleOptions(), before - 1);
    EXPECT_EQ(Bag::Instance().Get(2), gems);
    EXPECT_FALSE(Find("QuizPanel/btnHint")->ActiveInHierarchy()) << "one hint per question";

    Role::Instance().SetCurLv(4);
    EnterLevel();
    OpenQuestion();
    EXPECT_EQ(TextAt("QuizPanel/txtHintCost"), "40");
    before = VisibleOptions();
    ASSERT_TRUE(Tap("QuizPanel/btnHint"));
    EXPECT_EQ(Bag::Instance().Get(2), gems - 40);
    ASSERT_TRUE(WaitUntil([&] { return VisibleOptions() == before - 1; }, 5));
}

// The options left after a hint or a revive stand together from the top of the column, with the
// gap of their new count (30 for three, 50 for two), as a question dealt with that many would;
// the first question's pointing hand goes along with the right option.
TEST_F(LevelPlayTest, OptionsLeftAfterAHintOrAReviveCloseUpWithTheGapOfTheirCount) {
    BootIntoLevel();
    ASSERT_EQ(VisibleOptions(), 4);
    auto posY = [&](int i) { return ui::UINode(*Find("QuizPanel/btnOption" + std::to_string(i))).GetPos().y; };
    const float top = posY(1);  // dealt from the top of the column
    const int right = Quiz()->RightIdx();
    ASSERT_GT(right, 0);
    ASSERT_TRUE(Find("QuizPanel/nodeGuideHand")->ActiveInHierarchy()) << "level 1 points at the first answer";
    const float handFromRight = ui::UINode(*Find("QuizPanel/nodeGuideHand")).GetPos().y - posY(right);

    // After the hint (three left), then after a wrong answer revived with the heart (two left).
    for (int step = 0; step < 2; ++step) {
        if (step == 0) {
            ASSERT_TRUE(Tap("QuizPanel/btnHint"));
        } else {
            Answer(false);
            ASSERT_TRUE(WaitForPanel("RebirthHeartPanel"));
            ASSERT_TRUE(Tap("RebirthHeartPanel/btnUse"));
        }
        const int left = 3 - step;
        ASSERT_TRUE(WaitUntil([&] { return VisibleOptions() == left; }, 5));
        ASSERT_TRUE(InputLive());
        std::vector<float> ys;
        for (int i = 1; i <= 4; ++i)
            if (Quiz()->OptionVisible(i)) ys.push_back(posY(i));
        std::sort(ys.begin(), ys.end(), std::greater<float>());  // y up: the top first
        ASSERT_EQ(static_cast<int>(ys.size()), left);
        EXPECT_FLOAT_EQ(ys[0], top) << left << " options left";
        for (size_t k = 1; k < ys.size(); ++k)
            EXPECT_FLOAT_EQ(ys[k - 1] - ys[k], 150 + quiz::QuizPanel::OptionSpacing(left)) << left << " options left, gap " << k;
        EXPECT_FLOAT_EQ(ui::UINode(*Find("QuizPanel/nodeGuideHand")).GetPos().y - posY(right), handFromRight) << left << " options left";
    }
}

// What a widget covers on screen, with everything shown below it, in world units; a label
// counts only as wide and as high as its text.
engine::Rect Covered(const engine::GameObject& go) {
    const engine::RectTransform& rt = go.Rect();
    engine::Rect local = rt.LocalRect();
    if (const auto* text = go.GetComponent<engine::Text>()) {
        const engine::Vec2 c = local.Center();
        const float w = std::min(local.w, text->PreferredWidth()), h = std::min(local.h, text->PreferredHeight());
        local = {c.x - w / 2, c.y - h / 2, w, h};
    }
    const engine::Vec2 a = rt.LocalToWorld(local.Min()), b = rt.LocalToWorld(local.Max());
    engine::Rect out = engine::Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
    for (const auto& child : go.Children()) {
        if (!child->ActiveSelf()) continue;
        const engine::Rect r = Covered(*child);
        if (r.w <= 0 || r.h <= 0) continue;
        out = engine::Rect::FromMinMax({std::min(out.x, r.x), std::min(out.y, r.y)},
                                       {std::max(out.x + out.w, r.x + r.w), std::max(out.y + out.h, r.y + r.h)});
    }
    return out;
}

// However many questions a level has, the level screen's number, box, side buttons and top bar
// stay clear of one another.
TEST_F(LevelPlayTest, TheLevelScreenKeepsItsButtonsApartForEveryColumnLength) {
    BootIntoLevel();
    AdvanceDays(1);  // past the install day: the free-gem offer shows at every level
    const char* const parts[] = {"safe/nodeMain/txtLv", "safe/nodeMain/nodeBox/boxCtrl/spBoxDown", "safe/nodeMain/btnPray",
                                 "safe/nodeMain/btnTheWay", "safe/btnRank", "safe/btnFreeDiamond", "safe/nodeTop/btnBack",
                                 "safe/nodeTop/nodeGoldBar", "safe/nodeTop/nodeDiamondBar", "safe/nodeTop/nodeHeart"};
    std::map<int, int> levelOf;  // questions -> the first level with that many
    for (const auto& row : content::CfgMgr::Tables().TbLevelConfig().DataList()) levelOf.emplace(row.QuizNum, row.Id);
    ASSERT_GE(levelOf.size(), 3u);
    for (const auto& [questions, level] : levelOf) {
        Role::Instance().SetCurLv(std::max(level, 6));  // from level 6 the rank shows too
        if (content::CfgMgr::Tables().TbLevelConfig().Get(Role::Instance().CurLv()).QuizNum != questions)
            Role::Instance().SetCurLv(level);
        EnterLevel();
        Frames(2);
        std::vector<std::pair<std::string, engine::Rect>> shown;
        for (const char* part : parts) {
            auto* go = Find(std::string("BattlePanel/") + part);
            ASSERT_NE(go, nullptr) << part;
            if (go->ActiveInHierarchy()) shown.emplace_back(part, Covered(*go));
        }
        ASSERT_GE(shown.size(), 8u) << "level " << Role::Instance().CurLv();
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const engine::Rect both = engine::Rect::Intersect(shown[i].second, shown[j].second);
                EXPECT_TRUE(both.w <= 0 || both.h <= 0)
                    << "level " << Role::Instance().CurLv() << " (" << questions << " questions): " << shown[i].first << " overlaps "
                    << shown[j].first << " by " << both.w << " x " << both.h;
            }
    }
}

// The gem revive's row of stages, for every length of level in the table and the player on its
// middle question: inside the panel, clear of its gold frame, and centred on it.
TEST_F(LevelPlayTest, TheReviveOffersStagesFitTheirPanelForEveryLevelLength) {
    BootIntoLevel();
    std::map<int, int> levelOf;  // questions -> the first level with that many
    for (const auto& row : content::CfgMgr::Tables().TbLevelConfig().DataList()) levelOf.emplace(row.QuizNum, row.Id);
    ASSERT_GE(levelOf.size(), 3u);
    for (const auto& [questions, level] : levelOf) {
        SCOPED_TRACE(std::to_string(questions) + " questions");
        ui::UIMgr::ClearAll();
        Frames(2);
        Role::Instance().SetCurLv(level);
        auto p = std::make_shared<quiz::RebirthDiamondPanel::Params>();
        p->curIdx = (questions + 1) / 2;
        ASSERT_NE(ui::UIMgr::CreatePanel<quiz::RebirthDiamondPanel>(p), nullptr);
        Seconds(0.5);  // opened
        const engine::GameObject* bgNode = Find("RebirthDiamondPanel/nodeBg");
        ASSERT_NE(bgNode, nullptr);
        const engine::Rect own = bgNode->Rect().LocalRect();  // the panel alone, not its ribbon or close button
        const engine::Rect panel = engine::Rect::FromMinMax(bgNode->Rect().LocalToWorld(own.Min()), bgNode->Rect().LocalToWorld(own.Max()));
        engine::GameObject* row = Find("RebirthDiamondPanel/nodeBg/lgStage");
        ASSERT_NE(row, nullptr);
        float left = 1e9f, right = -1e9f;
        int stages = 0;
        for (const auto& stage : row->Children()) {
            if (!stage->ActiveSelf()) continue;
            ++stages;
            const engine::GameObject* bg = stage->Find("imgBg");
            ASSERT_NE(bg, nullptr);
            const engine::Rect r = Covered(*bg);
            left = std::min(left, r.x);
            right = std::max(right, r.x + r.w);
        }
        EXPECT_EQ(stages, questions);
        const float frame = 14 * panel.w / 900;  // the gold frame, in the same units
        EXPECT_GE(left, panel.x + frame) << "the first stage crosses the frame";
        EXPECT_LE(right, panel.x + panel.w - frame) << "the last stage crosses the frame";
        EXPECT_NEAR((left + right) / 2, panel.x + panel.w / 2, panel.w / 900) << "the row stands off-centre";
    }
}

TEST_F(LevelPlayTest, WithTooFewGemsTheHintRemovesNothingAndTakesNothing) {
    BootIntoLevel();
    Role::Instance().SetCurLv(4);
    Bag::Instance().Set(2, 39);
    EnterLevel();
    OpenQuestion();
    const int before = VisibleOptions();
    ASSERT_TRUE(Tap("QuizPanel/btnHint"));
    Frames(30);
    EXPECT_EQ(VisibleOptions(), before);
    EXPECT_EQ(Bag::Instance().Get(2), 39);
    EXPECT_TRUE(log.Contains("Not enough gems") || PanelOpen("CommonTipPanel"));
}

TEST_F(LevelPlayTest, ALevelPastTheLastRowOfTheLevelTablePlaysWithTheLastRow) {
    BootIntoLevel();
    const auto& rows = content::CfgMgr::Tables().TbLevelConfig().DataList();
    ASSERT_FALSE(rows.empty());
    Role::Instance().SetCurLv(rows.back().Id + 50);
    EnterLevel();
    auto* battle = ui::UIMgr::GetPanel<quiz::BattlePanel>();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->QuizNum(), rows.back().QuizNum);
    OpenQuestion();
    EXPECT_GT(Quiz()->QuestionId(), 0);
    Answer(true);
    ASSERT_TRUE(WaitForNoPanel("QuizPanel"));
    EXPECT_EQ(battle->QueIdx(), 2);
}

// Question banners: packaged pictures up to id 200, downloaded files above, the text alone when
// the file is missing.
TEST_F(LevelPlayTest, BannersComeFromThePackageFromADownloadedFileOrAreLeftOut) {
    BootIntoLevel();
    ASSERT_TRUE(WaitForPanel("QuizPanel"));
    ASSERT_TRUE(InputLive());
    EXPECT_TRUE(Find("QuizPanel/imgBanner")->ActiveInHierarchy());
    Quiz()->Close();
    Frames(2);

    auto openQuestion = [&](int id) {
        auto p = std::make_shared<quiz::QuizPanel::Params>();
        p->id = id;
        p->queIdx = 2;
        ASSERT_NE(ui::UIMgr::CreatePanel<quiz::QuizPanel>(p), nullptr);
        ASSERT_TRUE(InputLive());
    };
    const int missing = 250;
    openQuestion(missing);
    EXPECT_TRUE(log.Contains("题目banner图不存在,path=")) << "a missing file is logged";
    EXPECT_FALSE(Find("QuizPanel/imgBanner")->ActiveInHierarchy());
    Quiz()->Close();
    Frames(2);

    // A downloaded banner: a real PNG from the package's own banners, put where the archive
    // unpacks.
    const fs::path source = fs::path(LAMPLIGHT_GENERATED_DIR) / "Assets/App/Sprite/QuesBg/1.png";
    ASSERT_TRUE(fs::exists(source)) << source;
    const fs::path target = fs::path(engine::platform::PersistentDataPath()) / "QueBanner" / "3" / "250.png";
    fs::create_directories(target.parent_path());
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    openQuestion(missing);
    auto* banner = Find("QuizPanel/imgBanner");
    EXPECT_TRUE(banner->ActiveInHierarchy());
    auto* image = banner->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->Path(), "BannerTex_250");
}

// Closing a screen in the middle of its animations: nothing of it runs afterwards and input is
// not left locked.
TEST_F(LevelPlayTest, AQuizScreenClosedMidAnimationLeavesNoLockAndNoCallback) {
    BootIntoLevel();
    ASSERT_TRUE(WaitForPanel("QuizPanel"));
    ASSERT_TRUE(InputLive());
    Quiz()->Close();
    Frames(2);
    ui::UIMgr::GetPanel<quiz::BattlePanel>()->Close();
    Frames(2);

    int reported = 0;
    for (double cut : {0.1, 1.2}) {  // while the question fades in; while the answer is judged
        auto p = std::make_shared<quiz::QuizPanel::Params>();
        p->id = 5;
        p->queIdx = 1;
        p->successCb = [&](int) { ++reported; };
        p->failCb = [&](const std::string&) { ++reported; };
        ASSERT_NE(ui::UIMgr::CreatePanel<quiz::QuizPanel>(p), nullptr);
        if (cut > 1) {
            ASSERT_TRUE(InputLive());
            Answer(true);
            Seconds(0.5);
        } else {
            Seconds(cut);
            EXPECT_TRUE(ui::UIUtil::IsInputLocked());
        }
        Quiz()->Close();
        Seconds(3);
        EXPECT_FALSE(ui::UIUtil::IsInputLocked()) << "cut at " << cut;
    }
    EXPECT_EQ(reported, 0);
}

TEST_F(LevelPlayTest, TheHeartPanelCountsDownToTheHeartsReturnFromTheProfile) {
    BootIntoLevel();
    Role::Instance().UseHeart();
    ASSERT_TRUE(Tap("QuizPanel/btnHeart"));
    ASSERT_TRUE(WaitForPanel("HeartPanel"));
    const int start = Role::Instance().GetHeartRestoreRemainTime();
    EXPECT_GE(start, 10799);
    EXPECT_EQ(TextAt("HeartPanel/txtTime"), quiz::HeartPanel::FormatRemain(start));
    {
        // The countdown sits on the parchment, inside the panel's gold frame (14 wide), not
        // across its lower edge.
        auto worldRect = [](const engine::GameObject& go) {
            const engine::Rect r = go.Rect().LocalRect();
            return engine::Rect::FromMinMax(go.Rect().LocalToWorld(r.Min()), go.Rect().LocalToWorld(r.Max()));
        };
        Seconds(0.5);  // opened
        const engine::Rect panel = worldRect(*Find("HeartPanel/nodeBg"));
        for (const char* part : {"HeartPanel/nodeBg/nodeCD/imgTimeBg", "HeartPanel/nodeBg/nodeCD/txtLabel"}) {
            const engine::Rect r = worldRect(*Find(part));
            EXPECT_GE(r.Min().y, panel.Min().y + 14) << part;
            EXPECT_GE(r.Min().x, panel.Min().x + 14) << part;
            EXPECT_LE(r.Max().x, panel.Max().x - 14) << part;
        }
    }
    // A minute passes on the wall clock (the device slept): the next tick shows it.
    AdvanceTime(60);
    Seconds(1.1);
    const int later = Role::Instance().GetHeartRestoreRemainTime();
    EXPECT_LE(later, start - 60);
    EXPECT_EQ(TextAt("HeartPanel/txtTime"), quiz::HeartPanel::FormatRemain(later));
    AdvanceTime(3 * 3600);
    Seconds(1.5);
    EXPECT_TRUE(Role::Instance().HaveHeart());
    EXPECT_FALSE(Find("HeartPanel/nodeCD")->ActiveInHierarchy());
    EXPECT_TRUE(Find("HeartPanel/txtHeartDes")->ActiveInHierarchy());
}

}  // namespace
