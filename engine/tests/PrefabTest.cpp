#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/assets/AssetStore.h"
#include "engine/prefab/Prefab.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBehaviourData.h"

namespace {

// Layout files held in memory, standing in for the asset tree.
class MemorySource : public engine::AssetSource {
public:
    std::map<std::string, std::string> files;
    std::optional<engine::Bytes> Read(const std::string& path) override {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return engine::Bytes(it->second.begin(), it->second.end());
    }
    bool Exists(const std::string& path) override { return files.count(path) > 0; }
};

struct Fixture {
    engine::Context ctx;
    MemorySource* files;
    engine::PrefabLoader& loader = ctx.Get<engine::PrefabLoader>();
    Fixture() {
        auto src = std::make_unique<MemorySource>();
        files = src.get();
        ctx.Get<engine::AssetStore>().SetSource(std::move(src));
    }
};

TEST(Prefab, BuildsTheTreeWithRectsComponentsAndReferences) {
    Fixture f;
    f.files->files["Assets/App/Res/Panel/Box.prefab"] = R"({
      "rect": {"anchors": "stretch"},
      "components": [
        {"type": "Canvas", "sortingOrder": 5},
        {"type": "UIBehaviour", "layerType": "PopupLayer", "haveMask": true, "maskColor": "#00000080",
         "uiControls": [{"type": "Button", "target": "btnClose"}],
         "uiResItems": [{"type": "AnimationCurve", "name": "pop", "curve": [[0, 0], [1, 2]]},
                        {"type": "Sprite", "name": "icon", "obj": "Assets/App/Sprite/Icon.png"}]}
      ],
      "children": [
        {"name": "btnClose", "rect": {"anchors": "top-right", "pivot": [1, 1], "pos": [-10, -20], "size": [80, 60]},
         "components": [{"type": "Image", "color": "#ff0000"}, {"type": "Button", "targetGraphic": "btnClose"}],
         "children": [{"name": "txtLabel", "active": false, "components": [{"type": "Text", "text": "X", "fontSize": 30}]}]}
      ]
    })";
    engine::GameObject* o = f.loader.Instantiate("Assets/App/Res/Panel/Box.prefab");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Name(), "Box");
    EXPECT_TRUE(o->ActiveInHierarchy());
    EXPECT_EQ(o->GetComponent<engine::Canvas>()->sortingOrder, 5);
    auto* ub = o->GetComponent<engine::UIBehaviourData>();
    ASSERT_NE(ub, nullptr);
    EXPECT_EQ(ub->layerType, 2);
    EXPECT_TRUE(ub->haveMask);
    EXPECT_NEAR(ub->maskColor.a, 128 / 255.f, 1e-3);
    ASSERT_EQ(ub->uiControls.size(), 1u);
    engine::GameObject* btn = o->Find("btnClose");
    ASSERT_NE(btn, nullptr);
    // References point at the instance, not at the loaded template.
    EXPECT_EQ(ub->uiControls[0].target.Get(), btn);
    EXPECT_EQ(ub->uiControls[0].type, 3);
    EXPECT_EQ(&btn->GetComponent<engine::Button>()->targetGraphic.Get()->gameObject(), btn);
    ASSERT_EQ(ub->uiResItems.size(), 2u);
    EXPECT_NEAR(ub->uiResItems[0].curve.Evaluate(0.5f), 1, 1e-4);
    EXPECT_EQ(ub->uiResItems[1].obj, "Assets/App/Sprite/Icon.png");
    auto corners = btn->Rect().WorldCorners();
    EXPECT_NEAR(corners[2].x, 1070, 1e-3);  // top-right corner 10 in, 20 down
    EXPECT_NEAR(corners[2].y, 1900, 1e-3);
    EXPECT_FALSE(o->Find("btnClose/txtLabel")->ActiveSelf());
    // Two instances are independent.
    engine::GameObject* second = f.loader.Instantiate("Assets/App/Res/Panel/Box.prefab");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->Find("btnClose"), btn);
}

TEST(Prefab, NestedLayoutsAreInstancedWithOverrides) {
    Fixture f;
    f.files->files["Assets/Coin.prefab"] = R"({"rect": {"size": [50, 50]}, "components": [{"type": "Image"}],
                                              "children": [{"name": "txtCount", "components": [{"type": "Text", "text": "0"}]}]})";
    f.files->files["Assets/Bar.prefab"] = R"({"children": [
        {"prefab": "Assets/Coin.prefab", "name": "Gold", "rect": {"pos": [100, 0]}},
        {"prefab": "Assets/Coin.prefab", "components": [{"type": "LayoutElement", "preferredWidth": 70}]}]})";
    engine::GameObject* bar = f.loader.Instantiate("Assets/Bar.prefab");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->ChildCount(), 2u);
    EXPECT_EQ(bar->Child(0)->Name(), "Gold");
    EXPECT_EQ(bar->Child(1)->Name(), "Coin");
    EXPECT_EQ(bar->Child(0)->Rect().AnchoredPosition(), engine::Vec2(100, 0));
    EXPECT_EQ(bar->Child(0)->Rect().SizeDelta(), engine::Vec2(50, 50));
    EXPECT_NE(bar->Child(1)->GetComponent<engine::LayoutElement>(), nullptr);
    EXPECT_NE(bar->Find("Gold/txtCount"), nullptr);
}

TEST(Prefab, BadLayoutsAreRefusedWithTheFileAndPointer) {
    struct Case {
        const char* text;
        const char* expect;  // part of the error
    };
    const Case cases[] = {
        {"{", "Assets/Bad.prefab: not valid JSON"},
        {"[]", "Assets/Bad.prefab: /: a layout is a JSON object"},
        {R"({"children": [{"components": []}]})", "/children/0/name: an object needs a name"},
        {R"({"components": [{"type": "Sprocket"}]})", "/components/0/type: unknown component type \"Sprocket\""},
        {R"({"components": [{"type": "Image", "color": "red"}]})", "/components/0/color: a colour"},
        {R"({"components": [{"type": "Image", "colour": "#ffffff"}]})", "/components/0/colour: unknown field \"colour\""},
        {R"({"rect": {"anchors": "middle"}})", "/rect/anchors: unknown anchor preset \"middle\""},
        {R"({"rect": {"size": [1]}})", "/rect/size: [x, y] expected"},
        {R"({"components": [{"type": "Button", "targetGraphic": "Nope"}]})", "/components/0/targetGraphic: no object at \"Nope\""},
        {R"({"components": [{"type": "Text", "alignment": "Left"}]})", "/components/0/alignment: unknown value \"Left\""},
        {R"({"components": [{"type": "Text", "fontSize": 0}]})", "/components/0/fontSize: a size between 1 and 1000"},
        {R"({"children": [{"prefab": "Assets/Missing.prefab"}]})", "/children/0/prefab: Assets/Missing.prefab: layout not found"},
        {R"({"children": [{"prefab": "Assets/Bad.prefab"}]})", "includes itself"},
        {R"({"components": [{"type": "TweenAnimation", "tweens": [{"id": "a", "kind": "wobble", "to": 1}]}]})",
         "/components/0/tweens/0/kind: unknown tween kind \"wobble\""},
        {R"({"components": [{"type": "Image", "fillAmount": 1e300}]})", "/components/0/fillAmount: number out of range"},
        {R"({"components": [{"type": "Image", "fillAmount": 1e400}]})", "Assets/Bad.prefab: not valid JSON"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.files->files["Assets/Bad.prefab"] = c.text;
        engine::LogCapture log;
        std::string error;
        EXPECT_EQ(f.loader.Load("Assets/Bad.prefab", &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.expect), std::string::npos) << "error: " << error << "\nexpected: " << c.expect;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.expect)) << c.text;
    }
}

}  // namespace
