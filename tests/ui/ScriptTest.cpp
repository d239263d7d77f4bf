// Input scripts: parsing, and running them against real panels frame by frame.
#include <gmock/gmock.h>

#include "TestPanels.h"
#include "engine/ui/Controls.h"
#include "ui/UIScript.h"

namespace uitest {
namespace {

// Twelve lines give ten commands: the comment and the blank line produce none.
TEST(ScriptParse, CommandsAndTheirArguments) {
    std::string error;
    auto s = ui::Script::Parse(
        "# a comment\n"
        "wait 0.5\n"
        "\n"
        "wait-panel MainPanel\n"
        "wait-panel PopupA 2\n"
        "tap MainPanel/btnPlay\n"
        "expect-text MainPanel/txtTitle \"Lamplight Quiz\"\n"
        "expect-text MainPanel/txtTitle plain words\n"
        "expect-bag 1 250\n"
        "expect-no-panel PopupA\n"
        "screenshot out.png\n"
        "quit\n",
        error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->commands.size(), 10u);
    using K = ui::ScriptCommand::Kind;
    EXPECT_EQ(s->commands[0].kind, K::Wait);
    EXPECT_DOUBLE_EQ(s->commands[0].seconds, 0.5);
    EXPECT_EQ(s->commands[0].line, 2);
    // No time was given, so wait-panel falls back to 10 seconds; the next one names its own 2.
    EXPECT_DOUBLE_EQ(s->commands[1].seconds, 10);
    EXPECT_DOUBLE_EQ(s->commands[2].seconds, 2);
    EXPECT_EQ(s->commands[3].a, "MainPanel/btnPlay");
    // The quotes are taken off. Without them, as in the next command, the rest of the line is the
    // text, spaces included.
    EXPECT_EQ(s->commands[4].b, "Lamplight Quiz");
    EXPECT_EQ(s->commands[5].b, "plain words");
    EXPECT_EQ(s->commands[6].id, 1);
    EXPECT_EQ(s->commands[6].count, 250);
    EXPECT_EQ(s->commands[9].kind, K::Quit);

    // The longest wait allowed is an hour, and no wait at all is fine.
    auto edges = ui::Script::Parse("wait 3600\nwait 0\nwait-panel PopupA 3600\n", error);
    // Both ends are included: 3600 passes here, while 3600.5 is refused in the table below.
    ASSERT_TRUE(edges) << error;
    EXPECT_DOUBLE_EQ(edges->commands[0].seconds, 3600);
    EXPECT_DOUBLE_EQ(edges->commands[2].seconds, 3600);
}

TEST(ScriptParse, BadLinesNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    std::vector<Case> cases = {
        {"wait\n", "line 1: wait S"},
        {"wait -1\n", "line 1: wait S"},
        {"wait soon\n", "line 1: wait S"},
        {"wait nan\n", "line 1: wait S"},
        {"wait inf\n", "line 1: wait S"},
        {"wait 3600.5\n", "line 1: wait S"},
        {"wait 1e300\n", "line 1: wait S"},
        {"wait-panel A -2\n", "line 1: wait-panel: seconds"},
        {"wait-panel A 7200\n", "line 1: wait-panel: seconds"},
        {"\n\njump MainPanel\n", "line 3: unknown command \"jump\""},
        {"tap\n", "line 1: tap: one argument"},
        {"expect-bag 1 lots\n", "line 1: expect-bag ID N"},
        {"quit now\n", "line 1: quit takes no argument"},
        {"wait-panel A 1 2\n", "line 1: wait-panel NAME [S]"},
        {"type\n", "line 1: type PATH TEXT"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ui::Script::Parse(c.text, error)) << c.text;
        EXPECT_THAT(error, ::testing::HasSubstr(c.error)) << c.text;
    }
}

// Runs scripts against real panels. The hooks read and write the members below, so a test fills
// bag beforehand and reads shots, exitCode and runner->Failure() afterwards. A second Run replaces
// the runner, and the failure text with it.
class ScriptRun : public UiTest {
protected:
    // Runs the script a frame at a time until it ends (at most `frames`).
    ui::ScriptRunner::State Run(const std::string& text, int frames = 600) {
        std::string error;
        auto script = ui::Script::Parse(text, error);
        // The text has to parse, because the script is moved out of the result below. Parse errors
        // are tested separately above.
        EXPECT_TRUE(script) << error;
        ui::ScriptRunner::Hooks hooks;
        // An id that is not in the map counts as 0, not as unknown, so "expect-bag 2 5" fails with
        // "the bag holds 0".
        hooks.bagCount = [this](int id) -> std::optional<int> {
            auto it = bag.find(id);
            return it == bag.end() ? std::optional<int>(0) : it->second;
        };
        hooks.screenshot = [this](const std::string& file, std::string&) {
            shots.push_back(file);
            return true;
        };
        hooks.finished = [this](int code) { exitCode = code; };
        runner = std::make_unique<ui::ScriptRunner>(std::move(*script), hooks);
        // From here the frame loop steps the runner, so Frames(1) below is enough to move the
        // script on.
        runner->Attach();
        // The limit keeps a script that does not end from hanging the test; Run then returns
        // Running, which fails the caller's check.
        for (int i = 0; i < frames && runner->GetState() == ui::ScriptRunner::State::Running; ++i) Frames(1);
        return runner->GetState();
    }
    std::map<int, int> bag;
    std::vector<std::string> shots;
    // -1 means the finished hook has not been called. A pass gives 0 and a failure 1.
    int exitCode = -1;
    std::unique_ptr<ui::ScriptRunner> runner;
};

TEST_F(ScriptRun, TapsOpenPanelsAndExpectationsHold) {
    auto* main = ui::UIMgr::CreatePanel<MainPanel>();
    // Set after the panel is open, so the script's tap on btnPlay opens the popup that its next
    // line waits for.
    main->btnPlay->SetOnClick([] { ui::UIMgr::CreatePanel<PopupA>(); });
    bag[1] = 250;
    auto state = Run(
        "expect-panel MainPanel\n"
        "expect-no-panel PopupA\n"
        "expect-text MainPanel/txtTitle Lamplight\n"
        "tap MainPanel/btnPlay\n"
        "wait-panel PopupA 1\n"
        "wait 0.25\n"
        "tap PopupA/btnClose\n"
        "expect-no-panel PopupA\n"
        "expect-bag 1 250\n"
        "screenshot shot.png\n");
    // The failure text is printed with a wrong state, so a broken run names the script line that
    // stopped it.
    EXPECT_EQ(state, ui::ScriptRunner::State::Passed) << runner->Failure();
    EXPECT_EQ(exitCode, 0);
    EXPECT_THAT(shots, ::testing::ElementsAre("shot.png"));
    EXPECT_EQ(ui::UIMgr::GetPanel<PopupA>(), nullptr);
}

TEST_F(ScriptRun, WaitCountsGameTime) {
    std::string error;
    auto script = ui::Script::Parse("wait 1\nexpect-panel MainPanel\n", error);
    // This runner is not attached and has no hooks, so the time it counts is just what Step is
    // given.
    ui::ScriptRunner r(std::move(*script), {});
    EXPECT_EQ(r.Step(0.5), ui::ScriptRunner::State::Running);
    // 0.5 + 0.4 = 0.9, still short of the one second asked for.
    EXPECT_EQ(r.Step(0.4), ui::ScriptRunner::State::Running);
    ui::UIMgr::CreatePanel<MainPanel>();
    // The last 0.1 completes the second, and the line after the wait runs in the same step. That
    // is why MainPanel is opened just before it.
    EXPECT_EQ(r.Step(0.1), ui::ScriptRunner::State::Passed);
}

TEST_F(ScriptRun, FailuresNameTheLineAndStopTheScript) {
    ui::UIMgr::CreatePanel<MainPanel>();
    struct Case {
        const char* script;
        const char* failure;
    };
    // MainPanel stays open through the whole table while PopupA is not opened at all. The
    // wait-panel case fails by running out its half second, the others by a check or a path that
    // does not hold.
    std::vector<Case> cases = {
        {"expect-panel PopupA\n", "line 1: expect-panel PopupA: the panel is not open"},
        {"wait 0\nexpect-no-panel MainPanel\n", "line 2: expect-no-panel MainPanel: the panel is open"},
        {"expect-text MainPanel/txtTitle Darkness\n", "the label reads \"Lamplight\""},
        {"tap MainPanel/btnNone\n", "line 1: tap MainPanel/btnNone: not found"},
        {"wait-panel PopupA 0.5\n", "no panel PopupA"},
        {"expect-bag 2 5\n", "the bag holds 0"},
    };
    for (auto& c : cases) {
        // Reset so that a code left by the previous case cannot pass for this one's.
        exitCode = -1;
        EXPECT_EQ(Run(c.script), ui::ScriptRunner::State::Failed) << c.script;
        EXPECT_THAT(runner->Failure(), ::testing::HasSubstr(c.failure)) << c.script;
        EXPECT_EQ(exitCode, 1) << c.script;
    }
}

// `type` focuses the field by a tap and replaces its text through key events; the next line runs
// once the keys have arrived.
TEST_F(ScriptRun, TypeReplacesAFieldsTextAsKeysWould) {
    class Typing : public ui::UIPanel {
    public:
        std::string PrefabPath() const override { return std::string(ui::UIMgr::kPanelFolder) + "InputsPanel.prefab"; }
        void OnCreate() override {}
    };
    // Queued key events go in at each frame's input phase, as the game's runtime does.
    const auto keys = ctx.Frame().Add(engine::FramePhase::Input, [this] { input.ProcessQueued(); });
    ui::UIMgr::CreatePanel<Typing>();
    auto* field = ui::FindUIPath("Typing/iptName")->GetComponent<engine::InputField>();
    ASSERT_NE(field, nullptr);
    // Old text to begin with, so typing that added to it instead of replacing it would show.
    field->SetText("old name");
    // The label shows the caret while the field has the focus.
    EXPECT_EQ(Run("type Typing/iptName Zo\u00eb 7\nexpect-text Typing/iptName/Text \"Zo\u00eb 7|\"\n"), ui::ScriptRunner::State::Passed)
        << runner->Failure();
    // The bar seen in the label is the caret and is not part of the field's own text. The accented
    // letter checks that characters beyond ASCII arrive whole.
    EXPECT_EQ(field->GetText(), "Zo\u00eb 7");
    EXPECT_TRUE(field->IsFocused());

    struct Case {
        const char* script;
        const char* failure;
    } cases[] = {
        {"type Typing/iptNone x\n", "line 1: type Typing/iptNone x: not found"},
        {"type Typing/sldVolume 3\n", "no input field there"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.script), ui::ScriptRunner::State::Failed) << c.script;
        EXPECT_THAT(runner->Failure(), ::testing::HasSubstr(c.failure)) << c.script;
    }
    // The callback holds a pointer to this fixture, so it is taken out before the test ends.
    ctx.Frame().Remove(keys);
}

TEST_F(ScriptRun, QuitEndsEarly) {
    // No panel named Nowhere is open, so the run would fail if the line after quit were carried
    // out.
    EXPECT_EQ(Run("quit\nexpect-panel Nowhere\n"), ui::ScriptRunner::State::Passed);
    EXPECT_EQ(exitCode, 0);
}

TEST_F(ScriptRun, PathsFindNestedWidgetsByNameToo) {
    class Deep : public ui::UIPanel {
    public:
        std::string PrefabPath() const override { return std::string(ui::UIMgr::kPanelFolder) + "OverlayPanel.prefab"; }
        void OnCreate() override {}
    };
    ui::UIMgr::CreatePanel<Deep>();
    EXPECT_NE(ui::FindUIPath("Deep/List/Content/btnUnder"), nullptr);
    // The levels in between may be left out: a name under the panel is also looked for deeper
    // down, and both paths give the same object.
    EXPECT_EQ(ui::FindUIPath("Deep/btnUnder"), ui::FindUIPath("Deep/List/Content/btnUnder"));
    EXPECT_EQ(ui::FindUIPath("Deep/Content/btnNone"), nullptr);
    // The first part has to be an open panel. A widget called btnUnder exists, but it is not
    // looked for outside the named panel.
    EXPECT_EQ(ui::FindUIPath("Nowhere/btnUnder"), nullptr);
}

TEST_F(ScriptRun, AnIndexPicksAmongShownSiblingsOfOneName) {
    class Deep : public ui::UIPanel {
    public:
        std::string PrefabPath() const override { return std::string(ui::UIMgr::kPanelFolder) + "OverlayPanel.prefab"; }
        void OnCreate() override {}
    };
    ui::UIMgr::CreatePanel<Deep>();
    engine::GameObject* templ = ui::FindUIPath("Deep/List/Content/btnUnder");
    ASSERT_NE(templ, nullptr);
    // As a list builds its cards: clones beside a hidden template, one spare clone hidden too.
    auto& world = templ->GetWorld();
    // The siblings now include the template and three clones: first, spare and second.
    engine::GameObject& first = world.Clone(*templ, templ->Parent());
    engine::GameObject& spare = world.Clone(*templ, templ->Parent());
    engine::GameObject& second = world.Clone(*templ, templ->Parent());
    // Hidden objects are skipped in the count, which leaves first as #1 and second as #2 even
    // though spare was cloned between them.
    templ->SetActive(false);
    spare.SetActive(false);
    struct Case {
        const char* path;
        engine::GameObject* found;
    };
    // Counting starts at 1, so #0 finds nothing, and neither does #3 or an index that is not a
    // number. List#1 shows that an index may also sit in the middle of a path. Without an index
    // the hidden template is still found.
    const Case cases[] = {
        {"Deep/List/Content/btnUnder#1", &first},
        {"Deep/List/Content/btnUnder#2", &second},
        {"Deep/List/Content/btnUnder#3", nullptr},
        {"Deep/List/Content/btnUnder#0", nullptr},
        {"Deep/List/Content/btnUnder#x", nullptr},
        {"Deep/List#1/Content/btnUnder#2", &second},
        {"Deep/List/Content/btnUnder", templ},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::FindUIPath(c.path), c.found) << c.path;
}

}  // namespace
}  // namespace uitest
