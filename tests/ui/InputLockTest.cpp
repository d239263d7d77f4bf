// The keyed input lock with its safety timer, and the screen-shape and safe-area arithmetic.
#include <gmock/gmock.h>

#include <cstdio>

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

TEST_F(InputLockTest, LockTakenInsideATapHoldsOnceTheTapIsDelivered) {
    // A button that opens a popup (a load lock, released at once) and starts an animation lock:
    // the tap that ran it finishes cleanly (one click, one sound) and input is off at once.
    auto* main = ui::UIMgr::CreatePanel<MainPanel>();
    int clicks = 0;
    main->btnPlay->SetOnClick([&] {
        ++clicks;
        ui::UIMgr::CreatePanel<PopupB>();
        UIUtil::DisableES("MainPanelAnimIn");
    });
    ClearSounds();
    ASSERT_TRUE(Tap("MainPanel/btnPlay"));
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(ui::UIMgr::GetPanel<PopupB>(), nullptr);
    EXPECT_TRUE(UIUtil::IsInputLocked());
    EXPECT_FALSE(input.Enabled());
    EXPECT_FALSE(main->btnPlay->btn()->IsPressed());
    Frames(1);
    EXPECT_FALSE(input.Enabled());
    UIUtil::EnableES("MainPanelAnimIn");
    EXPECT_TRUE(input.Enabled());
    ui::UIMgr::ClosePanel<PopupB>();
    ASSERT_TRUE(Tap("MainPanel/btnPlay"));
    EXPECT_EQ(clicks, 2);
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

namespace uitest {
namespace {

class InputsPanel : public ui::UIPanel {
public:
    UITEST_PANEL_PATH(InputsPanel)
    ui::UISlider* sldVolume = nullptr;
    ui::UIInputField* iptName = nullptr;
    ui::UIScrollRect* srWords = nullptr;
    ui::UIScrollRectLoop* srList = nullptr;
    void GetUIAndRes() override {
        sldVolume = GetUI<ui::UISlider>("sldVolume");
        iptName = GetUI<ui::UIInputField>("iptName");
        srWords = GetUI<ui::UIScrollRect>("srWords");
        srList = GetUI<ui::UIScrollRectLoop>("srList");
    }
    void OnCreate() override {
        srList->SetItem(*Find("srList/Content/cell"));
        srList->SetCallback([](ui::UIBehaviour&, int) {});
        srList->SetCount(30);
        srList->RefillItems();
    }
    engine::GameObject* Find(const std::string& path) { return gameObject()->Find(path); }
};

// A popup that starts an animation lock as it opens, as most screens do.
class LockingPopup : public PopupB {
public:
    void OnCreate() override {
        PopupB::OnCreate();
        LockInput("PopupAnimIn");
    }
};

class ListenerDispatchTest : public UiTest {
protected:
    void SetUp() override {
        panel = ui::UIMgr::CreatePanel<InputsPanel>();
        ASSERT_NE(panel, nullptr);
    }
    void Type(const std::string& text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        snprintf(e.text.text, sizeof e.text.text, "%s", text.c_str());
        input.QueueSdlEvent(e);
        input.ProcessQueued();
    }
    InputsPanel* panel = nullptr;
};

// Each listener opens a popup, which switches input off while the pointer (or key) that drove
// the listener is still being delivered.
TEST_F(ListenerDispatchTest, AListenerThatOpensALockingPanelLeavesTheDeliveryIntact) {
    auto open = [] { ui::UIMgr::CreatePanel<LockingPopup>(); };
    struct Case {
        const char* name;
        std::function<void()> listen;
        std::function<void()> gesture;
    };
    std::vector<Case> cases = {
        {"slider pressed", [&] { panel->sldVolume->SetOnValueChanged([&](float) { open(); }); },
         [&] { input.PointerDown(0, Centre("InputsPanel/sldVolume") + engine::Vec2(200, 0)); }},
        {"scroll view dragged", [&] { panel->srWords->SetOnValueChanged([&](engine::Vec2) { open(); }); },
         [&] {
             engine::Vec2 c = Centre("InputsPanel/srWords");
             input.PointerDown(0, c);
             for (int i = 1; i <= 6; ++i) input.PointerMove(0, c + engine::Vec2(0, 15.f * i));
         }},
        {"recycling list dragged", [&] { panel->srList->SetOnValueChanged([&](engine::Vec2) { open(); }); },
         [&] {
             engine::Vec2 c = Centre("InputsPanel/srList");
             input.PointerDown(0, c);
             for (int i = 1; i <= 6; ++i) input.PointerMove(0, c + engine::Vec2(0, 15.f * i));
         }},
        {"input field typed into", [&] { panel->iptName->SetOnValueChanged([&](const std::string&) { open(); }); },
         [&] {
             Tap("InputsPanel/iptName");
             Type("Ruth");
         }},
    };
    for (auto& c : cases) {
        c.listen();
        c.gesture();
        ASSERT_NE(ui::UIMgr::GetPanel<LockingPopup>(), nullptr) << c.name;
        EXPECT_FALSE(input.Enabled()) << c.name;
        EXPECT_EQ(input.Pointer(0), nullptr) << c.name;  // the press was let go
        // Locked input ignores the rest of the gesture.
        input.PointerUp(0, {540, 960});
        ui::UIMgr::ClosePanel<LockingPopup>();
        EXPECT_TRUE(input.Enabled()) << c.name;
        EXPECT_TRUE(ui::UIUtil::EsDisableDic().empty()) << c.name;
        panel->sldVolume->SetOnValueChanged(nullptr);
        panel->srWords->SetOnValueChanged(nullptr);
        panel->srList->SetOnValueChanged(nullptr);
        panel->iptName->SetOnValueChanged(nullptr);
        Frames(1);
    }
}

// A listener installed through a wrapper stops with the wrapper, even where the control lives on.
TEST_F(ListenerDispatchTest, ListenersDieWithTheirWrapper) {
    int heard = 0, n = 0;  // each drive sets a new value, so the control reports a change
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ui::UIComponent>()> wrapAndListen;
        std::function<void()> drive;
    };
    engine::GameObject* sld = panel->Find("sldVolume");
    engine::GameObject* ipt = panel->Find("iptName");
    engine::GameObject* sr = panel->Find("srWords");
    engine::GameObject* list = panel->Find("srList");
    std::vector<Case> cases = {
        {"slider", [&] { auto w = std::make_unique<ui::UISlider>(*sld); w->SetOnValueChanged([&](float) { ++heard; }); return w; },
         [&] { sld->GetComponent<engine::Slider>()->SetValue(0.1f * static_cast<float>(++n % 9)); }},
        {"input field value",
         [&] { auto w = std::make_unique<ui::UIInputField>(*ipt); w->SetOnValueChanged([&](const std::string&) { ++heard; }); return w; },
         [&] { ipt->GetComponent<engine::InputField>()->SetText("Naomi" + std::to_string(++n)); }},
        {"input field end",
         [&] { auto w = std::make_unique<ui::UIInputField>(*ipt); w->SetOnEndEdit([&](const std::string&) { ++heard; }); return w; },
         [&] { ipt->GetComponent<engine::InputField>()->onEndEdit.Invoke("Boaz"); }},
        {"scroll view",
         [&] { auto w = std::make_unique<ui::UIScrollRect>(*sr); w->SetOnValueChanged([&](engine::Vec2) { ++heard; }); return w; },
         [&] { sr->GetComponent<engine::ScrollRect>()->SetNormalizedPosition({0, 0.1f * static_cast<float>(++n % 9)}); }},
        {"recycling list",
         [&] { auto w = std::make_unique<ui::UIScrollRectLoop>(*list); w->SetOnValueChanged([&](engine::Vec2) { ++heard; }); return w; },
         [&] { list->GetComponent<engine::LoopScrollRect>()->onValueChanged.Invoke({0, 0.3f}); }},
    };
    for (auto& c : cases) {
        heard = 0;
        auto wrapper = c.wrapAndListen();
        c.drive();
        EXPECT_EQ(heard, 1) << c.name;
        wrapper.reset();
        c.drive();
        EXPECT_EQ(heard, 1) << c.name;
    }
}

}  // namespace
}  // namespace uitest
