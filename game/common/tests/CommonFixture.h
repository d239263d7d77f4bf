#pragma once
// The shared dialogs over the real content: a fresh process on a virtual clock with its own
// data folder, the built package opened through the resource manager, the real tables and
// layouts, and every played sound recorded. LAMPLIGHT_SHOTS=DIR makes Shot() write PNGs there
// for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/input/EventSystem.h"
#include "ui/UIMgr.h"

namespace commontest {

class CommonTest : public ::testing::Test {
protected:
    CommonTest();
    ~CommonTest() override;

    static constexpr double kDt = 1.0 / 60;
    // Ends this process and starts another over the same data folder (a new run).
    void Restart();
    void Frames(int n, double dt = kDt);
    void Seconds(double s, double dt = kDt);
    // "Panel/path/below", as scripts name widgets.
    engine::GameObject* Find(const std::string& panelPath);
    // A tap at the widget's centre through the pointer events, as a finger would.
    bool Tap(const std::string& panelPath);
    const std::vector<std::string>& Sounds() const { return sounds_; }
    // Writes the current frame to $LAMPLIGHT_SHOTS/name.png when that is set.
    void Shot(const std::string& name);

    std::filesystem::path dir;
    std::unique_ptr<engine::Context> process;
    std::unique_ptr<engine::LogCapture> log;

private:
    void Start();
    std::vector<std::string> sounds_;
};

}  // namespace commontest
