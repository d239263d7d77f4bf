// The debug panel on the real game, driven by taps and typed text: which builds open it, the
// switch that shows the level and quiz screens' debug aids, and every cheat with its checks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "GameHarness.h"
#include "analytics/TDAMgr.h"
#include "common/AppUtil.h"
#include "common/CommonTipPanel.h"
#include "content/CfgMgr.h"
#include "debug/GMPanel.h"
#include "engine/Context.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"
#include "player/Bag.h"
#include "player/Role.h"
#include "quiz/QuizDebug.h"
#include "ui/UIMgr.h"

namespace {

namespace fs = std::filesystem;
using Env = frame::BaseUtil::Environment;
// Ends in a slash so a field's or button's name can be appended directly; checks of the area
// itself spell the node's path without it.
constexpr const char* kMain = "GMPanel/nodeMain/";

// Each test boots the game with BootIn and then acts on the panel as a player would. Submit chains
// the other helpers: OpenCheats shows the area, Type fills a field, and TipAfter wraps the
// button's tap to return the words of the tip it raised. That text tells an accepted value from a
// refused one, and the tests then read the game's own state to confirm it.
class GMPanelTest : public harness::GameTest {
protected:
    // With no folder given the game boots outside editor mode on its usual tables; a folder turns
    // editor mode on so that its tables are read.
    void BootIn(Env env, std::string tablesDir = {}) {
        BootOptions o = Small();
        // Has to come before the move below, which may leave tablesDir empty.
        o.editor = !tablesDir.empty();  // the table folder is what the editor reads
        o.env = env;
        o.tablesDir = std::move(tablesDir);
        BootPastLoading(o);
    }
    // Opens the cheat area with its switch.
    void OpenCheats() {
        // The switch is tapped only while the area is hidden. A refused value leaves the area open
        // and an accepted level closes it, so a caller may arrive in either state and an
        // unconditional tap could shut it.
        if (!Active("GMPanel/nodeMain")) {
            ASSERT_TRUE(Tap("GMPanel/tglGM"));
        }
        Frames(1);
        ASSERT_TRUE(Active("GMPanel/nodeMain"));
    }
    // Focuses the field by a tap, clears it and types the text as key presses would.
    void Type(const std::string& field, const std::string& text) {
        // Key and text events go to whichever field has focus, so the tap and one frame come
        // before anything is queued.
        ASSERT_TRUE(Tap(std::string(kMain) + field));
        Frames(1);
        auto& es = engine::EventSystem::Current();
        // Twelve backspaces empty a field of up to twelve characters; the longest text typed in
        // these tests, "99999999999", has eleven.
        for (int i = 0; i < 12; ++i) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_BACKSPACE;
            es.QueueSdlEvent(e);
        }
        for (char c : text) {
            // The event starts zeroed, so setting the first byte leaves a terminated one-character
            // string. Each char becomes its own event, which suits plain ASCII text only.
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            e.text.text[0] = c;
            es.QueueSdlEvent(e);
        }
        Frames(2);
    }
    // The text of the tip the tap showed: the newest tip on screen, when it is a new one.
    std::string TipAfter(const std::function<void()>& tap) const {
        auto* tips = ui::UIMgr::GetPanel<common::CommonTipPanel>();
        if (!tips) return {};
        const std::vector<engine::GameObject*> before = tips->Tips();
        tap();
        const std::vector<engine::GameObject*> after = tips->Tips();
        if (after.empty()) return {};
        // A longer list proves a new tip by itself. When the list did not grow, an old tip may
        // have expired as the new one arrived, so the newest entry counts as new only if it was
        // not there before. For example, [A] turning into [B] is a new tip, while [A] staying [A]
        // is none.
        if (after.size() <= before.size() && std::find(before.begin(), before.end(), after.back()) != before.end()) return {};
        std::vector<engine::Text*> labels;
        after.back()->GetComponentsInChildren(labels, true);
        return labels.empty() ? std::string() : labels.front()->GetText();
    }
    // Types into the field, taps the button, and answers the tip it showed.
    std::string Submit(const std::string& field, const std::string& text, const std::string& button) {
        OpenCheats();
        Type(field, text);
        return TipAfter([&] {
            EXPECT_TRUE(Tap(std::string(kMain) + button));
            Frames(2);
        });
    }
    // Taps an entry of an open drop-down list (the list hangs below the screen's root).
    bool TapListItem(int index) {
        engine::GameObject* o = Find("GMPanel");
        while (o && o->Parent()) o = o->Parent();
        engine::GameObject* item = o ? o->Find("Dropdown List/Item " + std::to_string(index)) : nullptr;
        if (!item) return false;
        engine::EventSystem::Current().Tap(item->Rect().LocalToWorld(item->Rect().LocalRect().Center()));
        return true;
    }
};

TEST_F(GMPanelTest, OnlyDevelopAndBetaBuildsOpenThePanelAndShowTheDebugAids) {
    struct Case {
        Env env;
        bool open;
    };
    // Each case boots the game afresh, so the switch state left by one environment is not what the
    // next one is judged on.
    for (const Case& c : {Case{Env::Develop, true}, Case{Env::Beta, true}, Case{Env::PreRelease, false}, Case{Env::Release, false}}) {
        SCOPED_TRACE(static_cast<int>(c.env));
        BootIn(c.env);
        EXPECT_EQ(PanelOpen("GMPanel"), c.open);
        EXPECT_EQ(quiz::QuizDebug::ShowAnswer(), c.open) << "the show-answer switch is off outside debug builds";
        // A level: the win button on the level screen, the marker beside the right answer.
        ui::UIMgr::ClearAll();
        engine::SettingsStore::SetInt("EnterPrayGuide", 1);
        Frames(2);
        common::AppUtil::EnterBattle();
        ASSERT_TRUE(WaitForPanel("BattlePanel"));
        ASSERT_TRUE(InputLive());
        EXPECT_EQ(Active("BattlePanel/safe/btnDebugSuccess"), c.open);
        ASSERT_TRUE(Tap("BattlePanel/btnPlay"));
        ASSERT_TRUE(WaitForPanel("QuizPanel"));
        Frames(2);
        EXPECT_EQ(Active("QuizPanel/nodeDebugRT"), c.open);
        if (c.open) {
            // It survives the scene's clean-up and sits above every screen.
            ui::UIMgr::ClearAll();
            Frames(2);
            EXPECT_TRUE(PanelOpen("GMPanel"));
        }
    }
}

// The debug mark shows which option is right; once the player has answered right, the option's
// own picture carries its tick at the right end (Battle/option2, 370 right of the middle, 30 wide
// either side), so the mark stands apart from it.
TEST_F(GMPanelTest, TheAnswerMarkStaysClearOfTheRightAnswersOwnTick) {
    BootIn(Env::Develop);
    ui::UIMgr::ClearAll();
    engine::SettingsStore::SetInt("EnterPrayGuide", 1);
    Frames(2);
    common::AppUtil::EnterBattle();
    ASSERT_TRUE(WaitForPanel("BattlePanel"));
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap("BattlePanel/btnPlay"));
    ASSERT_TRUE(WaitForPanel("QuizPanel"));
    ASSERT_TRUE(InputLive());
    // The mark and its parent are taken before the answer is given, so the later parent check can
    // show that the mark stayed on the option that was answered.
    engine::GameObject* mark = Find("QuizPanel/nodeDebugRT");
    ASSERT_NE(mark, nullptr);
    engine::GameObject* option = mark->Parent();
    ASSERT_NE(option, nullptr);
    // rfind with position 0 matches only at the start, which makes this a prefix test.
    ASSERT_EQ(option->Name().rfind("btnOption", 0), 0u) << "the mark sits on an option";
    Answer(true);
    Frames(3);
    ASSERT_TRUE(mark->ActiveInHierarchy());
    ASSERT_EQ(mark->Parent(), option) << "on the option answered right";
    // Both in the option's own units: its middle is 0, its half width 450.
    const engine::Vec2 at = mark->Rect().AnchoredPosition();
    const engine::Vec2 size = mark->Rect().Size();
    const float ownTickLeft = 370 - 30, ownTickRight = 370 + 30;
    // With the tick spanning 340 to 400 and a gap of 24, the mark must end left of 316 or begin
    // right of 424. A mark 60 wide would need its middle below 286 or above 454; the second is
    // past the 450 limit checked below, so only the left side would do.
    const bool apart = at.x + size.x / 2 < ownTickLeft - 24 || at.x - size.x / 2 > ownTickRight + 24;
    EXPECT_TRUE(apart) << "mark at x " << at.x << ", the answer's tick spans " << ownTickLeft << " to " << ownTickRight;
    EXPECT_LE(std::abs(at.x), 450.f) << "and still on the option";
}

TEST_F(GMPanelTest, TheShowSwitchHidesTheCheatSwitchAndTheLevelScreensWinButton) {
    BootIn(Env::Develop);
    ASSERT_TRUE(Active("GMPanel/tglShowGM"));
    ASSERT_TRUE(Active("GMPanel/tglGM"));
    EXPECT_FALSE(Active("GMPanel/nodeMain")) << "the cheat area starts hidden";

    ui::UIMgr::ClearAll();
    Frames(2);
    common::AppUtil::EnterBattle();
    ASSERT_TRUE(WaitForPanel("BattlePanel"));
    // Shows the button is there with the switch on, so its absence after the tap can be put down
    // to the switch.
    EXPECT_TRUE(Active("BattlePanel/safe/btnDebugSuccess"));

    ASSERT_TRUE(Tap("GMPanel/tglShowGM"));
    Frames(1);
    EXPECT_FALSE(Active("GMPanel/tglGM"));
    // The answer flag follows the tap within a frame, unlike the win button, which needs the level
    // screen opened again.
    EXPECT_FALSE(quiz::QuizDebug::ShowAnswer());
    // The screens read the switch when they open.
    ui::UIMgr::ClearAll();
    Frames(2);
    common::AppUtil::EnterBattle();
    ASSERT_TRUE(WaitForPanel("BattlePanel"));
    EXPECT_FALSE(Active("BattlePanel/safe/btnDebugSuccess"));

    // A second tap brings both back, so the switch works in both directions and not just as an off
    // button.
    ASSERT_TRUE(Tap("GMPanel/tglShowGM"));
    Frames(1);
    EXPECT_TRUE(Active("GMPanel/tglGM"));
    EXPECT_TRUE(quiz::QuizDebug::ShowAnswer());
}

TEST_F(GMPanelTest, TheLevelAndPrayerInputsTakeOnlyARowOfTheirTable) {
    BootIn(Env::Develop);
    const int levels = static_cast<int>(content::CfgMgr::Tables().TbLevelConfig().DataList().size());
    const int pieces = static_cast<int>(content::CfgMgr::Tables().TbPrayQuestion().DataList().size());
    // The accepted case "2" needs at least two rows in each table.
    ASSERT_GT(levels, 1);
    ASSERT_GT(pieces, 1);
    struct Case {
        std::string text;
        bool accepted;
    };
    struct Input {
        const char* field;
        const char* button;
        int rows;
        // Reads the role afresh on each call, so the same function gives the value before and
        // after a submit.
        std::function<int()> read;
    };
    const Input inputs[] = {{"iptLv", "btnSetLv", levels, [] { return Role::Instance().CurLv(); }},
                            {"iptPrayId", "btnSetPrayId", pieces, [] { return Role::Instance().PrayId(); }}};
    for (const Input& in : inputs) {
        // The refused texts cover no number, nothing typed, digits with a trailing letter, both
        // sides of the valid range and a number too large for a 32-bit int. The last row and row 2
        // are accepted, so the range runs from 1 up to and including the row count.
        const std::vector<Case> cases = {{"abc", false}, {"", false}, {"3x", false}, {"0", false}, {"-2", false},
                                         {std::to_string(in.rows + 1), false}, {"99999999999", false},
                                         {std::to_string(in.rows), true}, {"2", true}};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(in.field) + " \"" + c.text + "\"");
            const int before = in.read();
            EXPECT_EQ(Submit(in.field, c.text, in.button), c.accepted ? "success" : "error number");
            // Only the chosen branch is evaluated, so std::stoi does not see the refused texts,
            // some of which would make it throw.
            EXPECT_EQ(in.read(), c.accepted ? std::stoi(c.text) : before);
            EXPECT_EQ(Active("GMPanel/nodeMain"), !c.accepted) << "a change closes the cheat area";
        }
    }
}

TEST_F(GMPanelTest, TheABValueTakesZeroToAHundredAndSetsTheUserProperty) {
    BootIn(Env::Develop);
    struct Case {
        const char* text;
        const char* tip;
        int stored;  // -1: unchanged
    };
    // A number outside the range gets the tip that names the range, while "1O", a one followed by
    // the letter O, is no number and gets the plain one. Both ends, 100 and 0, are accepted, and
    // ending on 0 shows that zero is stored as a value and not taken for a missing one.
    for (const Case& c : {Case{"101", "error number, range 0-100", -1}, Case{"-1", "error number, range 0-100", -1},
                          Case{"1O", "error number", -1}, Case{"100", "success", 100}, Case{"0", "success", 0}}) {
        SCOPED_TRACE(c.text);
        // The default of -1 stands for a key not stored yet. It lies outside 0-100, so a refused
        // value that got written would show up.
        const int before = engine::SettingsStore::GetInt(debug::GMPanel::kABTestKey, -1);
        EXPECT_EQ(Submit("iptABTestValue", c.text, "btnSetABTestValue"), c.tip);
        EXPECT_EQ(engine::SettingsStore::GetInt(debug::GMPanel::kABTestKey, -1), c.stored < 0 ? before : c.stored);
        if (c.stored >= 0) {
            EXPECT_EQ(TDAMgr::UserProperties()["ABtest"], c.stored);
        }
    }
}

TEST_F(GMPanelTest, TheItemCheatAddsOrTakesTheChosenItemAndKeepsTheCheatsOpen) {
    BootIn(Env::Develop);
    const int coins = Bag::Instance().Get(1);
    const int gems = Bag::Instance().Get(2);
    // Nothing has been picked in the drop-down yet, so its starting choice, item 1, is the one
    // that changes. A negative count takes away: -50 leaves coins - 50.
    EXPECT_EQ(Submit("iptItemNum", "-50", "btnAddItem"), "success");
    EXPECT_EQ(Bag::Instance().Get(1), coins - 50);
    EXPECT_TRUE(Active("GMPanel/nodeMain"));
    EXPECT_EQ(Submit("iptItemNum", "ten", "btnAddItem"), "error number");
    EXPECT_EQ(Bag::Instance().Get(1), coins - 50);

    // Diamond, picked from the drop-down's list.
    ASSERT_TRUE(Tap(std::string(kMain) + "dpItem"));
    Frames(2);
    // Entry 1 of the list is item 2 in the bag, since entries count from 0 and these items from 1.
    ASSERT_TRUE(TapListItem(1));
    Frames(2);
    EXPECT_EQ(Submit("iptItemNum", "25", "btnAddItem"), "success");
    EXPECT_EQ(Bag::Instance().Get(2), gems + 25);
    // Coins still stand where the first submit left them, so the 25 went to the picked item alone.
    EXPECT_EQ(Bag::Instance().Get(1), coins - 50);
}

TEST_F(GMPanelTest, RestoreHeartGivesTheHeartBackAndTheMemoryReadOutShowsThreeFigures) {
    BootIn(Env::Develop);
    // The heart is used up first; otherwise the check at the end would hold even if the button did
    // nothing.
    Role::Instance().UseHeart();
    ASSERT_FALSE(Role::Instance().HaveHeart());
    // The read-out counts the textures of what was drawn, and a headless run draws only the
    // frames somebody looks at: this one looks at every frame.
    engine::Context::Current().Frame().SetDrawPolicy(engine::FrameDriver::DrawPolicy::EveryFrame);
    OpenCheats();
    Frames(2);
    const std::string memory = TextAt(std::string(kMain) + "txtMemory");
    std::istringstream lines(memory);
    // Each figure starts at -1, so a line that fails to parse leaves a total or texture value that
    // also fails the lower bounds below.
    double total = -1, texture = -1, heap = -1;
    std::string l1, l2, l3;
    std::getline(lines, l1), std::getline(lines, l2), std::getline(lines, l3);
    EXPECT_EQ(std::sscanf(l1.c_str(), "Total: %lf MB", &total), 1) << memory;
    EXPECT_EQ(std::sscanf(l2.c_str(), "Texture: %lf MB", &texture), 1) << memory;
    EXPECT_EQ(std::sscanf(l3.c_str(), "GC: %lf MB", &heap), 1) << memory;
    EXPECT_GT(total, 1.0);
    EXPECT_GT(texture, 0.0) << "the screen's pictures are textures";

    EXPECT_EQ(TipAfter([&] {
                  ASSERT_TRUE(Tap(std::string(kMain) + "btnRestoreHeart"));
                  Frames(2);
              }),
              "success");
    EXPECT_TRUE(Role::Instance().HaveHeart());
    // A remaining time of 0 shows that the refill countdown ended together with the heart's
    // return.
    EXPECT_EQ(Role::Instance().GetHeartRestoreRemainTime(), 0);
    EXPECT_FALSE(Active("GMPanel/nodeMain"));
}

TEST_F(GMPanelTest, TheDailyGiftButtonOpensTheGiftAndClosesTheCheats) {
    BootIn(Env::Develop);
    OpenCheats();
    ASSERT_TRUE(Tap(std::string(kMain) + "btnDailyReward"));
    EXPECT_TRUE(WaitForPanel("DailyRewardPanel"));
    EXPECT_FALSE(Active("GMPanel/nodeMain"));
}

// The question check over a copy of the real tables with faults put in.
TEST_F(GMPanelTest, TheQuestionCheckNamesTheFirstFaultyQuestionOfEachTable) {
    // The random suffix keeps runs from sharing a folder, and working on a copy leaves the source
    // tables untouched.
    const fs::path work = fs::temp_directory_path() / ("lamplight-gm-tables-" + std::to_string(std::random_device{}()));
    fs::create_directories(work / "csv");
    for (const auto& e : fs::directory_iterator(LAMPLIGHT_TABLES_SOURCE)) fs::copy(e.path(), work / "csv" / e.path().filename());
    // The right answer of quiz questions 5 and 9 and of prayer piece 3 is no option of theirs.
    auto breakRows = [&](const char* file, std::vector<int> ids) {
        std::ifstream in(work / "csv" / file);
        std::stringstream out;
        std::string line;
        std::getline(in, line);
        out << line << "\n";
        while (std::getline(in, line)) {
            for (int id : ids) {
                // The comma is part of the match, so id 5 does not also hit row 50.
                const std::string head = std::to_string(id) + ",";
                if (line.rfind(head, 0) != 0) continue;
                // Id,Question,Pool,Right,... : the 4th field is quoted or plain; replace the
                // whole row's Right by rebuilding the CSV row from its fields.
                std::vector<std::string> fields;
                std::string field;
                bool quoted = false;
                // Splits the row by CSV quoting: a comma inside quotes belongs to the field, and a
                // doubled quote inside quotes stands for one quote character. So 5,"a,b",x gives
                // the three fields 5, then a,b, then x.
                for (size_t i = 0; i < line.size(); ++i) {
                    char ch = line[i];
                    if (ch == '"') {
                        if (quoted && i + 1 < line.size() && line[i + 1] == '"') field += '"', ++i;
                        else quoted = !quoted;
                    } else if (ch == ',' && !quoted) {
                        fields.push_back(field), field.clear();
                    } else {
                        field += ch;
                    }
                }
                // No comma follows the last field, so it is added after the loop.
                fields.push_back(field);
                fields[3] = "Nobody at all";
                line.clear();
                // Every field is written back in quotes with inner quotes doubled, so commas and
                // quotes in the question text survive. The row now begins with a quote character,
                // so no later id in the list can match it again.
                for (size_t f = 0; f < fields.size(); ++f) {
                    std::string v = fields[f];
                    std::string q;
                    for (char ch : v) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                    line += (f ? "," : "") + ("\"" + q + "\"");
                }
            }
            out << line << "\n";
        }
        // The whole table is held in memory by now, and the reader is closed before the same path
        // is opened for writing, which empties the file. The temporary writer closes at the end of
        // its statement, so the data is on file before the generator starts.
        in.close();
        std::ofstream(work / "csv" / file) << out.str();
    };
    // The two tables get different ids, so a logged id shows which table its fault came from.
    breakRows("tbquestionconfig.csv", {5, 9});
    breakRows("tbprayquestion.csv", {3});
    engine::platform::ChildProcess gen;
    std::string error;
    // The argument list begins with the program's own path, followed by the CSV folder to read and
    // the folder to write the tables into.
    ASSERT_TRUE(gen.Start(LAMPLIGHT_TABLEGEN, {LAMPLIGHT_TABLEGEN, (work / "csv").string(), (work / "tables").string()}, error)) << error;
    ASSERT_EQ(gen.Wait(), 0) << gen.ReadRest();

    BootIn(Env::Develop, (work / "tables").string());
    // Drops what the boot logged, so the messages found below come from the check itself.
    log.Clear();
    OpenCheats();
    EXPECT_EQ(TipAfter([&] {
                  ASSERT_TRUE(Tap(std::string(kMain) + "btnCheckQuestion"));
                  Frames(2);
              }),
              "have error");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "question 5 have error"));
    EXPECT_FALSE(log.Contains("question 9 have error")) << "the walk ends at the first fault";
    // The fault in the quiz table does not keep the prayer table from being checked.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "pray question 3 have error"));
    fs::remove_all(work);
}

// The counterpart of the faulty copy: with the tables as they are, the same button must report
// success and log no fault, so the check does not simply complain about everything.
TEST_F(GMPanelTest, TheRealQuestionTablesPassTheCheck) {
    BootIn(Env::Develop);
    log.Clear();
    OpenCheats();
    EXPECT_EQ(TipAfter([&] {
                  ASSERT_TRUE(Tap(std::string(kMain) + "btnCheckQuestion"));
                  Frames(2);
              }),
              "no problem");
    EXPECT_FALSE(log.Contains("have error"));
}

}  // namespace
