// Which frames are drawn: headless only the ones looked at, a window only the ones that change,
// and a picture read from a left-out frame is the same as if every frame had been drawn.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "engine/App.h"
#include "engine/Context.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRuntime.h"

namespace {

namespace fs = std::filesystem;

fs::path TempPng(const std::string& name) {
    return fs::temp_directory_path() / ("lamplight-frames-" + std::to_string(std::random_device{}()) + "-" + name + ".png");
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game's loop in miniature: an app, the UI attached to it, a box that moves and changes
// colour every frame and a label that counts the frames.
struct Scene {
    engine::Context ctx;
    engine::App* app = nullptr;
    engine::Image* box = nullptr;
    engine::Text* label = nullptr;
    int updates = 0;
    bool animate = true;

    explicit Scene(engine::AppOptions options) {
        app = &ctx.Emplace<engine::App>(ctx, options);
        std::string error;
        opened = app->Open(error);
        if (!opened) {
            why = error;
            return;
        }
        ctx.Get<engine::UIRuntime>().Attach(*app);
        engine::World& world = ctx.Get<engine::World>();
        auto& canvas = world.Create("Canvas");
        canvas.Rect().SetAnchors({0, 0}, {1, 1});
        canvas.Rect().SetSizeDelta({0, 0});
        canvas.AddComponent<engine::Canvas>();
        auto& o = world.Create("Box", &canvas);
        o.Rect().SetAnchors({0, 0}, {0, 0});
        o.Rect().SetPivot({0, 0});
        o.Rect().SetSizeDelta({300, 200});
        box = &o.AddComponent<engine::Image>();
        auto& t = world.Create("Label", &canvas);
        t.Rect().SetAnchors({0, 0}, {0, 0});
        t.Rect().SetPivot({0, 0});
        t.Rect().SetAnchoredPosition({100, 1200});
        t.Rect().SetSizeDelta({800, 200});
        label = &t.AddComponent<engine::Text>();
        label->SetFontSize(80);
        ctx.Frame().Add(engine::FramePhase::Update, [this] {
            ++updates;
            if (!animate) return;
            box->rectTransform().SetAnchoredPosition({40.0f * updates, 30.0f * updates});
            box->SetColor({0.1f * (updates % 10), 1.0f - 0.1f * (updates % 10), 0.5f, 1});
            label->SetText("frame " + std::to_string(updates));
        });
    }
    bool opened = false;
    std::string why;
};

engine::AppOptions Headless(int frames, int drawEvery = 0, std::string screenshot = {}) {
    engine::AppOptions o;
    o.headless = true;
    o.frames = frames;
    o.fixedDt = 1.0 / 60;
    o.drawEvery = drawEvery;
    o.screenshot = std::move(screenshot);
    o.width = 270;
    o.height = 480;
    return o;
}

TEST(Frames, HeadlessDrawsOnlyTheFramesLookedAt) {
    struct Case {
        const char* what;
        int frames, drawEvery;
        bool screenshot;
        std::uint64_t draws;
    };
    const Case cases[] = {
        {"nobody looks", 10, 0, false, 0},
        {"a screenshot of the last frame", 10, 0, true, 1},
        {"a progress picture every 4th frame", 10, 4, false, 2},
        {"every 4th, the last frame is one of them and is shot", 8, 4, true, 2},
        {"every 4th plus a screenshot of a left-out last frame", 9, 4, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path png = TempPng("policy");
        Scene s(Headless(c.frames, c.drawEvery, c.screenshot ? png.string() : std::string()));
        ASSERT_TRUE(s.opened) << s.why;
        EXPECT_EQ(s.app->Run(), 0);
        EXPECT_EQ(s.updates, c.frames);  // every frame still runs
        EXPECT_EQ(s.ctx.Frame().DrawCount(), c.draws);
        EXPECT_EQ(fs::exists(png), c.screenshot);
        fs::remove(png);
    }
}

// The screenshot of a frame that was left out shows that frame, not an older one: the same
// picture, byte for byte, as a run that drew every frame — at the end of a run and from a
// handler at the end of a frame (where input scripts take theirs).
TEST(Frames, APictureOfALeftOutFrameIsTheFrameAsDrawn) {
    auto run = [](bool everyFrame, const fs::path& midRun, const fs::path& atEnd) {
        Scene s(Headless(7, 0, atEnd.string()));
        EXPECT_TRUE(s.opened) << s.why;
        if (everyFrame) s.ctx.Frame().SetDrawPolicy(engine::FrameDriver::DrawPolicy::EveryFrame);
        s.ctx.Frame().Add(engine::FramePhase::EndOfFrame, [&s, midRun] {
            if (s.updates != 3) return;
            std::string error;
            EXPECT_TRUE(s.app->GetDisplay().SavePng(midRun.string(), error)) << error;
        }, 200);
        EXPECT_EQ(s.app->Run(), 0);
        return s.ctx.Frame().DrawCount();
    };
    const fs::path eagerMid = TempPng("eager-mid"), eagerEnd = TempPng("eager-end");
    const fs::path lazyMid = TempPng("lazy-mid"), lazyEnd = TempPng("lazy-end");
    EXPECT_EQ(run(true, eagerMid, eagerEnd), 7u);
    EXPECT_EQ(run(false, lazyMid, lazyEnd), 2u);
    const std::string a = ReadAll(eagerMid), b = ReadAll(lazyMid), c = ReadAll(eagerEnd), d = ReadAll(lazyEnd);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(c.empty());
    EXPECT_TRUE(a == b) << "the picture of frame 3 differs";
    EXPECT_TRUE(c == d) << "the picture of the last frame differs";
    EXPECT_FALSE(a == c);  // the scene moved: the pictures could tell a stale frame
    for (const auto& p : {eagerMid, eagerEnd, lazyMid, lazyEnd}) fs::remove(p);
}

// A window draws a frame only when its picture would change or the window lost it.
TEST(Frames, AWindowRedrawsOnlyWhatChanged) {
    engine::AppOptions options;
    options.headless = false;
    options.width = 270;
    options.height = 480;
    options.fixedDt = 1.0 / 60;
    options.frames = 1;  // each Run is one frame of the loop: events, frame, present
    Scene s(options);
    if (!s.opened) GTEST_SKIP() << "no window here: " << s.why;
    s.animate = false;
    engine::FrameDriver& frame = s.ctx.Frame();
    auto push = [](Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool drawn;
    };
    const Step steps[] = {
        {"the first frame", [] {}, true},
        {"the window appears with it and draws it once more", [] {}, true},
        {"nothing changed", [] {}, false},
        {"still nothing", [] {}, false},
        {"the box turns red", [&] { s.box->SetColor({1, 0, 0, 1}); }, true},
        {"red again: unchanged", [&] { s.box->SetColor({1, 0, 0, 1}); }, false},
        {"the box moves", [&] { s.box->rectTransform().SetAnchoredPosition({500, 500}); }, true},
        {"the label changes", [&] { s.label->SetText("Psalm 23"); }, true},
        {"unchanged", [] {}, false},
        {"the window is shown again", [&] { push(SDL_WINDOWEVENT_EXPOSED); }, true},
        {"resized", [&] { push(SDL_WINDOWEVENT_SIZE_CHANGED); }, true},
        {"a new background colour", [&] { s.app->SetClearColour(1, 2, 3); }, true},
        {"the same background colour", [&] { s.app->SetClearColour(1, 2, 3); }, false},
        {"the box is hidden", [&] { s.box->gameObject().SetActive(false); }, true},
        {"unchanged at last", [] {}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(s.app->Run(), 0);
        EXPECT_EQ(frame.Drew(), step.drawn);
    }
}

// A window opens hidden and is shown with the first frame that has a picture in it: frames
// that draw only the background leave it hidden. One that draws nothing at all is shown after
// a second of frames all the same.
TEST(Frames, AWindowIsShownWithItsFirstPicture) {
    engine::AppOptions options;
    options.headless = false;
    options.width = 270;
    options.height = 480;
    options.fixedDt = 1.0 / 60;
    options.frames = 1;
    auto hidden = [](engine::App& app) { return (SDL_GetWindowFlags(app.GetDisplay().Window()) & SDL_WINDOW_HIDDEN) != 0; };
    {
        Scene s(options);
        if (!s.opened) GTEST_SKIP() << "no window here: " << s.why;
        s.animate = false;
        s.box->gameObject().SetActive(false);
        s.label->gameObject().SetActive(false);
        EXPECT_TRUE(hidden(*s.app)) << "opened hidden";
        for (int i = 0; i < 5; ++i) EXPECT_EQ(s.app->Run(), 0);
        EXPECT_TRUE(hidden(*s.app)) << "only the background so far";
        s.box->gameObject().SetActive(true);
        EXPECT_EQ(s.app->Run(), 0);
        EXPECT_TRUE(s.ctx.Frame().Drew());
        EXPECT_FALSE(hidden(*s.app)) << "shown with the box";
    }
    {
        Scene s(options);
        ASSERT_TRUE(s.opened) << s.why;
        s.animate = false;
        s.box->gameObject().SetActive(false);
        s.label->gameObject().SetActive(false);
        for (int i = 0; i < 50; ++i) EXPECT_EQ(s.app->Run(), 0);
        EXPECT_TRUE(hidden(*s.app)) << "50 frames: under a second";
        for (int i = 0; i < 15; ++i) EXPECT_EQ(s.app->Run(), 0);
        EXPECT_FALSE(hidden(*s.app)) << "65 frames: shown as it is";
    }
}

}  // namespace
