// The keyed input lock with its safety timer, and the screen-shape and safe-area arithmetic.
#include <gmock/gmock.h>

#include "TestPanels.h"

namespace uitest {
namespace {

using ui::UIUtil;

class InputLockTest : public UiTest {};

TEST_F(InputLockTest, CountsPerKeyAndSwitchesInputOnWhenNoneIsHeld) {
    struct Step {
        const char* op;  // "+key" takes, "-key" releases, "!" forces
        bool inputOn;
    };
    std::vector<Step> steps = {
        {"+A", false}, {"+A", false}, {"-A", false}, {"-B", false},  // B never taken: A still holds
        {"+B", false}, {"-A", false}, {"-B", true},  {"-B", true},
        {"+A", false}, {"+C", false}, {"!", true},
    };
    for (auto& s : steps) {
        std::string op = s.op;
        if (op[0] == '+') UIUtil::DisableES(op.substr(1));
        if (op[0] == '-') UIUtil::EnableES(op.substr(1));
        if (op[0] == '!') UIUtil::EnableES("", true);
        EXPECT_EQ(input.Enabled(), s.inputOn) << op;
    }
    EXPECT_TRUE(UIUtil::EsDisableDic().empty());
}

TEST_F(InputLockTest, SafetyTimerUnlocksAfterTenSecondsAndNamesTheKeys) {
    UIUtil::DisableES("ShowQuestion");
    UIUtil::DisableES("ShowQuestion");
    Seconds(5);
    UIUtil::DisableES("itemFly");  // restarts the full 10 s
    Seconds(9.5);
    EXPECT_FALSE(input.Enabled());
    EXPECT_FALSE(log.Contains("Disable EventSystem time out!"));
    Seconds(1);
    EXPECT_TRUE(input.Enabled());
    EXPECT_TRUE(UIUtil::EsDisableDic().empty());
    std::vector<std::string> errors;
    for (auto& l : log.Lines())
        if (l.level == engine::LogLevel::Error) errors.push_back(l.text);
    EXPECT_THAT(errors, ::testing::ElementsAre("Disable EventSystem time out!", "ShowQuestion,2", "itemFly,1"));
}

TEST_F(InputLockTest, ReleasedLocksPauseTheTimer) {
    UIUtil::DisableES("BoxMoving");
    Seconds(3);
    UIUtil::EnableES("BoxMoving");
    Seconds(20);
    EXPECT_FALSE(log.Contains("time out"));
    UIUtil::DisableES("BoxOpening");
    Seconds(9);
    EXPECT_FALSE(input.Enabled());
    Seconds(2);
    EXPECT_TRUE(input.Enabled());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "BoxOpening,1"));
}

TEST_F(InputLockTest, LockTakenInsideATapWaitsForTheNextFrame) {
    // A button that opens a popup (a load lock, released at once) and starts an animation lock:
    // the tap that ran it finishes cleanly and input goes off from the next frame.
    auto* main = ui::UIMgr::CreatePanel<MainPanel>();
    main->btnPlay->SetOnClick([] {
        ui::UIMgr::CreatePanel<PopupB>();
        UIUtil::DisableES("MainPanelAnimIn");
    });
    ASSERT_TRUE(Tap("MainPanel/btnPlay"));
    EXPECT_NE(ui::UIMgr::GetPanel<PopupB>(), nullptr);
    EXPECT_TRUE(UIUtil::IsInputLocked());
    Frames(1);
    EXPECT_FALSE(input.Enabled());
    UIUtil::EnableES("MainPanelAnimIn");
    EXPECT_TRUE(input.Enabled());
}

TEST(ScreenShape, PadsLongPhonesAndFitFactors) {
    struct Case {
        float w, h;
        bool landscape, pad, longPhone;
        float fit;
        engine::Vec2 fitV2;
    };
    std::vector<Case> cases = {
        {1080, 2400, false, false, true, 1.0f, {1, 1.25f}},
        {1080, 1920, false, false, false, 1.0f, {1, 1}},
        {1536, 2048, false, true, false, 2048 / 1920.f, {1536 / (2048 / 1920.f * 1080), 1}},
        {2400, 1080, true, false, true, 1.0f, {2400 / 1920.f, 1}},
        {2048, 1536, true, true, false, 2048 / 1920.f, {1, 1536 / (2048 / 1920.f * 1080)}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(UIUtil::IsPadShape(c.w, c.h, c.landscape), c.pad) << c.w << "x" << c.h;
        EXPECT_EQ(UIUtil::IsLongPhoneShape(c.w, c.h, c.landscape), c.longPhone) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(UIUtil::FitScaleFor(c.w, c.h, c.landscape), c.fit) << c.w << "x" << c.h;
        auto v = UIUtil::FitV2For(c.w, c.h, c.landscape);
        EXPECT_FLOAT_EQ(v.x, c.fitV2.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.y, c.fitV2.y) << c.w << "x" << c.h;
    }
}

TEST_F(InputLockTest, ScreenIsDecidedFromTheSetScreenAndCached) {
    UIUtil::SetScreen({1080, 2400, {0, 0, 1080, 2400}});
    EXPECT_FALSE(UIUtil::IsLandScape());
    EXPECT_TRUE(UIUtil::IsLongPhone());
    EXPECT_FALSE(UIUtil::IsPad());
    EXPECT_FLOAT_EQ(UIUtil::GetFitScale(), 1.0f);
    EXPECT_EQ(UIUtil::GetFitV2(), engine::Vec2(1, 1.25f));
}

TEST(SafeArea, InsetsFromTheSafeRectangle) {
    struct Case {
        const char* name;
        ui::ScreenInfo screen;
        bool landscape;
        engine::Vec2 insets;
    };
    engine::Vec2 root{1080, 1920};
    std::vector<Case> cases = {
        {"full screen", {1080, 1920, {0, 0, 1080, 1920}}, false, {0, 0}},
        // 1080 x 2400 with 60 px at the bottom and 120 px at the top, in 1920-high UI units.
        {"notch", {1080, 2400, {0, 60, 1080, 2220}}, false, {1920 * 60 / 2400.f, 1920 * (1 - 2280 / 2400.f)}},
        {"iOS notch", {1080, 2400, {0, 60, 1080, 2220}, true}, false, {1920 * 60 / 2400.f, 1920 * (1 - 2280 / 2400.f) - 45}},
        {"landscape", {2400, 1080, {90, 0, 2220, 1080}}, true, {1080 * 90 / 2400.f, 1080 * (1 - 2310 / 2400.f)}},
    };
    for (auto& c : cases) {
        auto got = UIUtil::ComputeSafeArea(c.screen, root, c.landscape);
        EXPECT_NEAR(got.x, c.insets.x, 1e-3) << c.name;
        EXPECT_NEAR(got.y, c.insets.y, 1e-3) << c.name;
    }
}

}  // namespace
}  // namespace uitest
