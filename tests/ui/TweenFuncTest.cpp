// Playing the tweens a layout defines on an object, with one completion for all of them.
#include <gmock/gmock.h>

#include "TestPanels.h"
#include "engine/scene/World.h"
#include "frame/BaseUtil.h"

namespace uitest {
namespace {

// Checks the function that BaseUtil::GetDoTwnFunc returns: calling it plays the tweens of one id
// on an object and reports their completion once. Most of the tests take their object from
// Animated() and step the virtual clock to moments between the ends of its tweens, where the
// counter and the transforms show which tweens are done. The last test builds its own objects,
// with tweens whose targets do not exist.
class TweenFuncTest : public UiTest {
protected:
    // Gives the object two tweens under "in", a scale to 2 in 0.2 s and a move of the icon to x
    // 300 in 0.5 s, and one under "out", a scale to 0.5 in 0.2 s. The copies matter: slide keeps
    // the id of in, while out is copied from in and not from slide, so it keeps the object itself
    // as target and the short duration.
    engine::GameObject& Animated() {
        auto& go = ctx.Get<engine::World>().Create("anim", ui::UIMgr::Layer(ui::LayerType::RootLayer)->gameObject());
        go.CreateChild("icon");
        auto& ta = go.AddComponent<engine::TweenAnimation>();
        engine::TweenDefinition in;
        in.id = "in";
        in.kind = "scale";
        in.to = {2};
        in.duration = 0.2f;
        engine::TweenDefinition slide = in;
        slide.kind = "move";
        slide.target = "icon";
        slide.to = {300, 0};
        slide.duration = 0.5f;
        engine::TweenDefinition out = in;
        out.id = "out";
        out.to = {0.5f};
        ta.tweens = {in, slide, out};
        return go;
    }
};

TEST_F(TweenFuncTest, CallbackRunsOnceAfterAllTweensOfTheId) {
    auto& go = Animated();
    int done = 0;
    auto play = frame::BaseUtil::GetDoTwnFunc(go, [&] { ++done; }, "in");
    // Null leaves the callback given to GetDoTwnFunc in force.
    play(nullptr);
    // 0.3 s lies between the end of the scale at 0.2 s and the end of the slide at 0.5 s.
    Seconds(0.3);
    EXPECT_EQ(done, 0);  // the slide still runs
    EXPECT_NEAR(go.Rect().LocalScale().x, 2.f, 1e-4);
    Seconds(0.3);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(go.Find("icon")->Rect().AnchoredPosition().x, 300.f, 1e-3);
    Seconds(1);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenFuncTest, ANewCallbackReplacesAndRestartsFromTheBeginning) {
    auto& go = Animated();
    auto play = frame::BaseUtil::GetDoTwnFunc(go, nullptr, "");
    int first = 0, second = 0;
    play([&] { ++first; });
    Seconds(0.1);
    play([&] { ++second; });  // restarted before the first run completed
    // This is 0.55 s after the first start but 0.45 s after the second. A run that had merely gone
    // on would have finished at 0.5 s, so a zero here proves the restart.
    Seconds(0.45);
    EXPECT_EQ(second, 0);
    Seconds(0.1);
    // The replaced callback is dropped, not called late.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(TweenFuncTest, NoCallbackStillPlays) {
    auto& go = Animated();
    auto play = frame::BaseUtil::GetDoTwnFunc(go, nullptr, "out");
    // Neither place supplies a callback, so completion has to cope with an empty one.
    play(nullptr);
    Seconds(0.3);
    EXPECT_NEAR(go.Rect().LocalScale().x, 0.5f, 1e-4);
}

TEST_F(TweenFuncTest, MissingTargetsAreSkippedAndTheCallbackStillRuns) {
    struct Case {
        const char* name;
        std::vector<std::string> targets;  // "" = the object itself
        double doneAfter;                  // seconds; 0 = before play returns
    };
    // In the first case the object's own 0.2 s tween remains and completion waits for it. In the
    // second nothing is left to play, so completion must come at once or a caller waiting for it
    // would never go on.
    std::vector<Case> cases = {
        {"one of two missing", {"", "ghost"}, 0.2},
        {"all missing", {"ghost", "shadow"}, 0},
    };
    for (auto& c : cases) {
        auto& go = ctx.Get<engine::World>().Create("anim", ui::UIMgr::Layer(ui::LayerType::RootLayer)->gameObject());
        auto& ta = go.AddComponent<engine::TweenAnimation>();
        for (auto& t : c.targets) {
            engine::TweenDefinition def;
            def.id = "pulse";
            def.kind = "scale";
            def.to = {1.5f};
            def.duration = 0.2f;
            def.target = t;
            ta.tweens.push_back(def);
        }
        int done = 0;
        // Both cases expect the same message, so the one logged by the first must not satisfy the
        // second.
        log.Clear();
        auto play = frame::BaseUtil::GetDoTwnFunc(go, [&] { ++done; }, "pulse");
        play(nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "tween target not found: ghost")) << c.name;
        if (c.doneAfter == 0) {
            EXPECT_EQ(done, 1) << c.name;
        } else {
            EXPECT_EQ(done, 0) << c.name;
            Seconds(c.doneAfter + 0.05);
            EXPECT_EQ(done, 1) << c.name;
        }
        // Leaves time for a second completion to show up, which would be wrong.
        Seconds(0.5);
        EXPECT_EQ(done, 1) << c.name;
        ctx.Get<engine::World>().Destroy(go);
        Frames(1);
    }
}

}  // namespace
}  // namespace uitest
