// The renderer's shortcuts on the real game's busiest screens: each screen drawn by the game's
// renderer with its shortcuts on and then off, and the two pictures compared pixel by pixel. A picture left out that shows, a wrong baked tint or a misplaced raster
// would differ by far more than the blend rounding. LAMPLIGHT_SHORTCUT_SHOTS=DIR keeps both
// pictures of each screen for looking at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "common/AppUtil.h"
#include "common/Openers.h"
#include "engine/Display.h"
#include "engine/render/UIRenderer.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRuntime.h"
#include "player/Role.h"
#include "quiz/BattlePanel.h"
#include "ui/UIMgr.h"

namespace {

class DrawShortcutsTest : public harness::GameTest {
protected:
    struct Difference {
        int worst = 0;
        long beyondRounding = 0;  // pixels with a channel off by more than 2
    };

    // Draws the current frame with the game's renderer, shortcuts on (three times, so its steady
    // tints are baked) and then off, into the game's display, and compares.
    Difference Compare(const std::string& name, int w, int h) {
        auto& renderer = Ctx().Get<engine::UIRuntime>().Renderer();
        SDL_Renderer* target = GetApp().GetDisplay().Renderer();
        auto& world = Ctx().Get<engine::World>();
        std::vector<std::uint8_t> a(static_cast<size_t>(w) * h * 4), b(a.size());
        for (int i = 0; i < 3; ++i) {
            GetApp().GetDisplay().Clear(0, 0, 0);
            renderer.Draw(world, target);
        }
        SDL_RenderReadPixels(target, nullptr, SDL_PIXELFORMAT_RGBA32, a.data(), w * 4);
        renderer.SetShortcuts(false);
        GetApp().GetDisplay().Clear(0, 0, 0);
        renderer.Draw(world, target);
        SDL_RenderReadPixels(target, nullptr, SDL_PIXELFORMAT_RGBA32, b.data(), w * 4);
        renderer.SetShortcuts(true);
        Difference d;
        for (size_t p = 0; p < a.size(); p += 4) {
            int m = 0;
            for (int c = 0; c < 3; ++c) m = std::max(m, std::abs(static_cast<int>(a[p + c]) - static_cast<int>(b[p + c])));
            d.worst = std::max(d.worst, m);
            d.beyondRounding += m > 2 ? 1 : 0;
        }
        if (const char* dir = std::getenv("LAMPLIGHT_SHORTCUT_SHOTS")) {
            const std::string base = std::string(dir) + "/" + name + "-" + std::to_string(w) + "x" + std::to_string(h);
            for (auto [pixels, suffix] : {std::pair{&a, "-fast.png"}, std::pair{&b, "-plain.png"}}) {
                SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels->data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
                IMG_SavePNG(s, (base + suffix).c_str());
                SDL_FreeSurface(s);
            }
        }
        return d;
    }

    void EnterLevel(int level) {
        ui::UIMgr::ClearAll();
        engine::SettingsStore::SetInt("EnterPrayGuide", 1);
        Role::Instance().SetCurLv(level);
        Frames(2);
        common::AppUtil::EnterBattle();
        ASSERT_TRUE(WaitForPanel("BattlePanel"));
        Frames(90);
    }

    void Screens(int w, int h) {
        BootOptions options;
        options.width = w, options.height = h;
        Boot(options);
        ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel") && WaitForPanel("QuizPanel"));
        struct Shot {
            const char* name;
            std::function<void()> reach;
        };
        const Shot shots[] = {
            {"quiz", [&] { Frames(150); }},  // the first question, its card, loop light and options
            {"level", [&] { EnterLevel(6); }},
            {"result", [&] {
                 ui::UIMgr::GetPanel<quiz::BattlePanel>()->WinLevel();
                 ASSERT_TRUE(WaitForPanel("EndPanel"));
                 Frames(120);
             }},
            {"main", [&] {
                 ui::UIMgr::ClearAll();
                 ASSERT_TRUE(common::opener::MainPanel.Open());
                 ASSERT_TRUE(WaitForPanel("MainPanel"));
                 Frames(120);
             }},
        };
        for (const Shot& s : shots) {
            s.reach();
            const Difference d = Compare(s.name, w, h);
            // The pictures' rasters are brought to their drawn size the way a copy stretches them,
            // and SDL blends a baked tint with a rounding of its own: a step or two, nothing more.
            EXPECT_LE(d.worst, 3) << s.name << " at " << w << "x" << h << ": " << d.beyondRounding << " pixels off by more than 2";
        }
    }
};

TEST_F(DrawShortcutsTest, TheQuizLevelResultAndMainScreensLookAsPlainDrawingAt540x960) { Screens(540, 960); }
TEST_F(DrawShortcutsTest, TheQuizLevelResultAndMainScreensLookAsPlainDrawingAt1080x1920) { Screens(1080, 1920); }
// Windows taller and wider than the layout: the backgrounds and the dimming reach into the bands.
TEST_F(DrawShortcutsTest, TheQuizLevelResultAndMainScreensLookAsPlainDrawingAt1080x2340) { Screens(1080, 2340); }
TEST_F(DrawShortcutsTest, TheQuizLevelResultAndMainScreensLookAsPlainDrawingAt1200x1600) { Screens(1200, 1600); }

}  // namespace
