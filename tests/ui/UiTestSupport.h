#pragma once
// A headless UI for one test: a fresh Context on a virtual clock, the panel manager over the
// test layouts of this folder, a few in-memory pictures, and every played sound recorded.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/input/EventSystem.h"
#include "ui/UIControls.h"
#include "ui/UIMgr.h"

namespace uitest {

// The order in which panel operations ran, as "Class.Operation" lines.
struct CallLog {
    std::vector<std::string> lines;
};
CallLog& Calls();

// A test panel of class Name, whose layout is layouts/Name.prefab.
#define UITEST_PANEL_PATH(Name) \
    std::string PrefabPath() const override { return std::string(ui::UIMgr::kPanelFolder) + #Name ".prefab"; }

class UiTest : public ::testing::Test {
protected:
    UiTest();
    ~UiTest() override;

    static constexpr double kDt = 1.0 / 60;
    void Frames(int n, double dt = kDt);
    void Seconds(double s, double dt = kDt);
    // Taps "Panel/path/below" through the pointer events, as a finger would.
    bool Tap(const std::string& panelPath, int pointerId = 0);
    engine::GameObject* Find(const std::string& panelPath);
    engine::Vec2 Centre(const std::string& panelPath);
    std::vector<std::string> Sounds() const { return sounds_; }
    void ClearSounds() { sounds_.clear(); }
    // Adds a picture the asset store serves (an SVG of that size).
    void AddPicture(const std::string& path, int w = 64, int h = 32);

    engine::Context ctx;
    engine::LogCapture log;
    engine::EventSystem& input;

private:
    std::vector<std::string> sounds_;
};

}  // namespace uitest
