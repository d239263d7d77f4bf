// The prayer screen on the real game: opened from the main screen, a piece played on the quiz
// screen in prayer mode, passed (ten gems, the next piece), failed (nothing changes), the fifth
// piece's faith paid once, the last piece's finished view, a locked piece sending the player back,
// and a prayer table shorter than the collection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameHarness.h"
#include "common/AppUtil.h"
#include "common/Openers.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/GameObject.h"
#include "meta/PrayPanel.h"
#include "player/Bag.h"
#include "player/Role.h"
#include "quiz/QuizPanel.h"
#include "TableFolder.h"
#include "ui/UIMgr.h"
#include "ui/UIUtil.h"

namespace {

using Store = engine::SettingsStore;
// Bag item numbers as used with Get: 3 is faith and 2 is gems.
constexpr int kFaith = 3, kGems = 2;

// A test sets level and piece with BootAt, enters by OpenFromMain and plays with PlayPiece, then
// reads the bag, the profile, the nodes on screen and the analytics file. The prayer id is the
// piece to be played next, so passing piece n leaves n + 1.
class PrayTest : public harness::GameTest {
protected:
    // The options come by value so that a caller can add to them, such as a table folder, but size
    // and time are overwritten here. Level and piece are set after the panels are cleared, so the
    // screens opened later are built from the new values.
    void BootAt(int lv, int prayId, BootOptions o = {}) {
        const bool shots = std::getenv("LAMPLIGHT_SHOTS") != nullptr;  // pictures to look at: the full size
        o.width = shots ? 540 : 270;
        o.height = shots ? 960 : 480;
        o.now = "2026-03-10 10:00:00";
        ASSERT_NO_FATAL_FAILURE(BootIntoLevelOne(o));
        ui::UIMgr::ClearAll();
        Role::Instance().SetCurLv(lv);
        Role::Instance().SetPrayId(prayId);
        Store::SetInt("EnterPrayGuide", 1);  // the main screen's pointer at Prayer has been seen
        Frames(2);
    }
    // The main screen, then its Prayer button.
    void OpenFromMain() {
        ASSERT_TRUE(common::opener::MainPanel.Open());
        ASSERT_TRUE(WaitForPanel("MainPanel"));
        ASSERT_TRUE(InputLive());
        ASSERT_TRUE(Tap("MainPanel/safe/btnPray"));
        ASSERT_TRUE(WaitForPanel("PrayPanel"));
        ASSERT_TRUE(InputLive());
    }
    // A picture of the screen into $LAMPLIGHT_SHOTS, when it is set.
    void Shot(const std::string& name) {
        // An unset variable and an empty one both mean no pictures, so the calls can stay in the
        // tests at no cost to a normal run.
        if (const char* folder = std::getenv("LAMPLIGHT_SHOTS"); folder && *folder) {
            Frames(2);
            EXPECT_TRUE(Screenshot(std::string(folder) + "/" + name + ".png"));
        }
    }
    // The bar has five tiles, numbered 1 to 5 within the current group and not by prayer id: piece
    // 6 is on tile 1.
    static std::string Item(int i) { return "PrayPanel/safe/nodeCollect/nodePgs/item" + std::to_string(i); }
    // Play, then the quiz screen answered right or wrong.
    void PlayPiece(bool right, const std::string& shot = "") {
        // Returns as soon as the answer is given. The caller waits for what follows: the quiz
        // closing after a right answer, or a revive offer after a wrong one.
        ASSERT_TRUE(Tap("PrayPanel/safe/nodeCollect/btnPlay"));
        ASSERT_TRUE(WaitForPanel("QuizPanel"));
        ASSERT_FALSE(Active("PrayPanel/safe")) << "the prayer screen hides while the piece is played";
        ASSERT_TRUE(InputLive());
        if (!shot.empty()) Shot(shot);
        Answer(right);
    }
    // The event-analytics calls of this data folder named `event`, in order.
    std::vector<nlohmann::json> Tracked(const std::string& event) const {
        // Reads the file from its beginning on each call, so the result covers all starts on this
        // data folder. If the file does not exist the loop never runs and the list is empty.
        std::vector<nlohmann::json> out;
        std::ifstream in(DataDir() / "analytics-tda.jsonl");
        for (std::string line; std::getline(in, line);) {
            // With exceptions switched off, a line that is not valid JSON gives a discarded value.
            // It fails is_object and is skipped, so a half-written line does not end the test.
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("call", "") == "track" && j.value("event", "") == event) out.push_back(j["properties"]);
        }
        return out;
    }
    // Asks whether at least one such call exists, without counting; an entry that has no type is
    // compared as an empty text.
    bool TrackedType(const std::string& event, const std::string& type) const {
        for (const auto& p : Tracked(event))
            if (p.value("type", "") == type) return true;
        return false;
    }
};

// Pieces come in groups of five, one picture to a group. For piece 29 the group starts at 26, the
// position is 4 and five pictures are complete. 31 is the id after the last piece: position 1 of a
// group that does not exist, with all six pictures done. ProgressOf works from the id alone, so no
// game is started.
TEST(PrayProgress, GroupsPositionsAndPicturesFollowThePrayerId) {
    struct Case {
        int prayId, groupStart, pos, pictures;
    } cases[] = {{1, 1, 1, 0}, {4, 1, 4, 0}, {5, 1, 5, 0}, {6, 6, 1, 1}, {10, 6, 5, 1}, {29, 26, 4, 5}, {30, 26, 5, 5},
                 {31, 31, 1, 6}};
    for (const auto& c : cases) {
        const auto p = meta::PrayPanel::ProgressOf(c.prayId);
        EXPECT_EQ(p.groupStart, c.groupStart) << "P=" << c.prayId;
        EXPECT_EQ(p.posInGroup, c.pos) << "P=" << c.prayId;
        EXPECT_EQ(p.pictures, c.pictures) << "P=" << c.prayId;
    }
}

TEST_F(PrayTest, PrayerStaysShutOnTheMainScreenBeforeItsFirstUnlockLevel) {
    // Level 3 is one short of level 4, where piece 1 opens.
    BootAt(3, 1);
    ASSERT_TRUE(common::opener::MainPanel.Open());
    ASSERT_TRUE(WaitForPanel("MainPanel"));
    ASSERT_TRUE(InputLive());
    EXPECT_TRUE(Active("MainPanel/safe/btnPray/nodePrayLock"));
    ASSERT_TRUE(Tap("MainPanel/safe/btnPray"));
    Frames(5);
    EXPECT_FALSE(PanelOpen("PrayPanel"));
    EXPECT_TRUE(TipShown("Unlocks at level 4"));
}

// Checks the pass twice: while its animation is still holding input, and again after a restart
// from that moment. The reward and the new id must not wait for the animation to end.
TEST_F(PrayTest, APassedPiecePaysTenGemsMovesOnAndSurvivesAKilledAnimation) {
    BootAt(10, 1);
    OpenFromMain();
    EXPECT_TRUE(TrackedType("pop_show", "祈祷界面"));
    EXPECT_EQ(TextAt("PrayPanel/safe/nodeCollect/btnPlay/txtPlay"), "PLAY");
    EXPECT_FALSE(Active("PrayPanel/safe/nodeCollect/txtTLv")) << "pieces 1 and 2 are both open at level 10";
    EXPECT_EQ(TextAt(Item(1) + "/txtLvNum"), "4");
    EXPECT_EQ(TextAt(Item(2) + "/txtLvNum"), "8");
    EXPECT_TRUE(Active(Item(1) + "/imgArrow"));
    EXPECT_TRUE(Active("PrayPanel/safe/nodeCollect/nodePicture/pic1/imgHL1")) << "the first picture is in progress";
    EXPECT_FALSE(Active("PrayPanel/safe/nodeCollect/nodePicture/pic1/imgP1"));
    Shot("pray_empty");

    // Both counts are taken before the piece is played, so the checks below measure the pass alone
    // and do not depend on what a first start gives.
    const int gems = Bag::Instance().Get(kGems), faith = Bag::Instance().Get(kFaith);
    PlayPiece(true);
    ASSERT_TRUE(WaitForNoPanel("QuizPanel"));
    ASSERT_TRUE(Active("PrayPanel/safe")) << "the prayer screen is back";
    EXPECT_EQ(Role::Instance().PrayId(), 2);
    EXPECT_EQ(Bag::Instance().Get(kGems), gems + 10);
    EXPECT_EQ(Bag::Instance().Get(kFaith), faith) << "only the fifth piece pays faith";
    ASSERT_EQ(Tracked("pray_pass").size(), 1u);
    // The event carries the piece that was played, 1, although the profile has already moved on to
    // 2.
    EXPECT_EQ(Tracked("pray_pass")[0].value("id", 0), 1);
    EXPECT_TRUE(TrackedType("pop_click", "play"));
    EXPECT_TRUE(ui::UIUtil::IsInputLocked()) << "the pass animation holds input";

    // The game is closed in the middle of the animation: the piece and the gems are kept.
    Restart();
    // Read straight after the restart, before a screen is opened, so the values come from the
    // records and not from a replay of the pass.
    EXPECT_EQ(Role::Instance().PrayId(), 2);
    EXPECT_EQ(Bag::Instance().Get(kGems), gems + 10);
    ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel"));
    ui::UIMgr::ClearAll();
    Frames(2);
    OpenFromMain();
    EXPECT_TRUE(Active(Item(1) + "/imgPass")) << "piece 1 shows as passed";
    EXPECT_FALSE(Active(Item(1) + "/txtLvNum"));
    EXPECT_TRUE(Active(Item(2) + "/imgArrow")) << "the marker is over piece 2";
    EXPECT_EQ(TextAt(Item(2) + "/txtLvNum"), "8");
    EXPECT_EQ(TextAt("PrayPanel/safe/nodeCollect/txtTLv"), "Next piece unlocks at Level 12") << "piece 2 is open: piece 3 is next";
}

TEST_F(PrayTest, TheMarkerSlidesToTheNextPieceWhenThePassAnimationEnds) {
    BootAt(10, 2);
    OpenFromMain();
    PlayPiece(true);
    ASSERT_TRUE(WaitForNoPanel("QuizPanel"));
    // Waiting for live input means waiting for the animation to end. Before that the marker may
    // still be on its way between the tiles.
    ASSERT_TRUE(InputLive());
    EXPECT_EQ(Role::Instance().PrayId(), 3);
    EXPECT_TRUE(Active(Item(2) + "/imgPass"));
    EXPECT_TRUE(Active(Item(3) + "/imgArrow"));
    auto* arrow = Find(Item(3) + "/imgArrow");
    ASSERT_NE(arrow, nullptr);
    // The position is relative to the tile that holds the marker: centred on it and 75 units up.
    // Finding the marker under item 3 alone would not show that the slide reached its end.
    EXPECT_NEAR(ui::UINode(*arrow).GetPos().x, 0.f, 0.5f) << "over the piece's tick place";
    EXPECT_NEAR(ui::UINode(*arrow).GetPos().y, 75.f, 0.5f);
    EXPECT_EQ(TextAt("PrayPanel/safe/nodeCollect/btnPlay/txtPlay"), "KEEP GOING") << "piece 3 opens at level 12";
    Shot("pray_partly");
}

TEST_F(PrayTest, AFailedPieceChangesNothingAndLogsTheFailure) {
    BootAt(10, 2);
    OpenFromMain();
    // The heart is spent directly in the profile, which brings the gem offer on the first wrong
    // answer instead of the heart offer.
    Role::Instance().UseHeart();  // no free revive: the gem offer comes, and is declined
    const int gems = Bag::Instance().Get(kGems);
    PlayPiece(false);
    ASSERT_TRUE(WaitForPanel("RebirthDiamondPanel"));
    ASSERT_TRUE(InputLive());
    // Declining the offer is what ends the piece as failed; until then the quiz stays open and the
    // failure is not final.
    ASSERT_TRUE(Tap("RebirthDiamondPanel/nodeBg/btnClose"));
    ASSERT_TRUE(WaitForNoPanel("QuizPanel"));
    Frames(2);
    EXPECT_TRUE(Active("PrayPanel/safe"));
    EXPECT_EQ(Role::Instance().PrayId(), 2);
    EXPECT_EQ(Bag::Instance().Get(kGems), gems);
    EXPECT_EQ(Tracked("pray_fail").size(), 1u);
    EXPECT_TRUE(Tracked("pray_pass").empty());
    EXPECT_TRUE(Active(Item(2) + "/imgArrow"));
}

// Level 5 lies below the 8 that piece 2 needs. The button stays usable but changes its meaning: it
// leaves the prayer screen and is logged as "home" instead of "play".
TEST_F(PrayTest, ALockedPieceReadsKeepGoingAndPlaySendsThePlayerBack) {
    BootAt(5, 2);  // piece 2 opens at level 8
    OpenFromMain();
    EXPECT_EQ(TextAt("PrayPanel/safe/nodeCollect/btnPlay/txtPlay"), "KEEP GOING");
    EXPECT_EQ(TextAt("PrayPanel/safe/nodeCollect/txtTLv"), "Next piece unlocks at Level 8");
    ASSERT_TRUE(Tap("PrayPanel/safe/nodeCollect/btnPlay"));
    Frames(3);
    EXPECT_FALSE(PanelOpen("PrayPanel")) << "the screen closes";
    EXPECT_FALSE(PanelOpen("QuizPanel"));
    EXPECT_TRUE(TipShown("Unlocks at level 8"));
    EXPECT_TRUE(TrackedType("pop_click", "home"));
    EXPECT_TRUE(Active("MainPanel/safe")) << "back on the screen it was opened from";
    EXPECT_EQ(Role::Instance().PrayId(), 2);
}

// The unlock line names a level still ahead: the current piece's while it is shut, the next
// piece's once the current one can be played, and nothing when no piece is waiting for a level.
TEST_F(PrayTest, TheUnlockLineNamesOnlyALevelThePlayerHasNotReached) {
    struct Case {
        int lv, prayId;
        const char* play;
        const char* line;  // null: the line is hidden
    } cases[] = {
        {4, 1, "PLAY", "Next piece unlocks at Level 8"},         // piece 1 opens at 4, piece 2 at 8
        {7, 2, "KEEP GOING", "Next piece unlocks at Level 8"},
        {8, 2, "PLAY", "Next piece unlocks at Level 12"},
        {40, 2, "PLAY", nullptr},                                 // piece 3 is open too
        {500, 30, "PLAY", nullptr},                               // the last piece: none after it
    };
    // One boot serves all rows. The level and piece given here are placeholders that each row
    // replaces.
    BootAt(1, 1);
    for (const Case& c : cases) {
        // The panels must go before the level and piece change, since an open prayer screen would
        // still show the previous row's state.
        ui::UIMgr::ClearAll();
        Frames(2);
        Role::Instance().SetCurLv(c.lv);
        Role::Instance().SetPrayId(c.prayId);
        OpenFromMain();
        const std::string at = "level " + std::to_string(c.lv) + ", piece " + std::to_string(c.prayId);
        EXPECT_EQ(TextAt("PrayPanel/safe/nodeCollect/btnPlay/txtPlay"), c.play) << at;
        // Visibility is checked for all rows, the text only where a line is expected. At level 40
        // with piece 2, piece 3 needs just level 12, so there is no level left to name.
        EXPECT_EQ(Active("PrayPanel/safe/nodeCollect/txtTLv"), c.line != nullptr) << at;
        if (c.line) {
            EXPECT_EQ(TextAt("PrayPanel/safe/nodeCollect/txtTLv"), c.line) << at;
        }
        Shot("unlock-line-" + std::to_string(c.lv) + "-" + std::to_string(c.prayId));
    }
}

// The five progress tiles stand apart from one another, inside their bar.
TEST_F(PrayTest, TheProgressTilesStandApartInsideTheirBar) {
    BootAt(4, 1);
    OpenFromMain();
    // The bar and its tiles are measured in different local spaces, so the corners are brought
    // into world space first. A missing node is reported with EXPECT because ASSERT cannot be used
    // where a value is returned; the empty rectangle then lets the remaining checks run.
    auto worldRect = [&](const std::string& path) {
        auto* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        if (!go) return engine::Rect{};
        const engine::Rect r = go->Rect().LocalRect();
        const engine::Vec2 a = go->Rect().LocalToWorld(r.Min()), b = go->Rect().LocalToWorld(r.Max());
        return engine::Rect::FromMinMax(a, b);
    };
    const engine::Rect bar = worldRect("PrayPanel/safe/nodeCollect/nodePgs");
    for (int i = 1; i <= 5; ++i) {
        const engine::Rect tile = worldRect(Item(i));
        EXPECT_GT(tile.x, bar.x) << "tile " << i;
        EXPECT_LT(tile.x + tile.w, bar.x + bar.w) << "tile " << i;
        if (i > 1) {
            const engine::Rect left = worldRect(Item(i - 1));
            // The gap runs from the right edge of the left tile to the left edge of this one. A
            // tile from 10 to 30 followed by one starting at 30 gives 0 and fails, so touching is
            // not enough.
            EXPECT_GT(tile.x - (left.x + left.w), 0.f) << "tiles " << i - 1 << " and " << i << " touch or overlap";
        }
    }
}

// The prayer screen has to remember where it was opened from. It returns to the level screen on
// Back, and not when the quiz on top of it closes.
TEST_F(PrayTest, FromTheLevelScreenPrayerOpensAndGoesBackThere) {
    BootAt(10, 2);
    Store::SetInt("EnterPrayGuide", 1);
    common::AppUtil::EnterBattle();
    ASSERT_TRUE(WaitForPanel("BattlePanel"));
    ASSERT_TRUE(InputLive());
    EXPECT_TRUE(Active("BattlePanel/safe/nodeMain/btnPray/nodePrayRp")) << "piece 2 can be played at level 10";
    ASSERT_TRUE(Tap("BattlePanel/safe/nodeMain/btnPray"));
    ASSERT_TRUE(WaitForPanel("PrayPanel"));
    ASSERT_TRUE(InputLive());
    EXPECT_FALSE(Active("BattlePanel/safe")) << "the level screen hides";
    PlayPiece(true);
    ASSERT_TRUE(WaitForNoPanel("QuizPanel"));
    ASSERT_TRUE(InputLive());
    EXPECT_FALSE(Active("BattlePanel/safe")) << "a played piece comes back to prayer, not to the level";
    ASSERT_TRUE(Tap("PrayPanel/safe/btnBack"));
    ASSERT_TRUE(WaitForNoPanel("PrayPanel"));
    EXPECT_TRUE(Active("BattlePanel/safe"));
    // The mark is worked out again on the way back: at level 10, piece 2 could be played, but the
    // pass made piece 3 the current one.
    EXPECT_FALSE(Active("BattlePanel/safe/nodeMain/btnPray/nodePrayRp")) << "piece 3 waits for level 12";
}

TEST_F(PrayTest, TheFifthPiecePaysItsFaithOnceAndCompletesThePicture) {
    BootAt(20, 5);
    OpenFromMain();
    // Taken before the piece, as the reference for both reward checks: 1000 faith for completing
    // the picture and the usual 10 gems for the piece.
    const int faith = Bag::Instance().Get(kFaith), gems = Bag::Instance().Get(kGems);
    PlayPiece(true, "pray_quiz_fifth");
    ASSERT_TRUE(WaitForNoPanel("QuizPanel"));
    // Checked while the animation is still to come. The same value is checked again after it,
    // which would catch a second payment at its end.
    EXPECT_EQ(Bag::Instance().Get(kFaith), faith + 1000) << "paid when the pass is reported";
    Seconds(0.8);
    Shot("pray_fifth_flying");  // the picture on its way into its frame
    ASSERT_TRUE(InputLive());
    EXPECT_EQ(Bag::Instance().Get(kFaith), faith + 1000) << "and not again by the animation";
    EXPECT_EQ(Bag::Instance().Get(kGems), gems + 10);
    // With piece 6 a new group begins, so the marker returns to tile 1, and that tile shows 24,
    // the level at which piece 6 opens.
    EXPECT_EQ(Role::Instance().PrayId(), 6);
    EXPECT_TRUE(Active("PrayPanel/safe/nodeCollect/nodePicture/pic1/imgP1")) << "picture 1 is complete";
    EXPECT_TRUE(Active("PrayPanel/safe/nodeCollect/nodePicture/pic2/imgHL2")) << "picture 2 is next";
    EXPECT_TRUE(Active("PrayPanel/safe/nodeCollect/nodePicture/pic2/imgHL2/nodeReward"));
    EXPECT_TRUE(Active(Item(1) + "/imgArrow"));
    EXPECT_EQ(TextAt(Item(1) + "/txtLvNum"), "24");
    auto* pic = Find(Item(5) + "/imgPic");
    ASSERT_NE(pic, nullptr) << "the flown picture is back on the last piece";

    Restart();
    EXPECT_EQ(Bag::Instance().Get(kFaith), faith + 1000) << "a second start pays nothing more";
    EXPECT_EQ(Role::Instance().PrayId(), 6);
}

// The game killed right after each record write of a fifth piece's pass: the data folder is
// copied the moment the write is on disk, which is what a kill there leaves, and the game starts
// again on the copy. A piece not counted is played again; either way its ten gems and the
// picture's faith are paid exactly once.
TEST_F(PrayTest, AGameKilledAfterAnyWriteOfAPassPaysThePieceOnceAndKeepsIt) {
    namespace fs = std::filesystem;
    // Kept before UseDataDir changes DataDir, since the folder names of all rounds and the
    // clean-up at the end are built from it.
    const std::string base = DataDir().string();
    int writes = 0;  // record writes of the pass, counted in the first round
    // The number of rounds is not known beforehand: the first one always runs and counts the
    // writes, and the loop then goes on to that count. With 3 writes it runs for k = 1, 2 and 3,
    // each time on a new folder.
    for (int k = 1; k == 1 || k <= writes; ++k) {
        SCOPED_TRACE("killed after write " + std::to_string(k));
        const fs::path home = base + "-" + std::to_string(k), killed = home.string() + "-killed";
        UseDataDir(home);
        BootAt(20, 5);
        OpenFromMain();
        const int faith = Bag::Instance().Get(kFaith), gems = Bag::Instance().Get(kGems);
        int n = 0;
        // Called after a record write has reached the disk. Only the k-th write of the round makes
        // a copy, which therefore holds the writes 1 to k and none of those that follow. The hook
        // refers to locals of this round.
        engine::platform::SetAfterAtomicWriteForTests([&](const std::string&) {
            if (++n == k) fs::copy(DataDir(), killed, fs::copy_options::recursive);
        });
        PlayPiece(true);
        ASSERT_TRUE(WaitForNoPanel("QuizPanel"));
        ASSERT_TRUE(InputLive());
        // Taken off before the game starts on the copy. Otherwise the writes of that start would
        // be counted too, and the hook would outlive the variables it refers to.
        engine::platform::SetAfterAtomicWriteForTests(nullptr);
        ASSERT_EQ(Role::Instance().PrayId(), 6);
        if (k == 1) writes = n;
        // Shows that this round did reach its k-th write; without the copy there would be nothing
        // to start from.
        ASSERT_TRUE(fs::exists(killed)) << n << " writes";

        UseDataDir(killed);
        Restart();
        ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel"));
        ui::UIMgr::ClearAll();
        Frames(2);
        // The copy holds one of two states: still piece 5, which is then played again, or already
        // piece 6. Both must arrive at the same totals, so the checks below do not tell them
        // apart.
        if (Role::Instance().PrayId() == 5) {  // the pass never reached the disk: played again
            OpenFromMain();
            PlayPiece(true);
            ASSERT_TRUE(WaitForNoPanel("QuizPanel"));
            ASSERT_TRUE(InputLive());
        }
        EXPECT_EQ(Role::Instance().PrayId(), 6);
        // Compared with the count before the pass. Ten means one reward; 20 would mean that the
        // gems were on disk before the piece was counted and were paid again by the replay.
        EXPECT_EQ(Bag::Instance().Get(kGems), gems + 10);
        EXPECT_EQ(Bag::Instance().Get(kFaith), faith + 1000);
        Restart();
        EXPECT_EQ(Role::Instance().PrayId(), 6);
        EXPECT_EQ(Bag::Instance().Get(kGems), gems + 10) << "a second start pays nothing more";
        EXPECT_EQ(Bag::Instance().Get(kFaith), faith + 1000);
    }
    // With a single write there would be no moment between two records at which a kill could
    // separate them, and the test would show nothing.
    EXPECT_GE(writes, 2) << "the pass writes the bag and the profile";
    Boot(Small("2026-03-10 10:00:00"));  // off the copies before they go
    // The first round makes its folders even if no write was counted, hence at least one pass of
    // the clean-up.
    for (int k = 1; k <= std::max(writes, 1); ++k) {
        fs::remove_all(base + "-" + std::to_string(k));
        fs::remove_all(base + "-" + std::to_string(k) + "-killed");
    }
}

TEST_F(PrayTest, TheLastPieceEndsOnTheFinishedCollectionWithNothingLeftToPlay) {
    BootAt(200, 30);
    OpenFromMain();
    const int faith = Bag::Instance().Get(kFaith);
    PlayPiece(true);
    ASSERT_TRUE(WaitForNoPanel("QuizPanel"));
    ASSERT_TRUE(InputLive());
    // One past the last piece is how the profile records a finished collection. Piece 30 is also
    // the fifth of its group, so its pass pays the 1000 faith.
    EXPECT_EQ(Role::Instance().PrayId(), 31);
    EXPECT_EQ(Bag::Instance().Get(kFaith), faith + 1000);
    EXPECT_TRUE(Active("PrayPanel/safe/imgFull"));
    auto* title = Find("PrayPanel/safe/imgTitle");
    ASSERT_NE(title, nullptr);
    // The animation has to end with the title at 623, the same height that is checked below for a
    // screen built in the finished state, so reopening does not make the title jump.
    EXPECT_NEAR(ui::UINode(*title).GetPos().y, 623.f, 0.5f);
    Shot("pray_finished_anim");

    // Built again: only the finished view, and Play (hidden) does nothing.
    ui::UIMgr::ClearAll();
    Frames(2);
    OpenFromMain();
    EXPECT_FALSE(Active("PrayPanel/safe/nodeCollect"));
    EXPECT_TRUE(Active("PrayPanel/safe/imgFull"));
    EXPECT_NEAR(ui::UINode(*Find("PrayPanel/safe/imgTitle")).GetPos().y, 623.f, 0.5f);
    Shot("pray_finished");
    EXPECT_EQ(Role::Instance().PrayId(), 31);
}

// The content ends at piece 3 while the collection has 30.
class ShortPrayTableTest : public PrayTest {
protected:
    BootOptions Short() {
        BootOptions o;
        o.editor = true;  // the table folder is read in the editor's play mode
        o.tablesDir = tables_.Path();
        return o;
    }
    // Swaps in a prayer table of three rows, with level limits 4, 8 and 12 and the answers of a
    // pool separated by a bar. As a member it exists before the test body boots the game and until
    // after the body has ended.
    meta_tests::TableFolder tables_{BuiltTablesDir(), "pray-tables", "tbprayquestion",
                                    "Id,Question,Pool,Right,UnlockLv\n"
                                    "1,Who prayed in the garden?,Jesus|Herod,Jesus,4\n"
                                    "2,Who prayed in the belly of the fish?,Jonah|Noah,Jonah,8\n"
                                    "3,Who prayed for rain on Carmel?,Elijah|Ahab,Elijah,12\n"};
};

TEST_F(ShortPrayTableTest, PiecesBeyondTheTableShowLockedAndPlayOnlyLogs) {
    // Level 50 is beyond the three limits in the table, so a piece that still shows as locked is
    // locked for want of a row and not because of the level.
    BootAt(50, 3, Short());
    OpenFromMain();
    EXPECT_EQ(TextAt(Item(3) + "/txtLvNum"), "12");
    EXPECT_EQ(TextAt(Item(4) + "/txtLvNum"), "-") << "a missing row shows as a locked piece";
    EXPECT_EQ(TextAt(Item(5) + "/txtLvNum"), "-");
    // Piece 3 is the last row. Passing it moves the profile on to piece 4, which the table does
    // not have, just as with a full table.
    PlayPiece(true);
    ASSERT_TRUE(WaitForNoPanel("QuizPanel"));
    ASSERT_TRUE(InputLive());
    EXPECT_EQ(Role::Instance().PrayId(), 4);
    EXPECT_EQ(TextAt("PrayPanel/safe/nodeCollect/btnPlay/txtPlay"), "KEEP GOING");
    EXPECT_TRUE(Active(Item(4) + "/imgArrow"));

    // Unlike a piece whose level is not reached, where this button closes the screen, a piece
    // without a row leaves the screen open and writes an error with its id.
    ASSERT_TRUE(Tap("PrayPanel/safe/nodeCollect/btnPlay"));
    Frames(3);
    EXPECT_TRUE(PanelOpen("PrayPanel")) << "nothing to play: the screen stays";
    EXPECT_FALSE(PanelOpen("QuizPanel"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "祈祷题目不存在 id=4"));
    EXPECT_EQ(Role::Instance().PrayId(), 4);
}

}  // namespace
