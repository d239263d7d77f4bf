// Panel manager cost: opening a popup with a mask and a bound button, and closing it with the
// end-of-frame sweep. One iteration = open, close and one frame.
#include <benchmark/benchmark.h>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/prefab/Prefab.h"
#include "frame/GameManager.h"
#include "ui/UIControls.h"
#include "ui/UIMgr.h"

namespace {

const char* kLayout = R"({
  "rect": {"size": [800, 600]},
  "components": [{"type": "Image"},
    {"type": "UIBehaviour", "layerType": "PopupLayer", "haveMask": true,
     "uiControls": [{"type": "Button", "target": "btnClose"}, {"type": "Text", "target": "txtTitle"}]}],
  "children": [
    {"name": "btnClose", "rect": {"size": [100, 100]}, "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "txtTitle", "components": [{"type": "Text", "text": "Psalm 23"}]}]
})";

class BenchPopup : public ui::UIPanel {
public:
    std::string PrefabPath() const override { return "Assets/App/Res/Panel/BenchPopup.prefab"; }
    void OnCreate() override {
        // Binding the handler is part of the measured cost; the loop closes the panel directly and
        // never clicks.
        GetUI<ui::UIButton>("btnClose")->SetOnClick([this] { Close(); });
    }
};

void BM_UIPanelOpenClose(benchmark::State& state) {
    engine::Context ctx;
    ctx.GetClock().SetVirtual(true);
    frame::GameManager::Create({});
    engine::Log::SetEnabled(false);
    ui::UIFeedback::SetSoundPlayer([](const std::string&) {});
    std::string error;
    auto prefab = ctx.Get<engine::PrefabLoader>().Parse(kLayout, "BenchPopup.prefab", error);
    if (!prefab) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Ignores the requested path and calls done before returning, so no frame has to pass for the
    // layout to arrive. The lambda keeps its own copy of the prefab handle.
    ui::UIMgr::SetLayoutLoader([prefab](const std::string&, ui::LayoutDone done) { done(prefab); });
    ui::UIMgr::Initialize();
    for (auto _ : state) {
        auto* p = ui::UIMgr::CreatePanel<BenchPopup>();
        benchmark::DoNotOptimize(p);
        p->Close();
        // Close comes before this frame so that its end-of-frame sweep handles the panel within
        // the same iteration, and closed panels don't carry over into the next.
        ctx.Frame().RunFrame(1.0 / 60);
    }
    engine::Log::SetEnabled(true);
}
BENCHMARK(BM_UIPanelOpenClose);

}  // namespace
