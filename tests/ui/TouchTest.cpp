// Touches through an overlay, drags handed to the list below, nested scrolling and drag actions.
#include <gmock/gmock.h>

#include "TestPanels.h"
#include "ui/TouchComponents.h"

namespace uitest {
namespace {

// Checks how touches travel between an overlay and the button beneath it. The fixture creates the
// panel and counts the button's clicks in a member shared with the click callback. The first tests
// hang callbacks on the overlay through UIUtil and send taps and drags at the button's position,
// so the input meets the overlay before it can reach the list's content. The last two skip the
// input system and hand events straight to a drag handler and a nested list.
class OverlayPanel : public ui::UIPanel {
public:
    UITEST_PANEL_PATH(OverlayPanel)
    void OnCreate() override {}
};

class TouchTest : public UiTest {
protected:
    void SetUp() override {
        panel = ui::UIMgr::CreatePanel<OverlayPanel>();
        ASSERT_NE(panel, nullptr);
        under = panel->GetUI<ui::UIButton>("btnUnder");
        overlay = panel->GetUI<ui::UINode>("overlay");
        under->SetOnClick([this] { ++underClicks; });
    }
    OverlayPanel* panel = nullptr;
    ui::UIButton* under = nullptr;
    ui::UINode* overlay = nullptr;
    int underClicks = 0;
};

TEST_F(TouchTest, WithoutPassThroughTheOverlaySwallowsTheTap) {
    // No SetUtp call has been made on the overlay yet, so nothing passes the tap on to the button.
    Tap("OverlayPanel/List/Content/btnUnder");
    EXPECT_EQ(underClicks, 0);
}

TEST_F(TouchTest, OverlayRunsItsOwnClickAndPassesTheTapToTheButton) {
    int overlayClicks = 0, downs = 0, ups = 0;
    ui::UIUtil::SetUtpOnClick(*overlay, [&] { ++overlayClicks; });
    ui::UIUtil::SetUtpOnPointerDownUp(*overlay, [&] { ++downs; }, [&] { ++ups; });
    Tap("OverlayPanel/List/Content/btnUnder");
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(underClicks, 1);
    // Two click callbacks ran, yet a single sound was played.
    EXPECT_THAT(Sounds(), ::testing::ElementsAre("CommonButton"));
    // Replacing keeps only the new callback.
    ui::UIUtil::SetUtpOnClick(*overlay, [&] { overlayClicks += 10; });
    // The count goes from 1 to 11. Had the first callback stayed beside the new one, it would be
    // 12.
    Tap("OverlayPanel/List/Content/btnUnder");
    EXPECT_EQ(overlayClicks, 11);
}

TEST_F(TouchTest, AHitTakingGraphicBetweenStopsThePass) {
    int sideClicks = 0;
    ui::UIButton side(*Find("OverlayPanel/List/Content/btnSide"));
    side.SetOnClick([&] { ++sideClicks; });
    // A null callback still sets up the pass-through. Without this call the overlay itself would
    // swallow the tap, and the zero below would say nothing about the blocker.
    ui::UIUtil::SetUtpOnClick(*overlay, nullptr);
    Tap("OverlayPanel/List/Content/btnSide");  // the blocker image lies between
    EXPECT_EQ(sideClicks, 0);
}

TEST_F(TouchTest, DraggingFromTheButtonReleasesItAndScrollsTheList) {
    ui::UIUtil::SetUtpOnClick(*overlay, nullptr);
    auto* list = panel->GetUI<ui::UIScrollRect>("List");
    int begins = 0, drags = 0;
    list->SetBeginDragAction([&](engine::PointerEventData&) { ++begins; });
    list->SetDragAction([&](engine::PointerEventData&) { ++drags; });
    engine::Vec2 start = Centre("OverlayPanel/List/Content/btnUnder");
    engine::Vec2 contentBefore = list->sr()->content->Rect().AnchoredPosition();
    input.Drag(start, start + engine::Vec2(0, 200), 8);
    EXPECT_EQ(underClicks, 0);
    EXPECT_FALSE(under->btn()->IsPressed());
    // The drag covers 200 units but only more than 100 is asked of the content, so the exact point
    // at which the drag takes over from the press does not matter.
    EXPECT_GT(list->sr()->content->Rect().AnchoredPosition().y, contentBefore.y + 100);
    EXPECT_EQ(begins, 1);
    EXPECT_GT(drags, 0);
    auto* utp = overlay->GetComponent<ui::UITouchPass>();
    // Both references must be dropped once the finger lifts, so that the next touch starts from
    // nothing.
    EXPECT_EQ(utp->cachePointerDownGo(), nullptr);
    EXPECT_EQ(utp->dragReceiver(), nullptr);
}

TEST_F(TouchTest, DragHandlerWithoutAScrollViewLogsAndStillRuns) {
    ui::UINode bare(*panel->gameObject(), "bare");
    auto& handler = bare.gameObject()->AddComponent<ui::ScrollRectDragHandler>();
    // The error is already logged by adding the component, before an event arrives.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ScrollRect component not found!"));
    int downs = 0;
    handler.pointDownAction = [&](engine::PointerEventData&) { ++downs; };
    engine::PointerEventData data;
    handler.OnEvent(engine::EventKind::PointerDown, data);
    EXPECT_EQ(downs, 1);
}

TEST_F(TouchTest, NestedListForwardsDragsToTheOuterOne) {
    auto* outer = panel->GetUI<ui::UIScrollRect>("List");
    ui::UINode inner(*panel->gameObject(), "inner");
    auto& nest = inner.gameObject()->AddComponent<ui::ScrollRectNest>();
    nest.parentScrollRect = outer->sr();
    engine::Vec2 before = outer->sr()->content->Rect().AnchoredPosition();
    engine::PointerEventData data;
    // Press and current position start equal. The later move to y 1160 matches the delta of 200,
    // so position and delta tell the same story whichever of them the scroll view reads.
    data.position = data.pressPosition = {540, 960};
    nest.OnEvent(engine::EventKind::BeginDrag, data);
    data.position = {540, 1160};
    data.delta = {0, 200};
    nest.OnEvent(engine::EventKind::Drag, data);
    nest.OnEvent(engine::EventKind::EndDrag, data);
    EXPECT_GT(outer->sr()->content->Rect().AnchoredPosition().y, before.y + 100);
}

}  // namespace
}  // namespace uitest
