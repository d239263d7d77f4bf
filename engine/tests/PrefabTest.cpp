/*
 * Checks how layout JSON becomes a cached template and then instances, both on the main thread and
 * through workers. Layout text goes into an in-memory source behind the AssetStore, from which the
 * loader reads it. Load and Parse answer at once, LoadAsync hands its result over only when a
 * frame is run, and Prefetch leaves its result for the next load. Trees built by different routes
 * are compared as text. The source's file map has no lock, so a test must finish filling it before
 * it starts any work on a worker.
 */
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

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
    // A path that is not in the map gives nullopt, which is how the missing-file cases arise. A
    // found file is copied into fresh bytes, so the caller's data does not depend on the map.
    std::optional<engine::Bytes> Read(const std::string& path) override {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return engine::Bytes(it->second.begin(), it->second.end());
    }
    bool Exists(const std::string& path) override { return files.count(path) > 0; }
};

struct Fixture {
    engine::Context ctx;
    // Not owned: the store holds the source, so this pointer is good only while the context lives
    // and the source stays installed. It is taken before the move, which leaves the unique_ptr
    // empty.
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
    // The layout gives its root no name, so the root takes the file's base name: Box.prefab
    // becomes Box.
    EXPECT_EQ(o->Name(), "Box");
    EXPECT_TRUE(o->ActiveInHierarchy());
    EXPECT_EQ(o->GetComponent<engine::Canvas>()->sortingOrder, 5);
    auto* ub = o->GetComponent<engine::UIBehaviourData>();
    ASSERT_NE(ub, nullptr);
    // Enum names in the JSON are stored as numbers: PopupLayer is 2 here, and the control type
    // Button below is 3.
    EXPECT_EQ(ub->layerType, 2);
    EXPECT_TRUE(ub->haveMask);
    EXPECT_NEAR(ub->maskColor.a, 128 / 255.f, 1e-3);
    ASSERT_EQ(ub->uiControls.size(), 1u);
    engine::GameObject* btn = o->Find("btnClose");
    ASSERT_NE(btn, nullptr);
    // References point at the instance, not at the loaded template.
    EXPECT_EQ(ub->uiControls[0].target.Get(), btn);
    EXPECT_EQ(ub->uiControls[0].type, 3);
    // The path "btnClose" sits on a component of btnClose itself and still resolves, because
    // reference paths start at the layout's root and not at the object that holds them.
    EXPECT_EQ(&btn->GetComponent<engine::Button>()->targetGraphic.Get()->gameObject(), btn);
    ASSERT_EQ(ub->uiResItems.size(), 2u);
    // The keys (0, 0) and (1, 2) put the curve at 1 halfway through.
    EXPECT_NEAR(ub->uiResItems[0].curve.Evaluate(0.5f), 1, 1e-4);
    EXPECT_EQ(ub->uiResItems[1].obj, "Assets/App/Sprite/Icon.png");
    auto corners = btn->Rect().WorldCorners();
    // Anchor and pivot are both the top-right corner, so the position moves that corner directly:
    // on a 1080 by 1920 canvas, 1080 - 10 = 1070 and 1920 - 20 = 1900. Index 2 is the top-right
    // corner.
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
    // The first entry names its instance; the second does not and falls back to the included
    // file's base name.
    EXPECT_EQ(bar->Child(0)->Name(), "Gold");
    EXPECT_EQ(bar->Child(1)->Name(), "Coin");
    EXPECT_EQ(bar->Child(0)->Rect().AnchoredPosition(), engine::Vec2(100, 0));
    // The entry overrides only the position, so the size of 50 by 50 from Coin.prefab has to stay.
    // An override replaces the fields it gives, not the whole rectangle.
    EXPECT_EQ(bar->Child(0)->Rect().SizeDelta(), engine::Vec2(50, 50));
    EXPECT_NE(bar->Child(1)->GetComponent<engine::LayoutElement>(), nullptr);
    EXPECT_NE(bar->Find("Gold/txtCount"), nullptr);
}

// A layout that must be refused. The expected part is searched for anywhere in the message, so a
// row may leave out the file name or the pointer.
struct BadLayout {
    const char* text;
    const char* expect;  // part of the error
};
// Every row is stored and loaded as Assets/Bad.prefab, which is what makes the row that includes
// that path include itself. The two huge numbers fail at different stages: 1e300 fits a double and
// is refused by the field's range, while 1e400 overflows a double and is refused as JSON.
const BadLayout kBadLayouts[] = {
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
        {R"({"components": [{"type": "Image", "sprite": "Assets/NoSuch.png"}]})", "/components/0/sprite: sprite not found"},
        {R"({"components": [{"type": "Image", "material": "Assets/NoSuch.mat"}]})", "Assets/NoSuch.mat: material not found"},
        // Pointers into lists within lists, and into a value's own parts.
        {R"({"children": [{"name": "a"}, {"name": "b", "children": [{"name": "c", "rect": {"pos": [0, "x"]}}]}]})",
         "Assets/Bad.prefab: /children/1/children/0/rect/pos/1: a number expected"},
        {R"({"components": [{"type": "UIBehaviour", "uiResItems": [{"type": "AnimationCurve", "name": "c", "curve": [[0, 0], [1, "x"]]}]}]})",
         "Assets/Bad.prefab: /components/0/uiResItems/0/curve/1/1: a number expected"},
        {R"({"components": [{"type": "Canvas"}, {"type": "Image", "color": [1, 1, "x"]}]})",
         "Assets/Bad.prefab: /components/1/color/2: a number expected"},
        {R"({"children": [{"name": "a", "components": [{"type": "Text", "fontSize": 12, "lineSpacing": "wide"}]}]})",
         "Assets/Bad.prefab: /children/0/components/0/lineSpacing: a number expected"},
        {R"({"children": [{"name": "a", "children": [{"name": "b/c"}]}]})", "Assets/Bad.prefab: /children/0/children/0/name: a name cannot hold '/'"},
};

TEST(Prefab, BadLayoutsAreRefusedWithTheFileAndPointer) {
    for (const BadLayout& c : kBadLayouts) {
        // A new context for each row, so nothing cached from the previous Bad.prefab can answer
        // for this one.
        Fixture f;
        f.files->files["Assets/Bad.prefab"] = c.text;
        engine::LogCapture log;
        std::string error;
        EXPECT_EQ(f.loader.Load("Assets/Bad.prefab", &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.expect), std::string::npos) << "error: " << error << "\nexpected: " << c.expect;
        // The error goes two ways, to the caller's string and to the log, and both must carry the
        // same detail.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.expect)) << c.text;
    }
}

// Off the main thread a bad layout fails the same way: nothing handed over, the same error
// logged, on the main thread when the load is handed over.
TEST(Prefab, BadLayoutsReadOnAWorkerFailAsOnTheMainThread) {
    for (const BadLayout& c : kBadLayouts) {
        Fixture f;
        f.files->files["Assets/Bad.prefab"] = c.text;
        engine::LogCapture log;
        // The handed-over pointer is null both before the callback and after a failure, so this
        // flag is what tells a failed load from a callback that never ran.
        bool called = false;
        std::shared_ptr<const engine::Prefab> got;
        f.loader.LoadAsync("Assets/Bad.prefab", [&](auto p) { called = true, got = std::move(p); });
        // Nothing may be logged yet, even if the worker has already found the error: it is held
        // back until the frame below hands the load over.
        EXPECT_TRUE(log.Lines().empty()) << c.text;
        f.ctx.Frame().RunFrames(1, 1.0 / 60);
        EXPECT_TRUE(called) << c.text;
        EXPECT_EQ(got, nullptr) << c.text;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.expect)) << c.text;
    }
}

// The tree's paths, names, flags, rectangles, component kinds and the objects its references
// point at (as paths from the root): what a panel binds to.
std::string Describe(const engine::GameObject& root) {
    std::string out;
    // Turns a reference into a path that can be compared between trees. A reference that leaves
    // the tree, for example one still aimed at the template from a copy, shows as "<outside>"
    // instead of a path that looks right. The root is tested separately, so that it counts as
    // inside.
    auto path = [&root](engine::ObjectHandle h) -> std::string {
        const engine::GameObject* o = h.Get();
        if (!o) return "<none>";
        if (o != &root && !o->IsDescendantOf(root)) return "<outside>";
        return o->Path();
    };
    // A depth-first walk with its own stack. Children are pushed last to first, so the first child
    // is popped first and the lines follow sibling order; a swapped pair of siblings therefore
    // changes the text.
    std::vector<const engine::GameObject*> stack{&root};
    while (!stack.empty()) {
        const engine::GameObject* o = stack.back();
        stack.pop_back();
        const engine::RectTransform& r = o->Rect();
        out += o->Path() + (o->ActiveSelf() ? " on" : " off") + " layer " + std::to_string(o->Layer()) + " rect " +
               std::to_string(r.AnchorMin().x) + "," + std::to_string(r.AnchorMax().y) + "," +
               std::to_string(r.SizeDelta().x) + "," + std::to_string(r.AnchoredPosition().y) + "\n";
        for (const auto& c : o->Components()) {
            // The type name's spelling depends on the compiler, which does no harm as long as both
            // descriptions come from the same run. It should not be compared with a fixed string.
            out += "  " + std::string(typeid(*c).name()) + (c->Enabled() ? "" : " disabled");
            if (auto* b = dynamic_cast<const engine::Selectable*>(c.get()))
                out += " target " + path(b->targetGraphic.Object());
            if (auto* u = dynamic_cast<const engine::UIBehaviourData*>(c.get()))
                for (const auto& control : u->uiControls) out += " control " + path(control.target);
            out += "\n";
        }
        for (size_t i = o->ChildCount(); i-- > 0;) stack.push_back(o->Child(i));
    }
    return out;
}

TEST(Prefab, LayoutsReadOnWorkersAreHandedOverInStartOrderAsTheMainThreadBuildsThem) {
    Fixture f;
    f.files->files["Assets/Coin.prefab"] = R"({"components": [{"type": "Image"}],
                                              "children": [{"name": "txtCount", "components": [{"type": "Text", "text": "0"}]}]})";
    std::vector<std::string> paths;
    for (int i = 0; i < 12; ++i) {
        std::string children;
        // Panel i gets i + 1 buttons, from 1 up to 12, so the loads differ in size and may finish
        // in another order than they started. Each button targets itself by name, which gives
        // every panel references to resolve.
        for (int k = 0; k <= i; ++k) {
            children += std::string(k ? "," : "") + R"({"name": "btn)" + std::to_string(k) +
                        R"(", "components": [{"type": "Image"}, {"type": "Button", "targetGraphic": "btn)" +
                        std::to_string(k) + R"("}]})";
        }
        children += R"(, {"prefab": "Assets/Coin.prefab", "name": "Gold"})";
        const std::string path = "Assets/Panel" + std::to_string(i) + ".prefab";
        f.files->files[path] = R"({"components": [{"type": "UIBehaviour", "uiControls": [{"type": "Button", "target": "btn0"},
                                  {"type": "Text", "target": "Gold/txtCount"}]}], "children": [)" + children + "]}";
        paths.push_back(path);
    }
    engine::LogCapture log;
    std::vector<std::string> order;
    std::vector<std::shared_ptr<const engine::Prefab>> got;
    for (const std::string& path : paths)
        f.loader.LoadAsync(path, [&, path](auto p) {
            order.push_back(path);
            got.push_back(std::move(p));
        });
    // No callback may run inside LoadAsync itself; callers can rely on finishing their own setup
    // first.
    EXPECT_TRUE(order.empty());
    EXPECT_GT(f.loader.WorkerCount(), 0u);
    f.ctx.Frame().RunFrames(1, 1.0 / 60);
    // A single frame has to deliver all twelve, in the order they were started, whichever worker
    // finished first.
    EXPECT_EQ(order, paths);
    ASSERT_EQ(got.size(), paths.size());
    auto& world = f.ctx.Get<engine::World>();
    for (size_t i = 0; i < paths.size(); ++i) {
        ASSERT_NE(got[i], nullptr) << paths[i];
        // In the scene's world, found by id, and cached: a load now finds it.
        EXPECT_EQ(world.Find(got[i]->Root().Id()), &got[i]->Root());
        EXPECT_EQ(f.loader.Load(paths[i]), got[i]);
        std::string error;
        auto bytes = f.files->Read(paths[i]);
        // Builds the same text again on the main thread as the yardstick. Parse takes the text
        // directly and returns a separate tree, so the comparison is not between the cached layout
        // and itself.
        auto here = f.loader.Parse(std::string(bytes->begin(), bytes->end()), paths[i], error);
        ASSERT_NE(here, nullptr) << error;
        EXPECT_EQ(Describe(got[i]->Root()), Describe(here->Root())) << paths[i];
        // An instance's references point into the instance.
        engine::GameObject& copy = got[i]->Instantiate();
        auto* ub = copy.GetComponent<engine::UIBehaviourData>();
        ASSERT_NE(ub, nullptr);
        // Objects are compared by address here. The descriptions hold only paths, and those would
        // be the same for a reference into the template and one into the copy.
        EXPECT_EQ(ub->uiControls[0].target.Get(), copy.Find("btn0"));
        EXPECT_EQ(ub->uiControls[1].target.Get(), copy.Find("Gold/txtCount"));
        EXPECT_EQ(&copy.Find("btn0")->GetComponent<engine::Button>()->targetGraphic.Get()->gameObject(), copy.Find("btn0"));
    }
    EXPECT_TRUE(log.Lines().empty());
}

// The asynchronous load is still waiting for its frame when Load finishes the same path. Both
// callers must end up with the same pointer, so that one path never has two templates in use.
TEST(Prefab, ALayoutReadOnTheMainThreadMeanwhileIsTheOneHandedOver) {
    Fixture f;
    f.files->files["Assets/Coin.prefab"] = R"({"components": [{"type": "Image"}]})";
    std::shared_ptr<const engine::Prefab> handed;
    f.loader.LoadAsync("Assets/Coin.prefab", [&](auto p) { handed = std::move(p); });
    auto here = f.loader.Load("Assets/Coin.prefab");
    ASSERT_NE(here, nullptr);
    f.ctx.Frame().RunFrames(1, 1.0 / 60);
    EXPECT_EQ(handed, here);
}

// A source that notes which thread read each path.
class ThreadNotingSource : public MemorySource {
public:
    std::optional<engine::Bytes> Read(const std::string& path) override {
        {
            std::lock_guard lock(mutex);
            // A later read overwrites the earlier one. If the main thread read the file again
            // after a worker had, its id would stand here and the test below would notice.
            readers[path] = std::this_thread::get_id();
        }
        return MemorySource::Read(path);
    }
    std::thread::id ReaderOf(const std::string& path) {
        std::lock_guard lock(mutex);
        // Asking for a path that was not read adds a default id, which belongs to no running
        // thread.
        return readers[path];
    }
    std::mutex mutex;
    std::map<std::string, std::thread::id> readers;
};

TEST(Prefab, APrefetchedLayoutIsReadOnAWorkerAndTakenByTheFirstLoad) {
    const std::string good = R"({"components": [{"type": "UIBehaviour", "uiControls": [{"type": "Button", "target": "btn"}]}],
                                 "children": [{"name": "btn", "components": [{"type": "Image"}, {"type": "Button", "targetGraphic": "btn"}]}]})";
    const std::string bad = R"({"children": [{"name": "btn", "components": [{"type": "Sprocket"}]}]})";
    // The text is held by pointer so that the loop can recognise the bad layout by address; the
    // strings must outlive the table.
    struct Case {
        const char* name;
        const std::string* text;
        bool async;
    };
    const Case cases[] = {{"taken by Load", &good, false}, {"taken by LoadAsync", &good, true}, {"a bad one, by Load", &bad, false}};
    for (const Case& c : cases) {
        engine::Context ctx;
        auto source = std::make_unique<ThreadNotingSource>();
        ThreadNotingSource* files = source.get();
        ctx.Get<engine::AssetStore>().SetSource(std::move(source));
        auto& loader = ctx.Get<engine::PrefabLoader>();
        files->files["Assets/P.prefab"] = *c.text;
        engine::LogCapture log;
        loader.Prefetch("Assets/P.prefab");
        // The second call must neither fail nor log, even though the first may still be in
        // progress.
        loader.Prefetch("Assets/P.prefab");  // once is enough
        EXPECT_TRUE(log.Lines().empty()) << c.name;
        std::shared_ptr<const engine::Prefab> got;
        std::string error;
        if (c.async) {
            loader.LoadAsync("Assets/P.prefab", [&](auto p) { got = std::move(p); });
            // Even when the layout may already be read, the callback waits for a frame, so its
            // timing does not depend on an earlier prefetch.
            EXPECT_EQ(got, nullptr) << c.name;
            ctx.Frame().RunFrames(1, 1.0 / 60);
        } else {
            got = loader.Load("Assets/P.prefab", &error);
        }
        // The load must use what the worker read. Had it gone back to the source on this thread,
        // this thread's id would be the one noted.
        EXPECT_NE(files->ReaderOf("Assets/P.prefab"), std::this_thread::get_id()) << c.name;
        if (c.text == &bad) {
            EXPECT_EQ(got, nullptr) << c.name;
            EXPECT_NE(error.find("/children/0/components/0/type: unknown component type"), std::string::npos) << error;
            // Exactly one line: the prefetch keeps quiet about the failure, and the load that
            // takes the result reports it once.
            EXPECT_EQ(log.Lines().size(), 1u) << c.name;
            continue;
        }
        ASSERT_NE(got, nullptr) << c.name;
        EXPECT_TRUE(log.Lines().empty()) << c.name;
        // A prefetched layout enters the cache like any other, so a second load returns the same
        // pointer.
        EXPECT_EQ(loader.Load("Assets/P.prefab"), got) << c.name;
        std::string parseError;
        auto here = loader.Parse(good, "Assets/P.prefab", parseError);
        ASSERT_NE(here, nullptr) << parseError;
        EXPECT_EQ(Describe(got->Root()), Describe(here->Root())) << c.name;
    }
}

// The suite has its own name because gtest runs suites ending in DeathTest before the others, when
// fewer threads are likely to be running.
TEST(PrefabDeathTest, AWorkerThreadReachingForTheContextStopsTheProcess) {
    // The threadsafe style runs the test binary afresh for the dying process instead of continuing
    // from a plain fork, which matters because the statement starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            engine::Context ctx;
            std::thread([] {
                // This object marks the thread as a worker for as long as it lives, so it must
                // exist before the context is asked for. The context outside gives Current()
                // something to find, which leaves the thread as the reason for the stop.
                engine::WorkerThread worker;
                (void)engine::Context::Current();
            }).join();
        },
        "reached from a worker thread");
}

}  // namespace
