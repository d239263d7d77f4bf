// The Way on the real game: the map, the walked path and the station cards at levels 1, 10, 11,
// in the middle and past the last station, the scroll to the current card, the tip of a closed
// card and the text a station shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "common/AppUtil.h"
#include "common/CommonTipPanel.h"
#include "common/Openers.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/Handoffs.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/TheWayPanel.h"
#include "player/Role.h"
#include "ui/UIMgr.h"
#include "TableFolder.h"

namespace {

using engine::platform::RecordingShareSheet;

// ScrollY answers with how far the list moves up: the card's distance below the top less half the
// view, held between 0 and the list height minus the view height. The second case gives 2222 - 934
// / 2 = 1755. The third would give 4233, but a 5000 list in a 934 view ends at 4066. With a list
// shorter than the view that upper limit would be negative, so 0 has to win.
TEST(TheWayRules, TheListNeverScrollsAboveTheTopNorPastTheEnd) {
    struct Case {
        float cardY, h, l, want;
    } cases[] = {
        {-254, 934, 5000, 0},       // the first card: the top of the list
        {-2222, 934, 5000, 1755},   // a middle card comes to the middle of the view
        {-4700, 934, 5000, 4066},   // the last card: the end of the list
        {-254, 934, 500, 0},        // a list shorter than its view stays at the top
        {-2222, 934, 0, 0},         // an empty list too
    };
    // The inputs are streamed into the message because the cases share one line, so a failure
    // would not tell which of them broke.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(meta::TheWayPanel::ScrollY(c.cardY, c.h, c.l), c.want) << c.cardY << " " << c.h << " " << c.l;
}

// The expected values follow -1564 - x, held between -1024 and -56. A point at -1024 gives -540,
// while -120 would give -1444 and stops at -1024. The inputs -540 and -1508 land exactly on the
// two limits, so a change to either limit shows here.
TEST(TheWayRules, TheMapKeepsTheViewCoveredWhereverThePointIs) {
    struct Case {
        float x, want;
    } cases[] = {{-120, -1024}, {-540, -1024}, {-1024, -540}, {-1508, -56}, {-1928, -56}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(meta::TheWayPanel::MapX(c.x), c.want) << c.x;
}

// The usual order is BootAt for the level, Open for the screen, then the readers below. The
// readers return a stand-out value for a missing node instead of crashing, so the test's own
// expectation fails with a line to look at.
class TheWayTest : public harness::GameTest {
protected:
    // Options are taken by value and the size, the clock and beforeChain are overwritten here, so
    // a caller can only choose the other fields, such as editor and tablesDir. The level is set
    // after the boot and before the screen opens, since the screen's state is checked against it.
    void BootAt(int lv, BootOptions o = {}) {
        const bool shots = std::getenv("LAMPLIGHT_SHOTS") != nullptr;  // pictures to look at: the full size
        // Both sizes have the same 9:16 shape, so the layout checks see the same proportions with
        // or without pictures.
        o.width = shots ? 540 : 270;
        o.height = shots ? 960 : 480;
        o.now = "2026-03-10 10:00:00";
        o.beforeChain = [this] {
            // The raw pointer is taken before the move, because the unique_ptr is empty
            // afterwards. Handoffs then owns the sheet and the test only reads what was recorded.
            auto sheet = std::make_unique<RecordingShareSheet>();
            share = sheet.get();
            Ctx().Get<engine::platform::Handoffs>().SetShareSheet(std::move(sheet));
        };
        ASSERT_NO_FATAL_FAILURE(BootIntoLevelOne(o));
        ui::UIMgr::ClearAll();
        Role::Instance().SetCurLv(lv);
        Frames(2);
    }
    // Returns void because gtest's fatal ASSERT macros compile only in functions that do. The
    // callback captures the fixture and counts closings, which lets a test prove that the screen
    // reported its close exactly once.
    void Open() {
        auto p = std::make_shared<common::TheWayPanelParams>();
        p->closeCb = [this](ui::UIPanel*) { ++closed; };
        ASSERT_TRUE(common::opener::TheWayPanel.Open(p));
        ASSERT_TRUE(WaitForPanel("TheWayPanel"));
        ASSERT_TRUE(InputLive());
        Frames(2);
    }
    // A picture of the screen into $LAMPLIGHT_SHOTS, when it is set.
    void Shot(const std::string& name) {
        // An empty value counts as unset here, so no picture is written to the root of the disk.
        if (const char* folder = std::getenv("LAMPLIGHT_SHOTS"); folder && *folder) {
            Frames(2);
            EXPECT_TRUE(Screenshot(std::string(folder) + "/" + name + ".png"));
        }
    }
    meta::TheWayPanel* Way() const { return ui::UIMgr::GetPanel<meta::TheWayPanel>(); }
    // Station ids start at 1 and the item list at 0, hence the id - 1. The range check gives null
    // for id 0, for an id past the last card and for any id in an empty list.
    engine::GameObject* Card(int id) const {
        auto* way = Way();
        if (!way || !way->List() || id < 1 || id > static_cast<int>(way->List()->itemList().size())) return nullptr;
        return way->List()->itemList()[id - 1]->gameObject();
    }
    engine::GameObject* CardPart(int id, const std::string& name) const {
        auto* card = Card(id);
        return card ? card->FindDescendant(name) : nullptr;
    }
    // A missing card or part reads as not active, the same as a hidden one. Where the difference
    // matters, check CardPart for null first.
    bool CardPartActive(int id, const std::string& name) const {
        auto* o = CardPart(id, name);
        return o && o->ActiveInHierarchy();
    }
    std::string CardText(int id, const std::string& name) const {
        auto* o = CardPart(id, name);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->GetText() : std::string();
    }
    // A real fill lies between 0 and 1, so -1 keeps a missing bar from passing as an empty one.
    float CardFill(int id) const {
        auto* o = CardPart(id, "imgPgs");
        auto* img = o ? o->GetComponent<engine::Image>() : nullptr;
        return img ? img->FillAmount() : -1.f;
    }
    // Only the red channel is read, as a measure of how dark the card is: about 0.4 on a closed
    // card and 1 on an open one.
    float CardShade(int id) const {
        auto* o = CardPart(id, "imgBg");
        auto* img = o ? o->GetComponent<engine::Image>() : nullptr;
        return img ? img->GetColor().r : -1.f;
    }
    // Only two opposite corners are converted, which is exact for nodes that are moved or scaled
    // but not for rotated ones.
    engine::Rect WorldRect(engine::GameObject& o) const {
        const engine::Rect r = o.Rect().LocalRect();
        return engine::Rect::FromMinMax(o.Rect().LocalToWorld(r.Min()), o.Rect().LocalToWorld(r.Max()));
    }
    // The part of a card the list's viewport shows.
    engine::Rect Shown(int id) const {
        auto* card = Card(id);
        auto* sr = Find("TheWayPanel/safe/sr");
        if (!card || !sr) return {};
        return engine::Rect::Intersect(WorldRect(*card), WorldRect(*sr));
    }
    // A finger on the shown part of a card.
    bool TapCard(int id) {
        // The tap goes to the middle of the visible part, not of the card, since the centre of a
        // half-scrolled card can lie outside the list. False means nothing of the card is in view;
        // true means only that the tap was sent, so the caller must check its effect.
        const engine::Rect r = Shown(id);
        if (r.w <= 0 || r.h <= 0) return false;
        engine::EventSystem::Current().Tap(r.Center());
        return true;
    }
    int ActivePoints() const {
        int n = 0;
        // Counts only up to the number of stations in the table. Points that the map has beyond
        // that are not seen here, so the tests with a replaced table look at them one by one.
        for (int i = 1; i <= meta::TheWayPanel::WayTotal(); ++i)
            if (auto* p = Find("TheWayPanel/safe/nodeMapView/nodeMap/point" + std::to_string(i)); p && p->ActiveInHierarchy()) ++n;
        return n;
    }
    engine::Vec2 PosOf(const std::string& path) const {
        auto* o = Find(path);
        // The far-off position stands for a missing node and cannot match a real place on the map.
        return o ? ui::UINode(*o).GetPos() : engine::Vec2{-99999, -99999};
    }
    // This is a plain char pointer, so it has to be wrapped in std::string before a literal can be
    // added to it.
    static constexpr const char* kMap = "TheWayPanel/safe/nodeMapView/nodeMap";

    // Not owned: it points into the sheet handed over in BootAt and stays null until that hook has
    // run.
    RecordingShareSheet* share = nullptr;
    int closed = 0;
};

TEST_F(TheWayTest, AtLevelOneNoStationIsOpenAndTheFirstIsCurrentWithAnEmptyBar) {
    BootAt(1);
    Open();
    const int total = meta::TheWayPanel::WayTotal();
    ASSERT_GE(total, 2);
    EXPECT_EQ(TextAt("TheWayPanel/safe/nodeMapView/imgPgsBg/txtPgs"), "0/" + std::to_string(total));
    // Only the current station's point is lit, so the count is 1 and not the number of stations
    // passed.
    EXPECT_EQ(ActivePoints(), 1);
    const engine::Vec2 p1 = PosOf(std::string(kMap) + "/point1");
    EXPECT_TRUE(Find(std::string(kMap) + "/point1")->ActiveInHierarchy());
    const engine::Vec2 pin = PosOf(std::string(kMap) + "/nodeCur");
    EXPECT_FLOAT_EQ(pin.x, p1.x);
    EXPECT_FLOAT_EQ(pin.y, p1.y + 30);
    // Point positions are negative, measured leftwards from the map's origin, so the walked path's
    // width is the point's x with its sign turned.
    EXPECT_FLOAT_EQ(ui::UINode(*Find(std::string(kMap) + "/nodePathMask")).GetSize().x, -p1.x);
    EXPECT_FLOAT_EQ(PosOf(kMap).x, meta::TheWayPanel::MapX(p1.x));

    EXPECT_TRUE(CardPartActive(1, "nodePgs"));
    // A station spans ten levels and the bar counts the finished ones: (1 - 1) / 10 = 0 at level
    // 1.
    EXPECT_FLOAT_EQ(CardFill(1), 0.f);
    EXPECT_EQ(CardText(1, "txtTLv"), "Complete\nLevel 10");
    EXPECT_EQ(CardText(1, "txtName"), "Bethlehem");
    EXPECT_NEAR(CardShade(1), 0.4f, 1e-4);
    EXPECT_FALSE(CardPartActive(2, "nodePgs"));
    EXPECT_EQ(CardText(2, "txtTLv"), "Complete\nLevel 20");
    EXPECT_FLOAT_EQ(Way()->ListY(), 0.f) << "the first card is at the top";
    Shot("theway_start");
}

TEST_F(TheWayTest, AtLevelTenTheFirstStationIsNineTenthsOfTheWay) {
    BootAt(10);
    Open();
    EXPECT_TRUE(CardPartActive(1, "nodePgs"));
    // The current level is not finished yet, so level 10 counts nine of ten.
    EXPECT_NEAR(CardFill(1), 0.9f, 1e-5);
    EXPECT_TRUE(CardPartActive(1, "txtTLv"));
}

TEST_F(TheWayTest, AtLevelElevenTheFirstStationIsOpenAndAClosedCardTipsItsLevel) {
    BootAt(11);
    Open();
    const int total = meta::TheWayPanel::WayTotal();
    EXPECT_EQ(TextAt("TheWayPanel/safe/nodeMapView/imgPgsBg/txtPgs"), "1/" + std::to_string(total));
    EXPECT_FALSE(CardPartActive(1, "txtTLv"));
    EXPECT_FALSE(CardPartActive(1, "nodePgs"));
    EXPECT_FLOAT_EQ(CardShade(1), 1.f);
    EXPECT_TRUE(CardPartActive(2, "nodePgs"));
    // Level 11 means ten finished levels: station 1 is complete and station 2 starts again from an
    // empty bar.
    EXPECT_FLOAT_EQ(CardFill(2), 0.f);
    EXPECT_TRUE(Find(std::string(kMap) + "/point2")->ActiveInHierarchy());
    EXPECT_EQ(ActivePoints(), 1);

    // The current station's card and a later one only tip; no station card opens.
    ASSERT_TRUE(TapCard(2));
    Frames(3);
    EXPECT_TRUE(TipShown("Complete Level 20 to unlock"));
    ASSERT_TRUE(TapCard(3));
    Frames(3);
    EXPECT_TRUE(TipShown("Complete Level 30 to unlock"));
    EXPECT_FALSE(PanelOpen("TheWaySharePanel"));
}

// A closed card's tip rises over the map; the progress chip on the map must stay readable for the
// whole of the tip's life (it was drawn over the chip once).
TEST_F(TheWayTest, AClosedCardsTipNeverCoversTheProgressChip) {
    BootAt(11);
    Open();
    engine::GameObject* chip = Find("TheWayPanel/safe/nodeMapView/imgPgsBg");
    ASSERT_NE(chip, nullptr);
    ASSERT_TRUE(TapCard(2));
    auto* tips = ui::UIMgr::GetPanel<common::CommonTipPanel>();
    ASSERT_NE(tips, nullptr);
    // Counts tips seen over all frames. Without the check on it after the loop, a tip that never
    // appeared would let the test pass with nothing compared.
    int framesWithTip = 0;
    // The tip is checked on each of the 180 frames, because it may touch the chip at one moment of
    // its movement only.
    for (int frame = 0; frame < 180; ++frame) {
        Frames(1);
        for (engine::GameObject* tip : tips->Tips()) {
            engine::GameObject* pill = tip->FindDescendant("imgBg");
            ASSERT_NE(pill, nullptr);
            ++framesWithTip;
            // Two rectangles overlap only if the intersection has both width and height, so one of
            // them at zero or below is enough to pass.
            const engine::Rect over = engine::Rect::Intersect(WorldRect(*pill), WorldRect(*chip));
            EXPECT_TRUE(over.w <= 0 || over.h <= 0)
                << "frame " << frame << ": the tip covers " << over.w << " x " << over.h << " of the chip";
        }
    }
    EXPECT_GT(framesWithTip, 60);  // the tip was there to be looked at
    Shot("the-way-tip");
}

TEST_F(TheWayTest, InTheMiddleTheCurrentCardIsScrolledToTheMiddleOfTheList) {
    BootAt(141);  // 14 stations open, the 15th current
    Open();
    EXPECT_TRUE(CardPartActive(15, "nodePgs"));
    EXPECT_FALSE(CardPartActive(14, "txtTLv"));
    EXPECT_TRUE(CardPartActive(16, "txtTLv"));
    auto* sr = Find("TheWayPanel/safe/sr");
    ASSERT_NE(sr, nullptr);
    const engine::Rect view = WorldRect(*sr), card = WorldRect(*Card(15));
    // Compared in world space, since the card and the view have different parents; the tolerance
    // leaves room for rounding.
    EXPECT_NEAR(card.Center().y, view.Center().y, 1.0) << "the current card sits in the middle of the view";
    EXPECT_GT(Way()->ListY(), 0.f);
    Shot("theway_middle");
}

TEST_F(TheWayTest, PastTheLastStationEveryCardIsOpenAndTheListEndsOnTheLastCard) {
    // The 28 stations end at level 280, so level 400 is well past them. By level alone 39 stations
    // would be done, and the text must still stop at the total.
    BootAt(400);
    Open();
    const int total = meta::TheWayPanel::WayTotal();
    EXPECT_EQ(TextAt("TheWayPanel/safe/nodeMapView/imgPgsBg/txtPgs"), std::to_string(total) + "/" + std::to_string(total));
    EXPECT_EQ(ActivePoints(), 0);
    EXPECT_FALSE(Find(std::string(kMap) + "/nodeCur")->ActiveInHierarchy());
    // With no current point to measure to, the path takes its full width and the map rests at -56,
    // the same limit as in the MapX cases.
    EXPECT_FLOAT_EQ(ui::UINode(*Find(std::string(kMap) + "/nodePathMask")).GetSize().x, 2048.f);
    EXPECT_FLOAT_EQ(PosOf(kMap).x, -56.f);
    for (int id = 1; id <= total; ++id) {
        EXPECT_FALSE(CardPartActive(id, "txtTLv")) << id;
        EXPECT_FALSE(CardPartActive(id, "nodePgs")) << id;
    }
    // Scrolled to the end: the last card is whole and at the bottom of the view.
    const engine::Rect shown = Shown(total), whole = WorldRect(*Card(total));
    EXPECT_NEAR(shown.h, whole.h, 1.0);
    auto* lg = Find("TheWayPanel/safe/sr/lg");
    auto* sr = Find("TheWayPanel/safe/sr");
    // Content height minus view height is the furthest the list may scroll, the upper limit
    // ScrollY keeps.
    EXPECT_NEAR(Way()->ListY(), ui::UINode(*lg).GetSize().y - ui::UINode(*sr).GetSize().y, 0.5);
    Shot("theway_all_open");
}

TEST_F(TheWayTest, AnOpenStationSharesItsVerseFromWhereItStands) {
    BootAt(400);
    Open();
    const int last = meta::TheWayPanel::WayTotal();
    // The name, verse and shared text below belong to this one row, so the test stops here if the
    // table's length changes.
    ASSERT_EQ(last, 28) << "the table's last station is Emmaus";
    ASSERT_TRUE(TapCard(last));
    ASSERT_TRUE(WaitForPanel("TheWaySharePanel"));
    Seconds(0.5);
    EXPECT_EQ(TextAt("TheWaySharePanel/nodeBg/imgTitle/txtPos"), "Emmaus");
    EXPECT_EQ(TextAt("TheWaySharePanel/nodeBg/txtName"), "Luke 24:32 (WEB)");
    EXPECT_FALSE(Find("TheWaySharePanel/nodeBg/btnGet")->ActiveInHierarchy());
    Shot("theway_share");

    ASSERT_TRUE(Tap("TheWaySharePanel/nodeBg/btnShare"));
    Frames(3);
    ASSERT_NE(share, nullptr);
    // One tap must hand over exactly one share; the entry is read only after this holds.
    ASSERT_EQ(share->shared.size(), 1u);
    EXPECT_EQ(share->shared[0].title, "Share To");
    // The match is exact, including the curly apostrophe, the line breaks and the space after the
    // last emoji.
    EXPECT_EQ(share->shared[0].text,
              "\"They said to one another, Weren\u2019t our hearts burning within us while he spoke to us along the way, "
              "and while he opened the Scriptures to us?\"\n\u2014 Luke 24:32 (WEB)\nSending peace from Emmaus "
              "\U0001F33F\n\U0001F64F ");
    EXPECT_TRUE(TipShown("Copied: paste it anywhere to share"));
    EXPECT_TRUE(PanelOpen("TheWaySharePanel")) << "the card stays open";

    // The share card is closed first, then the screen beneath it. The count of 1 at the end shows
    // that the callback ran for the screen and not for the card as well.
    ASSERT_TRUE(Tap("TheWaySharePanel/nodeBg/btnClose"));
    ASSERT_TRUE(WaitForNoPanel("TheWaySharePanel"));
    ASSERT_TRUE(Tap("TheWayPanel/safe/btnBack"));
    ASSERT_TRUE(WaitForNoPanel("TheWayPanel"));
    EXPECT_EQ(closed, 1);
}

TEST_F(TheWayTest, TheLevelScreenHidesWhileTheWayIsOpenAndComesBackAfter) {
    BootAt(25);
    engine::SettingsStore::SetInt("EnterPrayGuide", 1);
    common::AppUtil::EnterBattle();
    ASSERT_TRUE(WaitForPanel("BattlePanel"));
    ASSERT_TRUE(InputLive());
    // The screen is opened by its button here and not by Open, so the real path from the level
    // screen is run and the closed counter plays no part.
    ASSERT_TRUE(Tap("BattlePanel/safe/nodeMain/btnTheWay"));
    ASSERT_TRUE(WaitForPanel("TheWayPanel"));
    // Find returns inactive nodes too, which is why the node can be found first and then shown to
    // be hidden.
    auto* battle = Find("BattlePanel/safe");
    ASSERT_NE(battle, nullptr);
    EXPECT_FALSE(battle->ActiveInHierarchy());
    EXPECT_TRUE(CardPartActive(3, "nodePgs"));
    // Level 25 has 24 levels finished: two whole stations and four tenths of the third.
    EXPECT_NEAR(CardFill(3), 0.4f, 1e-5);
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap("TheWayPanel/safe/btnBack"));
    ASSERT_TRUE(WaitForNoPanel("TheWayPanel"));
    EXPECT_TRUE(Find("BattlePanel/safe")->ActiveInHierarchy());
}

// Content with fewer stations than the map has points, and with none at all.
TEST_F(TheWayTest, AShortListStaysAtTheTopAndTheMapShowsOnlyTheTablesStations) {
    // One card is shorter than the list's view: the scroll rule must not go below the top.
    meta_tests::TableFolder tables(BuiltTablesDir(), "way-tables", "tbtheway",
                                   "Id,Name1,Verse,Name2\n1,Luke 2:52 (KJV),And Jesus increased in wisdom and stature and "
                                   "in favour with God and man.,Nazareth\n");
    BootOptions o;
    o.editor = true;
    // The folder must exist before the boot and is deleted when the local object goes, so it is
    // declared ahead of BootAt and kept for the whole test.
    o.tablesDir = tables.Path();
    BootAt(5, o);
    Open();
    EXPECT_EQ(TextAt("TheWayPanel/safe/nodeMapView/imgPgsBg/txtPgs"), "0/1");
    auto* lg = Find("TheWayPanel/safe/sr/lg");
    auto* sr = Find("TheWayPanel/safe/sr");
    // Makes sure the list really is shorter than its view; otherwise a scroll of 0 would prove
    // nothing about this case.
    ASSERT_LT(ui::UINode(*lg).GetSize().y, ui::UINode(*sr).GetSize().y);
    EXPECT_FLOAT_EQ(Way()->ListY(), 0.f);
    EXPECT_TRUE(CardPartActive(1, "nodePgs"));
    EXPECT_NEAR(CardFill(1), 0.4f, 1e-5);
    EXPECT_TRUE(Find(std::string(kMap) + "/point1")->ActiveInHierarchy());
    // ActivePoints would look at point 1 only with this table, so the other points on the map are
    // checked directly.
    for (int i = 2; i <= 28; ++i)
        EXPECT_FALSE(Find(std::string(kMap) + "/point" + std::to_string(i))->ActiveInHierarchy()) << i;
}

TEST_F(TheWayTest, AnEmptyTableOpensTheScreenLogsAndDoesNotScroll) {
    // The header row alone gives a valid table without any stations.
    meta_tests::TableFolder tables(BuiltTablesDir(), "way-empty", "tbtheway", "Id,Name1,Verse,Name2\n");
    BootOptions o;
    o.editor = true;
    o.tablesDir = tables.Path();
    BootAt(50, o);
    Open();
    // Level 50 has 49 levels finished, enough for four stations, so 0/0 also shows that the open
    // count is held to the table's size.
    EXPECT_EQ(TextAt("TheWayPanel/safe/nodeMapView/imgPgsBg/txtPgs"), "0/0");
    // The logged text is matched as it stands, so rewording the message in the game means changing
    // it here.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "朝圣之路表为空"));
    EXPECT_FLOAT_EQ(Way()->ListY(), 0.f);
    EXPECT_TRUE(Way()->List()->itemList().empty());
    for (int i = 1; i <= 28; ++i)
        EXPECT_FALSE(Find(std::string(kMap) + "/point" + std::to_string(i))->ActiveInHierarchy()) << i;
}

}  // namespace
