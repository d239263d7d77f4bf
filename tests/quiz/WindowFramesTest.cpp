// Frames drawn as a window draws them (every frame, the pictures rasterised off the frame) on the
// real game's first shows of the result, main and level screens: no frame is drawn with a picture
// missing, the frames that open a screen wait for its rasters rather than make them, and the
// screen is drawn whole soon after.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameHarness.h"
#include "common/AppUtil.h"
#include "common/Openers.h"
#include "engine/FrameDriver.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/UIRuntime.h"
#include "player/Role.h"
#include "quiz/BattlePanel.h"
#include "ui/UIMgr.h"

namespace {

class WindowFramesTest : public harness::GameTest {};

TEST_F(WindowFramesTest, AScreensFirstShowWaitsForItsRastersAndNoFrameShowsHalfOfIt) {
    Boot();
    ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel") && WaitForPanel("QuizPanel"));
    auto& frame = Ctx().Frame();
    frame.SetDrawPolicy(engine::FrameDriver::DrawPolicy::EveryFrame);
    auto& renderer = Ctx().Get<engine::UIRuntime>().Renderer();
    struct Show {
        const char* panel;
        std::function<void()> open;
    };
    const Show shows[] = {
        {"EndPanel", [] { ui::UIMgr::GetPanel<quiz::BattlePanel>()->WinLevel(); }},
        {"MainPanel", [] {
             ui::UIMgr::ClearAll();
             common::opener::MainPanel.Open();
         }},
        {"BattlePanel", [this] {
             ui::UIMgr::ClearAll();
             engine::SettingsStore::SetInt("EnterPrayGuide", 1);
             Role::Instance().SetCurLv(7);
             Frames(2);
             common::AppUtil::EnterBattle();
         }},
    };
    for (const Show& s : shows) {
        Frames(30);
        s.open();
        int waited = 0, drawnWhole = 0, drawnWithHoles = 0, after = 0;
        // Real time passes between frames, as in a window, for the worker to make the rasters;
        // a second of frames is watched after the first drawn one.
        for (int i = 0; i < 3000 && after < 60; ++i) {
            Frames(1);
            if (!PanelOpen(s.panel)) continue;
            if (drawnWhole > 0) ++after;
            if (!frame.Drew()) {
                if (drawnWhole == 0) ++waited, SDL_Delay(1);
                continue;
            }
            if (renderer.LastStats().missingTextures > 0) ++drawnWithHoles;
            else if (renderer.LastStats().batches > 0) ++drawnWhole;
        }
        EXPECT_EQ(drawnWithHoles, 0) << s.panel;
        EXPECT_GE(drawnWhole, 1) << s.panel << " was drawn whole";
        EXPECT_GT(waited, 0) << s.panel << ": its first frames waited for rasters made off the frame";
    }
}

}  // namespace
