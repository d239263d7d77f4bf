// Every layout the game ships, read on the layout workers from the source tree and from the
// built package, is the tree the main thread builds from the same bytes: objects, rectangles,
// components with their settings, and the objects their references point at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "content/ResMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/assets/AssetStore.h"
#include "engine/prefab/Prefab.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBehaviourData.h"
#include "frame/GameManager.h"
#include "ui/LayoutComponents.h"
#include "ui/TouchComponents.h"
#include "ui/Visuals.h"

namespace {

namespace fs = std::filesystem;

// Gathers the regular files with a .prefab extension anywhere below Assets, as forward-slash paths
// relative to the source root. The same strings serve as load paths and as the expected callback
// order.
std::vector<std::string> ShippedLayouts() {
    const fs::path root = engine::AssetStore::FindSourceRoot();
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root / "Assets"))
        if (entry.is_regular_file() && entry.path().extension() == ".prefab")
            paths.push_back(entry.path().lexically_relative(root).generic_string());
    // Directory iteration has no specified order, so sorting makes the request order repeatable
    // from run to run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// std::to_string writes six decimals, so 0.5 becomes 0.500000 and a difference smaller than that
// does not show in the comparison.
std::string Number(float v) { return std::to_string(v); }
std::string Pair(engine::Vec2 v) { return Number(v.x) + "," + Number(v.y); }
std::string Colour(engine::Color c) { return Number(c.r) + "," + Number(c.g) + "," + Number(c.b) + "," + Number(c.a); }

// One line per object and per component; references as paths within the tree.
std::string Describe(const engine::GameObject& root) {
    // Turns a reference into text that can be compared between two separately built trees, where
    // handles themselves would differ. An empty reference and one that leaves the tree get markers
    // of their own, and the test searches for the second marker.
    auto path = [&root](engine::ObjectHandle h) -> std::string {
        const engine::GameObject* o = h.Get();
        if (!o) return "<none>";
        if (o != &root && !o->IsDescendantOf(root)) return "<outside the tree>";
        return o->Path();
    };
    std::string out;
    // An explicit stack walks the tree depth first, starting with the root itself.
    std::vector<const engine::GameObject*> stack{&root};
    while (!stack.empty()) {
        const engine::GameObject* o = stack.back();
        stack.pop_back();
        const engine::RectTransform& r = o->Rect();
        out += o->Path() + (o->ActiveSelf() ? " on" : " off") + " layer " + std::to_string(o->Layer()) + " anchors " +
               Pair(r.AnchorMin()) + " " + Pair(r.AnchorMax()) + " pivot " + Pair(r.Pivot()) + " size " +
               Pair(r.SizeDelta()) + " pos " + Pair(r.AnchoredPosition()) + " rot " + Number(r.RotationZ()) +
               " scale " + Number(r.LocalScale().x) + "," + Number(r.LocalScale().y) + "\n";
        for (const auto& c : o->Components()) {
            const engine::Component* k = c.get();
            // Dereferencing the pointer makes typeid report the component's real class. The
            // spelling depends on the compiler, which does not matter because both descriptions
            // come from the same process.
            out += "  " + std::string(typeid(*k).name()) + (k->Enabled() ? "" : " disabled");
            // These are separate tests, not an else-if chain, so a component that matches several
            // types contributes the fields of each one.
            if (auto* g = dynamic_cast<const engine::Graphic*>(k))
                out += " colour " + Colour(g->GetColor()) + (g->RaycastTarget() ? " raycast" : "") + " material " +
                       std::to_string(static_cast<int>(g->Preset()));
            if (auto* i = dynamic_cast<const engine::Image*>(k))
                out += " sprite " + i->SpritePath() + " fill " + Number(i->FillAmount());
            if (auto* t = dynamic_cast<const engine::Text*>(k))
                out += " text \"" + t->GetText() + "\" font " + t->Style().font + " " + std::to_string(t->Style().fontSize);
            if (auto* s = dynamic_cast<const engine::Selectable*>(k)) out += " graphic " + path(s->targetGraphic.Object());
            if (auto* t = dynamic_cast<const engine::Toggle*>(k)) out += " check " + path(t->graphic.Object());
            if (auto* s = dynamic_cast<const engine::Slider*>(k))
                out += " fill " + path(s->fillRect) + " handle " + path(s->handleRect);
            if (auto* d = dynamic_cast<const engine::Dropdown*>(k)) out += " caption " + path(d->captionText.Object());
            if (auto* f = dynamic_cast<const engine::InputField*>(k))
                out += " text " + path(f->textComponent.Object()) + " placeholder " + path(f->placeholder.Object());
            if (auto* s = dynamic_cast<const engine::ScrollRect*>(k))
                out += " content " + path(s->content) + " viewport " + path(s->viewport);
            if (auto* s = dynamic_cast<const engine::LoopScrollRect*>(k)) out += " item " + path(s->itemTemplate);
            if (auto* t = dynamic_cast<const ui::TextOnCurveRobust*>(k)) out += " tmp " + path(t->tmp.Object());
            if (auto* a = dynamic_cast<const ui::AutoPlaySprites*>(k)) out += " image " + path(a->image.Object());
            if (auto* m = dynamic_cast<const ui::MatchPerspectiveToOrtho*>(k))
                out += " cameras " + path(m->orthographicCamera.Object()) + " " + path(m->perspectiveCamera.Object());
            if (auto* n = dynamic_cast<const ui::ScrollRectNest*>(k))
                out += " parents " + path(n->parentScrollRect.Object()) + " " + path(n->parentLoopScrollRect.Object());
            // The mask colour is written only when haveMask is set, so a difference in an inactive
            // mask colour is not reported.
            if (auto* u = dynamic_cast<const engine::UIBehaviourData*>(k)) {
                out += " layer " + std::to_string(u->layerType) + (u->haveMask ? " mask " + Colour(u->maskColor) : "");
                for (const auto& control : u->uiControls)
                    out += " control " + std::to_string(control.type) + " " + path(control.target);
                for (const auto& res : u->uiResItems) out += " res " + std::to_string(res.type) + " " + res.name + " " + res.obj;
            }
            out += "\n";
        }
        // Children are pushed last to first so that the first child is popped next, which keeps
        // the lines in sibling order. Testing before the decrement lets the unsigned index stop at
        // zero and skips objects without children.
        for (size_t i = o->ChildCount(); i-- > 0;) stack.push_back(o->Child(i));
    }
    return out;
}

// The parameter selects where the layouts come from: 0 is the source tree and 1 the built package.
class WorkerLayoutsTest : public ::testing::TestWithParam<int> {};

TEST_P(WorkerLayoutsTest, ReadOnWorkersEachIsTheTreeTheMainThreadBuilds) {
    engine::Context ctx;
    ctx.GetClock().SetVirtual(true);
    frame::GameManager::Create({frame::BaseUtil::Environment::Develop, GetParam(), GetParam() == 0});
    content::ResMgr::SetLocations({engine::AssetStore::FindSourceRoot(), LAMPLIGHT_TEST_TABLES_DIR, LAMPLIGHT_TEST_PACKAGE_DIR});
    ui::RegisterLayoutComponents();
    bool open = false;
    content::ResMgr::Initialize([&] { open = true; });
    // Initialisation finishes through a callback, so frames are run until it fires, ten at most,
    // so that a failed start ends the test instead of hanging it.
    for (int i = 0; i < 10 && !open; ++i) ctx.Frame().RunFrames(1, 1.0 / 60);
    ASSERT_TRUE(open);

    const std::vector<std::string> paths = ShippedLayouts();
    // Without a minimum count, a wrong root that yields few or no layouts would let the comparison
    // loop pass with nothing checked.
    ASSERT_GT(paths.size(), 23u);
    // Capture begins after start-up, so the later check for an empty log covers the loading alone.
    engine::LogCapture log;
    auto& loader = ctx.Get<engine::PrefabLoader>();
    std::vector<std::string> order;
    std::vector<std::shared_ptr<const engine::Prefab>> built;
    // The path is captured by copy to name the finished load, while the two result lists are
    // captured by reference and must outlive the callbacks.
    for (const std::string& path : paths)
        loader.LoadAsync(path, [&, path](auto p) {
            order.push_back(path);
            built.push_back(std::move(p));
        });
    // One frame has to deliver all the loads.
    ctx.Frame().RunFrames(1, 1.0 / 60);
    // Equality proves that each request was answered once and in request order. It also makes
    // built[i] belong to paths[i], on which the loop below relies.
    ASSERT_EQ(order, paths);
    // The message is evaluated only on failure, when the log has at least one line, so front() is
    // not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    auto& store = ctx.Get<engine::AssetStore>();
    for (size_t i = 0; i < paths.size(); ++i) {
        ASSERT_NE(built[i], nullptr) << paths[i];
        // Reading through the store's own source gives the comparison the bytes of the location
        // under test, be it tree or package.
        auto bytes = store.Source().Read(paths[i]);
        ASSERT_TRUE(bytes) << paths[i];
        std::string error;
        // This parse runs directly on the test's thread and supplies the reference tree.
        auto here = loader.Parse(std::string(bytes->begin(), bytes->end()), paths[i], error);
        ASSERT_NE(here, nullptr) << error;
        const std::string worker = Describe(built[i]->Root()), main = Describe(here->Root());
        EXPECT_EQ(worker, main) << paths[i];
        // Equality alone would accept two trees with the same stray reference, so the marker is
        // looked for separately.
        EXPECT_EQ(worker.find("<outside the tree>"), std::string::npos) << paths[i];
    }
}

// The generator gives the two parameter values readable names in the test report.
INSTANTIATE_TEST_SUITE_P(Sources, WorkerLayoutsTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "SourceTree" : "BuiltPackage"; });

}  // namespace
