#pragma once
// Stand-ins for the first screens, installed through their openers: they play the first
// screen's side of the loading handshake (wait for completion, send −1) and record what they saw.
#include <memory>
#include <string>
#include <vector>

#include "common/Openers.h"
#include "common/scene/SceneMgr.h"
#include "engine/Context.h"
#include "ui/UIMgr.h"

namespace shelltest {

struct Seen {
    std::vector<std::string> events;  // "Class.open ShowLoading=1", "Class.complete"
};
inline Seen& Record() { return engine::Context::Current().Get<Seen>(); }

template <class Tag>
class FirstScreen : public ui::UIPanel {
public:
    // Any real layout serves: the stand-in shows nothing of its own.
    std::string PrefabPath() const override { return "Assets/App/Res/Panel/Common/CommonLoadingPanel.prefab"; }
    void OnCreate() override {
        const bool showLoading = Tag::ShowLoading(baseParams());
        Record().events.push_back(ClassName() + ".open ShowLoading=" + std::to_string(showLoading));
        if (!showLoading) return;
        common::SceneMgr::AddComplete({this, &FirstScreen::OnComplete});
        common::SceneMgr::OnProcess(-1);
    }
    void OnDestroy() override { common::SceneMgr::RemoveComplete({this, &FirstScreen::OnComplete}); }

private:
    void OnComplete(const common::SceneMgr::CompleteData&) { Record().events.push_back(ClassName() + ".complete"); }
};

struct HomeTag {
    static bool ShowLoading(ui::UIPanel::BaseParams* p) {
        auto* params = dynamic_cast<common::MainPanelParams*>(p);
        return params && params->ShowLoading;
    }
};
struct LevelTag {
    static bool ShowLoading(ui::UIPanel::BaseParams* p) {
        auto* params = dynamic_cast<common::BattlePanelParams*>(p);
        return params && params->ShowLoading;
    }
};
class TestHomePanel : public FirstScreen<HomeTag> {};
class TestLevelPanel : public FirstScreen<LevelTag> {};

inline void InstallFirstScreens() {
    common::opener::MainPanel.Install<TestHomePanel>();
    common::opener::BattlePanel.Install<TestLevelPanel>();
}

}  // namespace shelltest
