/*
 * Runs a headless App for a fixed number of frames and pushes focus-lost and minimised window
 * events into SDL's queue part-way through. The callbacks record the notices, and the update count
 * and clock are read after the run to show that no frame or virtual time was lost.
 */
#include "engine/App.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/Context.h"

namespace {

// Losing the focus or being minimised does not stop the game: every frame still runs, and a
// headless run keeps its virtual clock, frame for frame.
TEST(AppTest, KeepsTickingWhenUnfocusedOrMinimised) {
    engine::Context ctx;
    engine::AppOptions options;
    options.headless = true;
    options.frames = 12;
    options.fixedDt = 0.125;
    engine::App& app = ctx.Emplace<engine::App>(ctx, options);
    std::string error;
    ASSERT_TRUE(app.Open(error)) << error;
    ASSERT_TRUE(ctx.GetClock().IsVirtual());
    ASSERT_TRUE(ctx.GetClock().SetNowFromText("2026-12-29 10:00:00"));
    const auto start = ctx.GetClock().Now();

    std::vector<std::string> notices;
    app.onFocusChanged = [&](bool focus) { notices.push_back(focus ? "focus" : "no focus"); };
    app.onPauseChanged = [&](bool pause) { notices.push_back(pause ? "pause" : "resume"); };
    int updates = 0;
    ctx.Frame().Add(engine::FramePhase::Update, [&] {
        ++updates;
        // Pushed inside the second update, so ten of the twelve frames are still to come; a loop
        // that paused on either event would end with fewer updates.
        if (updates == 2) {
            for (Uint8 kind : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
                SDL_Event e{};
                e.type = SDL_WINDOWEVENT;
                e.window.event = kind;
                SDL_PushEvent(&e);
            }
        }
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(updates, 12);
    EXPECT_EQ(notices, (std::vector<std::string>{"no focus", "pause"}));
    // Twelve frames of 0.125 s make 1.5 s. An eighth is exact in binary, so the sum carries no
    // rounding error.
    EXPECT_EQ(ctx.GetClock().Now() - start, std::chrono::milliseconds(1500));
    EXPECT_DOUBLE_EQ(ctx.GetClock().RealtimeSinceStartup(), 1.5);
}

}  // namespace
