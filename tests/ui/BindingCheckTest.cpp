// The binding check names the panel, the widget and the layout of every lookup that fails.
#include <gmock/gmock.h>

#include "TestPanels.h"
#include "ui/BindingCheck.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// PopupA's layout, bound by classes that get it right and wrong.
template <class Binding>
class OnPopupA : public ui::UIPanel {
public:
    // Every class made from this template loads the same layout, so a difference in the report
    // comes from its Binding alone.
    std::string PrefabPath() const override { return std::string(ui::UIMgr::kPanelFolder) + "PopupA.prefab"; }
    // The binding holds no state: it is made for this call and does its lookups on the panel it is
    // given.
    void GetUIAndRes() override { Binding{}(*this); }
    void OnCreate() override { ADD_FAILURE() << "the check never creates the panel"; }
};
// The control case: the widget exists and has the kind asked for, so the report must be empty.
struct Right {
    void operator()(ui::UIPanel& p) const { p.GetUI<ui::UIButton>("btnClose"); }
};
struct Misspelt {
    void operator()(ui::UIPanel& p) const { p.GetUI<ui::UIButton>("btnClsoe"); }
};
// The name is right but the widget is a button, which must give a different message from a name
// that is not there.
struct WrongKind {
    void operator()(ui::UIPanel& p) const { p.GetUI<ui::UIText>("btnClose"); }
};
// Two lookups fail in one panel, and both must be reported in the order they were made; the first
// failure must not end the check.
struct MissingRes {
    void operator()(ui::UIPanel& p) const {
        p.GetRes<engine::Sprite>("imgStar");
        p.GetResCurve("bounce");
    }
};
// The bindings get named classes because each report line begins with the panel's class name.
class RightPanel : public OnPopupA<Right> {};
class MisspeltPanel : public OnPopupA<Misspelt> {};
class WrongKindPanel : public OnPopupA<WrongKind> {};
class MissingResPanel : public OnPopupA<MissingRes> {};

class BindingCheckTest : public UiTest {};

TEST_F(BindingCheckTest, EachFailedLookupIsNamedWithPanelWidgetAndLayout) {
    const std::string layout = "Assets/App/Res/Panel/PopupA.prefab";
    struct Case {
        const char* name;
        std::vector<std::string> problems;
        std::vector<std::string> expected;
    };
    // The checks run while this list is being built, so all of them are over before the first
    // comparison and before the log is read.
    std::vector<Case> cases = {
        {"right", ui::BindingCheck::Check<RightPanel>(), {}},
        {"misspelt", ui::BindingCheck::Check<MisspeltPanel>(),
         {"MisspeltPanel: widget btnClsoe (UIButton) is not in " + layout}},
        {"wrong kind", ui::BindingCheck::Check<WrongKindPanel>(),
         {"WrongKindPanel: widget btnClose is a UIButton, bound as UIText, in " + layout}},
        {"missing resources", ui::BindingCheck::Check<MissingResPanel>(),
         {"MissingResPanel: resource imgStar (Sprite) is not in " + layout,
          "MissingResPanel: curve bounce is not in " + layout}},
        {"sub-component", ui::BindingCheck::Check<CoinBarSubC>(), {}},
    };
    for (auto& c : cases) EXPECT_EQ(c.problems, c.expected) << c.name;
    // The lookups keep their own log lines, and nothing is left open or locked.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "不存在这个UI控件！UIButton:btnClsoe"));
    // These three look for traces of a check: a panel still listed as open, a lock on the escape
    // key, or a layout left under the UI root.
    EXPECT_TRUE(ui::UIMgr::OpenPanels().empty());
    EXPECT_TRUE(ui::UIUtil::EsDisableDic().empty());
    EXPECT_EQ(ui::UIMgr::UIRoot()->Find("PopupA"), nullptr);
}

TEST_F(BindingCheckTest, ALayoutThatDoesNotLoadIsNamed) {
    EXPECT_THAT(ui::BindingCheck::Check<MissingPanel>(),
                ElementsAre("MissingPanel: layout Assets/App/Res/Panel/MissingPanel.prefab does not load"));
    // A broken layout names the reason the loader logged.
    ui::UIMgr::SetLayoutLoader([](const std::string& path, ui::LayoutDone done) {
        std::string error;
        auto prefab = engine::Context::Current().Get<engine::PrefabLoader>().Parse("{\"children\": 3}", path, error);
        // Logged before done is called, so the reason is already in the log when the check
        // receives the null layout.
        if (!prefab) engine::Log::Error(error);
        done(prefab);
    });
    // RightPanel binds correctly on the real layout, so the one problem expected here can only be
    // the layout itself.
    auto problems = ui::BindingCheck::Check<RightPanel>();
    ASSERT_EQ(problems.size(), 1u);
    // The match stops after the colon, leaving the wording of the reason to the loader.
    EXPECT_THAT(problems[0], ::testing::StartsWith("RightPanel: layout Assets/App/Res/Panel/PopupA.prefab does not load: "));
}

// Registered classes are listed by name, whatever the order their files registered them in.
LAMPLIGHT_CHECK_BINDINGS(MisspeltPanel);
LAMPLIGHT_CHECK_BINDINGS(RightPanel);

TEST_F(BindingCheckTest, RegistrationIsOneLineBesideTheClass) {
    std::vector<std::string> names;
    for (auto& e : ui::BindingCheck::Registered()) names.push_back(e.className);
    // ElementsAre compares the whole list, so another class registered in this test program has to
    // be added here.
    EXPECT_THAT(names, ElementsAre("MisspeltPanel", "RightPanel"));
    // Entry 0 is MisspeltPanel, as the list above shows. Checking through the entry, without
    // naming the class, must find the same misspelt widget.
    auto problems = ui::BindingCheck::Check(ui::BindingCheck::Registered()[0]);
    EXPECT_THAT(problems, ElementsAre(::testing::HasSubstr("btnClsoe")));
}

}  // namespace
}  // namespace uitest
