// The widget wrappers' own rules: the click rule, toggles and groups, lists, triggers, sizes
// and colours.
#include <gmock/gmock.h>

#include "TestPanels.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using ui::UIMgr;

// Checks the rules that the widget wrappers add on top of the engine's own widgets. The fixture
// opens a MainPanel for each test, and tests that need other widgets create a WidgetsPanel or
// GridPanel as well. They act through pointer events or the wrappers' setters and read the outcome
// from callbacks, from the recorded sounds and from the wrapped engine component. Rules that
// depend on time, such as long touches and click scaling, advance the virtual clock, so their
// checks sit at chosen moments.
class WidgetsPanel : public ui::UIPanel {
public:
    UITEST_PANEL_PATH(WidgetsPanel)
    void OnCreate() override {}
};

class WidgetTest : public UiTest {
protected:
    void SetUp() override {
        main = UIMgr::CreatePanel<MainPanel>();
        ASSERT_NE(main, nullptr);
    }
    MainPanel* main = nullptr;
};

TEST_F(WidgetTest, TwoFingerTapsAreIgnoredUnlessTheButtonAllowsThem) {
    int clicks = 0;
    main->btnPlay->SetOnClick([&] { ++clicks; });
    engine::Vec2 button = Centre("MainPanel/btnPlay");
    // Finger 0 presses and lifts on the button while finger 1 still rests elsewhere, so the click
    // is judged with two touches down.
    auto twoFingerTap = [&] {
        input.PointerDown(0, button);
        input.PointerDown(1, {100, 100});
        input.PointerUp(0, button);
        input.PointerUp(1, {100, 100});
    };
    twoFingerTap();
    EXPECT_EQ(clicks, 0);
    // An ignored tap is silent too: the sound belongs to the accepted click, not to the press.
    EXPECT_TRUE(Sounds().empty());

    main->btnPlay->SetIgnoreTouchCount(true);
    twoFingerTap();
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(Sounds(), ElementsAre("CommonButton"));

    // One finger, the default rule: sound, then the action.
    main->btnPlay->SetIgnoreTouchCount(false).SetSoundId("Ding");
    Tap("MainPanel/btnPlay");
    EXPECT_EQ(clicks, 2);
    // The list has grown since the start of the test, so the first entry is still the sound of the
    // two-finger tap.
    EXPECT_THAT(Sounds(), ElementsAre("CommonButton", "Ding"));
}

TEST_F(WidgetTest, SetOnClickReplacesAndRawListenersSkipTheRule) {
    std::vector<std::string> ran;
    main->btnPlay->SetOnClick([&] { ran.push_back("first"); }).SetOnClick([&] { ran.push_back("second"); });
    // A raw listener is added beside the action set with SetOnClick and runs after it. The
    // returned handle is what RemoveOneOnClick needs to take out this listener alone.
    auto raw = main->btnPlay->AddOneOnClick([&] { ran.push_back("raw"); });
    Tap("MainPanel/btnPlay");
    EXPECT_THAT(ran, ElementsAre("second", "raw"));
    main->btnPlay->RemoveOneOnClick(raw);
    main->btnPlay->SetSoundId("");
    Tap("MainPanel/btnPlay");
    EXPECT_THAT(ran, ElementsAre("second", "raw", "second"));
    EXPECT_THAT(Sounds(), ElementsAre("CommonButton"));  // an empty id plays nothing
    main->btnPlay->RemoveOnClick();
    Tap("MainPanel/btnPlay");
    // The size stays at 3 because the last tap found no action left to run.
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(WidgetTest, ButtonsGetThePressAnimationUnlessTheTransitionIsChanged) {
    auto* animator = main->btnPlay->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->Enabled());
    EXPECT_EQ(animator->controllerPath, ui::UIUtil::kButtonScaleAnim);
    EXPECT_EQ(main->btnPlay->btn()->transition, engine::Selectable::Transition::Animation);
    main->btnPlay->SetTransition(engine::Selectable::Transition::None);
    // Choosing another transition switches the animator off but leaves the component on the
    // button.
    EXPECT_FALSE(animator->Enabled());
}

TEST_F(WidgetTest, ToggleSoundsAndMuting) {
    auto* panel = UIMgr::CreatePanel<WidgetsPanel>();
    auto* tgl = panel->GetUI<ui::UIToggle>("tglSound");
    std::vector<bool> states;
    tgl->SetOnValueChanged([&](bool on) { states.push_back(on); });

    struct Case {
        const char* name;
        bool startOn;
        bool isOn, mute;
        std::vector<std::string> sounds;
        bool mutedAfter;
    };
    // Only a change from off to on without mute makes a sound. The mute lasts for the one call:
    // mutedAfter is false in each row, also in the last, where the toggle was already on and there
    // was no switch to silence.
    std::vector<Case> cases = {
        {"switch on sounds", false, true, false, {"CommonButton"}, false},
        {"muted switch on is silent", false, true, true, {}, false},
        {"switch off is silent", true, false, false, {}, false},
        {"mute while on does nothing", true, true, true, {}, false},
    };
    for (auto& c : cases) {
        // Setting the start state may itself play a sound and report a change, so both records are
        // cleared only after it.
        tgl->SetIsOn(c.startOn);
        ClearSounds();
        states.clear();
        tgl->SetIsOn(c.isOn, c.mute);
        EXPECT_EQ(Sounds(), c.sounds) << c.name;
        EXPECT_EQ(tgl->muted(), c.mutedAfter) << c.name;
        EXPECT_EQ(tgl->GetIsOn(), c.isOn) << c.name;
        // A real change is reported exactly once, and muting silences the sound but not this
        // report.
        if (c.startOn != c.isOn) {
            EXPECT_THAT(states, ElementsAre(c.isOn)) << c.name;
        }
    }
    // After a mute on a toggle that was already on, the next switch-on sounds.
    tgl->SetIsOn(false);
    ClearSounds();
    tgl->SetIsOn(true);
    EXPECT_THAT(Sounds(), ElementsAre("CommonButton"));
}

TEST_F(WidgetTest, ToggleGroupSelectsByIndex) {
    auto* panel = UIMgr::CreatePanel<WidgetsPanel>();
    auto* group = panel->GetUI<ui::UIToggleGroup>("tgTabs");
    auto* first = panel->GetUI<ui::UIToggle>("tglTab");
    std::vector<std::string> seen;
    group->SetCallback([&](ui::UIToggle&, int i) { seen.push_back("select " + std::to_string(i)); },
                       [&](ui::UIToggle&, int i) { seen.push_back("unselect " + std::to_string(i)); });
    // Indices follow the order of adding: this toggle is 0 and the two clones below are 1 and 2.
    group->AddToggle(*first);
    ui::UIToggle* second = group->AddToggleByClone(*first);
    group->AddToggleByClone(*first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(group->uiTglList().size(), 3u);
    EXPECT_EQ(second->gameObject()->Parent(), group->gameObject());

    group->Select(1);
    group->Select(2);
    group->Select(2);  // already on: selected again
    // Moving from 1 to 2 reports the old toggle's unselection before the new selection. Selecting
    // 2 again reports the selection once more, with no unselection before it.
    EXPECT_THAT(seen, ElementsAre("select 1", "unselect 1", "select 2", "select 2"));
    EXPECT_EQ(group->GetSelectIdx(), 2);
    EXPECT_FALSE(second->GetIsOn());
}

TEST_F(WidgetTest, LayoutGroupClonesOnceAndReuses) {
    auto* panel = UIMgr::CreatePanel<WidgetsPanel>();
    auto* lg = panel->GetUI<ui::UILayoutGroup>("lgItems");
    lg->SetItem(*panel->GetUI<ui::UINode>("item"));
    // SetItem hides the template, so only its clones are seen in the list.
    EXPECT_FALSE(panel->GetUI<ui::UINode>("item")->GetActive());
    // Each entry arrives wrapped in std::any. The cast must name the exact element type of the
    // vector given to SetDataList, here std::string, or it throws.
    lg->SetCallback([](ui::UINode& node, const std::any& data) {
        node.GetUI<ui::UIText>("txtLabel")->SetText(std::any_cast<std::string>(data));
    });
    lg->SetDataList(std::vector<std::string>{"a", "b", "c", "d", "e"}).RefreshItems();
    ASSERT_EQ(lg->itemList().size(), 5u);
    EXPECT_EQ(lg->itemList()[4]->GetUI<ui::UIText>("txtLabel")->GetText(), "e");
    engine::GameObject* firstClone = lg->itemList()[0]->gameObject();

    lg->SetDataList(std::vector<std::string>{"x", "y"}).RefreshItems();
    // Shrinking from five entries to two removes no clone. The first two are filled again and the
    // spare three are hidden, ready for a longer list.
    ASSERT_EQ(lg->itemList().size(), 5u);
    EXPECT_EQ(lg->itemList()[0]->gameObject(), firstClone);
    std::vector<bool> shown;
    for (auto& item : lg->itemList()) shown.push_back(item->GetActive());
    EXPECT_THAT(shown, ElementsAre(true, true, false, false, false));
    EXPECT_EQ(lg->itemList()[1]->GetUI<ui::UIText>("txtLabel")->GetText(), "y");
}

TEST_F(WidgetTest, RecyclingListRepeatsItsDataByCount) {
    auto* panel = UIMgr::CreatePanel<WidgetsPanel>();
    auto* list = panel->GetUI<ui::UIScrollRectLoop>("srList");
    list->SetItem(*Find("WidgetsPanel/srList/Content/cell"));
    // Keyed by object, so a cell that is recycled overwrites its entry and the map holds the data
    // it shows now.
    std::map<engine::GameObject*, int> filled;
    list->SetCallback([&](ui::UIBehaviour& cell, int data) {
        filled[&cell.gameObject()] = data;
        cell.GetUI<ui::UIText>("txtCell")->SetText(data);
    });
    // Looping lets the cell index run past the data: with 4 entries, cell 9 shows entry 9 mod 4 =
    // 1.
    list->SetCount(4).SetLoop(true).RefillItems(9);
    Frames(2);
    const auto& cells = list->sr()->Cells();
    // Must be an ASSERT, because at(9) below would throw if the cell were missing.
    ASSERT_TRUE(cells.count(9));
    EXPECT_EQ(filled.at(cells.at(9).Get()), 1);
    // While looping the scroll view is given -1 instead of a count, and switching the loop off
    // brings back the real 4.
    EXPECT_EQ(list->sr()->totalCount, -1);
    list->SetLoop(false);
    EXPECT_EQ(list->sr()->totalCount, 4);

    struct Case {
        int count, cell, data;
    };
    // The rows cover the wrap, 9 mod 4 = 1, and an exact multiple, 3 mod 3 = 0. With a count of 0
    // there is nothing to divide by and the index comes back as it is. Cell -1 maps to 3, where
    // the plain % operator would give -1.
    for (Case c : std::vector<Case>{{4, 9, 1}, {0, 9, 9}, {4, -1, 3}, {3, 3, 0}}) {
        list->SetCount(c.count);
        EXPECT_EQ(list->DataIndex(c.cell), c.data) << c.count << " " << c.cell;
    }
}

class GridPanel : public ui::UIPanel {
public:
    UITEST_PANEL_PATH(GridPanel)
    void OnCreate() override {}
};

// Lists whose content carries a grid: cells fill lines of the grid's size, spacing, padding and
// count; the grid never lays them out itself; every cell reaches the callback with a binding.
TEST_F(WidgetTest, RecyclingListsLayCellsOutOnTheContentsGrid) {
    auto* panel = UIMgr::CreatePanel<GridPanel>();
    struct Case {
        const char* list;
        int count;
        int perLine;
        // In srGrid three visible lines of three end at cell 8. In srRow seven lines would fit,
        // but 9 cells fill only five, so the last cell is 8 there as well.
        int visibleLast;      // the last cell shown at the start
        int probe;            // a cell to look at, and where it must sit
        engine::Vec2 probeAt;
        // Spacing counts between lines but not after the last. In srGrid 20 cells need 7 lines, 40
        // + 1260 - 30 + 40 = 1310. In srRow 9 cells need 5 lines, 650 - 10 = 640.
        float contentLength;  // along the list
    };
    // srGrid: 3 columns of 200 x 150, spacing (20, 30), padding left 10 and top/bottom 40,
    // a 500-high view: lines every 180 from 40, so lines 0..2 show (cells 0..8).
    // srRow: 2 rows of 120 x 150, spacing (10, 30), a 900-wide view: lines every 130, 0..6 show.
    std::vector<Case> cases = {
        {"srGrid", 20, 3, 8, 4, {10 + 1 * 220, -(40 + 1 * 180)}, 40 + 7 * 180 - 30 + 40},
        {"srRow", 9, 2, 8, 5, {2 * 130, -(1 * 180)}, 5 * 130 - 10},
    };
    std::map<std::string, std::map<int, engine::GameObject*>> fills;  // outlives the callbacks
    for (auto& c : cases) {
        auto* list = panel->GetUI<ui::UIScrollRectLoop>(c.list);
        ASSERT_NE(list, nullptr) << c.list;
        // The callback keeps this reference after the loop has moved on. That works because
        // inserting into a std::map does not move its other entries.
        auto& filled = fills[c.list];
        list->SetItem(*list->sr()->itemTemplate.Get());
        list->SetCallback([&](ui::UIBehaviour& cell, int data) { filled[data] = &cell.gameObject(); });
        list->SetCount(c.count).RefillItems(0);
        Frames(2);  // a layout pass runs: the grid group must not move the cells
        auto* content = list->sr()->content.Get();
        EXPECT_FALSE(content->GetComponent<engine::GridLayoutGroup>()->Enabled()) << c.list;
        EXPECT_EQ(list->sr()->CellsPerLine(), c.perLine) << c.list;
        const auto& cells = list->sr()->Cells();
        ASSERT_FALSE(cells.empty()) << c.list;
        EXPECT_EQ(cells.begin()->first, 0) << c.list;
        EXPECT_EQ(cells.rbegin()->first, c.visibleLast) << c.list;
        // The data number equals the cell index here, as no loop is set. A cell that never reached
        // the callback would get a null entry from the lookup and fail the comparison.
        for (auto& [index, cell] : cells) EXPECT_EQ(filled[index], cell.Get()) << c.list << " cell " << index;
        engine::RectTransform& probe = cells.at(c.probe).Get()->Rect();
        EXPECT_NEAR(probe.AnchoredPosition().x, c.probeAt.x, 1e-3) << c.list;
        EXPECT_NEAR(probe.AnchoredPosition().y, c.probeAt.y, 1e-3) << c.list;
        engine::Vec2 size = content->Rect().Size();
        EXPECT_NEAR(list->sr()->vertical ? size.y : size.x, c.contentLength, 1e-3) << c.list;
    }

    // Scrolling to a cell goes to its line.
    auto* grid = panel->GetUI<ui::UIScrollRectLoop>("srGrid");
    grid->ScrollToCellWithinTime(10, 0.1f);  // line 3
    Seconds(0.3);
    EXPECT_NEAR(grid->sr()->content.Get()->Rect().AnchoredPosition().y, 3 * 180, 1e-3);
    EXPECT_TRUE(grid->sr()->Cells().count(10));
    EXPECT_TRUE(grid->sr()->Cells().count(9));  // the whole line is there
}

TEST_F(WidgetTest, EventTriggerKeepsToTheFirstPointerAndTimesLongTouches) {
    auto* panel = UIMgr::CreatePanel<WidgetsPanel>();
    auto* et = panel->GetUI<ui::UIEventTrigger>("etHold");
    int downs = 0, longs = 0;
    et->AddTrigger(engine::EventKind::PointerDown, [&](engine::PointerEventData&) { ++downs; });
    et->SetLongTouch([&] { ++longs; }, 0.5f);
    engine::Vec2 at = Centre("WidgetsPanel/etHold");

    input.PointerDown(0, at);
    input.PointerDown(1, at);  // another finger: ignored
    EXPECT_EQ(downs, 1);
    // The long touch is due at 0.5 s. Holding on past it brings one call, not a series.
    Seconds(0.6);
    EXPECT_EQ(longs, 1);
    input.PointerUp(0, at);
    input.PointerUp(1, at);

    // Forgets the tracked finger, so that finger 1, ignored before, can become the first pointer.
    et->ClearPointerId();
    input.PointerDown(1, at);
    EXPECT_EQ(downs, 2);
    Seconds(0.3);
    input.PointerUp(1, at);  // released early: no long touch
    // By now 0.8 s have passed since the press, so a timer that the release had not stopped would
    // have fired.
    Seconds(0.5);
    EXPECT_EQ(longs, 1);
}

TEST_F(WidgetTest, EventTriggerClickScalePressesAndSpringsBack) {
    auto* panel = UIMgr::CreatePanel<WidgetsPanel>();
    auto* et = panel->GetUI<ui::UIEventTrigger>("etHold");
    et->AddClickScale();
    engine::Vec2 at = Centre("WidgetsPanel/etHold");
    input.PointerDown(0, at);
    Seconds(0.15);
    // The press has shrunk the widget to 0.925 by now, and it waits there until the finger lifts.
    EXPECT_NEAR(et->GetScale().x, 0.925f, 1e-3);
    input.PointerUp(0, at);
    // This comes to 7 frames, about 0.117 s, near the top of the overshoot. The moment may not hit
    // the peak exactly, hence the wider tolerance below.
    Seconds(0.12);
    EXPECT_NEAR(et->GetScale().x, 1.025f, 5e-3);  // overshoots first
    Seconds(0.2);
    EXPECT_NEAR(et->GetScale().x, 1.f, 1e-3);
    // After the removal a press must leave the scale at 1, where the spring has just settled.
    et->RemoveClickScale();
    input.PointerDown(0, at);
    Seconds(0.15);
    EXPECT_NEAR(et->GetScale().x, 1.f, 1e-3);
    input.PointerUp(0, at);
}

TEST_F(WidgetTest, LongTouchTimerDiesWithTheClosedPanel) {
    auto* panel = UIMgr::CreatePanel<WidgetsPanel>();
    int longs = 0;
    panel->GetUI<ui::UIEventTrigger>("etHold")->SetLongTouch([&] { ++longs; }, 0.5f);
    input.PointerDown(0, Centre("WidgetsPanel/etHold"));
    // The panel goes while the finger is still down, so no release event stops the timer. Closing
    // has to do it, or the callback would run after 0.5 s for a widget that is gone.
    panel->Close();
    Seconds(1);
    EXPECT_EQ(longs, 0);
}

TEST_F(WidgetTest, DropdownSoundsThenReports) {
    auto* panel = UIMgr::CreatePanel<WidgetsPanel>();
    auto* dp = panel->GetUI<ui::UIDropdown>("dpLang");
    std::vector<int> got;
    dp->SetOnValueChanged([&](int i) { got.push_back(i); }).SetOptions({"English", "Français", "Deutsch"});
    ClearSounds();
    dp->SetValue(2);
    // The callback was in place before SetOptions, so a single entry also shows that filling the
    // options reports nothing.
    EXPECT_THAT(got, ElementsAre(2));
    EXPECT_THAT(Sounds(), ElementsAre("CommonButton"));
    EXPECT_EQ(dp->GetValue(), 2);
    EXPECT_EQ(dp->dp()->options.size(), 3u);
}

TEST_F(WidgetTest, SpineSkinMustExist) {
    auto* panel = UIMgr::CreatePanel<WidgetsPanel>();
    auto* sp = panel->GetUI<ui::UISpine>("spHero");
    sp->SetSkin("gold");
    EXPECT_EQ(sp->sp()->Skin(), "gold");
    sp->SetSkin("silver");
    // An unknown skin is reported by name, and the check below shows that the skin in use stays
    // on.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "未找到名为 silver 的Spine皮肤"));
    EXPECT_EQ(sp->sp()->Skin(), "gold");
}

TEST_F(WidgetTest, SizeGrowsAroundThePivot) {
    struct Case {
        engine::Vec2 pivot, min, max;
    };
    // A 100 x 100 rectangle at the centre of its parent, grown to 200 x 160.
    std::vector<Case> cases = {
        {{0.5f, 0.5f}, {-100, -80}, {100, 80}},
        {{0, 0}, {-50, -50}, {150, 110}},
        {{1, 1}, {-150, -110}, {50, 50}},
    };
    for (auto& c : cases) {
        ui::UINode node(*main->gameObject(), "box");
        // Places the pivot so that the box covers -50 to 50 on both axes whatever the pivot is.
        // For the pivot (0, 0) the position is (-50, -50), and for (1, 1) it is (50, 50).
        node.Pivot(c.pivot).Size({100, 100}).Pos(c.pivot * 100 - engine::Vec2(50, 50));
        // The pivot keeps its place while the size changes. With the pivot (1, 1) at (50, 50) the
        // lower corner moves to (50 - 200, 50 - 160) = (-150, -110), and with the pivot in the
        // middle the growth is shared by both sides.
        node.Size({200, 160});
        EXPECT_EQ(node.GetSize(), engine::Vec2(200, 160));
        EXPECT_EQ(node.rectTransform()->OffsetMin(), c.min) << c.pivot.x;
        EXPECT_EQ(node.rectTransform()->OffsetMax(), c.max) << c.pivot.x;
    }
}

TEST_F(WidgetTest, ColoursFromHtmlStrings) {
    auto* txt = main->txtTitle;
    // Starts from blue, so the first row has to change the colour to pass.
    txt->SetColor(engine::Color{0, 0, 1, 1});
    struct Case {
        const char* html;
        std::optional<float> alpha;
        engine::Color expected;
    };
    std::vector<Case> cases = {
        {"#ff0000", std::nullopt, {1, 0, 0, 1}},
        {"#00ff0080", std::nullopt, {0, 1, 0, 128 / 255.f}},
        {"", 0.25f, {0, 1, 0, 0.25f}},        // empty keeps the colour
        {"not a colour", 1.f, {0, 1, 0, 1}},  // so does nonsense
    };
    // The rows build on one another and must keep their order. The third and fourth expect the
    // green left by the second and change only the alpha, first to 0.25 and then to 1. In
    // "#00ff0080" the last pair is the alpha: hexadecimal 80 is 128, and 128 / 255 is about 0.5.
    for (auto& c : cases) {
        txt->SetColor(c.html, c.alpha);
        auto got = txt->txt()->GetColor();
        EXPECT_NEAR(got.r, c.expected.r, 1e-3) << c.html;
        EXPECT_NEAR(got.g, c.expected.g, 1e-3) << c.html;
        EXPECT_NEAR(got.b, c.expected.b, 1e-3) << c.html;
        EXPECT_NEAR(got.a, c.expected.a, 1e-3) << c.html;
    }
}

TEST_F(WidgetTest, TextTakesWordsAndNumbers) {
    auto* txt = main->txtTitle;
    EXPECT_EQ(txt->SetText("In the beginning").GetText(), "In the beginning");
    EXPECT_EQ(txt->SetText(250).GetText(), "250");
    // Fractions are written without padding zeros, unlike std::to_string, which would give
    // "2.500000".
    EXPECT_EQ(txt->SetText(2.5f).GetText(), "2.5");
    EXPECT_EQ(txt->SetText(std::string("Amen")).GetText(), "Amen");
}

TEST_F(WidgetTest, PicturesLoadByShortPath) {
    AddPicture("Assets/App/Sprite/Test/wide.svg", 240, 60);
    auto* img = main->btnPlay->uiImg();
    // The short path is completed with the sprite folder, as the full path below shows. The true
    // argument makes the widget take the picture's own size of 240 x 60.
    img->SetSprite("Test/wide.svg", true);
    ASSERT_NE(img->img()->GetSprite(), nullptr);
    EXPECT_EQ(img->img()->GetSprite()->Path(), "Assets/App/Sprite/Test/wide.svg");
    EXPECT_EQ(img->GetSize(), engine::Vec2(240, 60));
    img->SetSprite("Test/none.svg", true);  // unknown: unchanged
    EXPECT_EQ(img->img()->GetSprite()->Path(), "Assets/App/Sprite/Test/wide.svg");
    img->Fill(0.4f);
    EXPECT_FLOAT_EQ(img->img()->FillAmount(), 0.4f);
}

}  // namespace
}  // namespace uitest
