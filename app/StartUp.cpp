/*
 * Issues the preloads and the table load side by side and counts their completions in state held
 * by the current engine::Context. Every completion calls Continue, and the one that finds the
 * others done runs the stored continuation. Await has to reset that state before the first load is
 * issued, because a completion counted earlier would be lost.
 */
#include "StartUp.h"

#include "content/ResMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "frame/BaseUtil.h"
#include "ui/UIUtil.h"

namespace app {
namespace {

struct StartUpState {
    size_t preloads = 0;
    std::function<void()> onAllIn;
    size_t count = 0;
};

StartUpState& State() { return engine::Context::Current().Get<StartUpState>(); }

}  // namespace

std::vector<StartUp::Preload> StartUp::DefaultPreloads() {
    // Every button's press animation then finds it in the cache.
    return {{ui::UIUtil::kButtonScaleAnim, [](std::shared_ptr<const engine::Bytes> controller) {
                 if (!controller) engine::Log::Error("button press animation missing");
             }}};
}

void StartUp::Await(size_t preloads, std::function<void()> onAllIn) {
    StartUpState& s = State();
    s.preloads = preloads;
    s.onAllIn = std::move(onAllIn);
    s.count = 0;
}

void StartUp::GameStart(std::vector<Preload> preloads, std::function<void()> onAllIn) {
    Await(preloads.size(), std::move(onAllIn));
    for (const StartUp::Preload& preload : preloads) {
        content::ResMgr::Load<engine::Bytes>(
            preload.path,
            [action = preload.action](std::shared_ptr<const engine::Bytes> asset) {
                if (action) action(asset);
                StartUp::Continue();
            },
            true, true);
    }
    frame::BaseUtil::StartCoroutine(content::ResMgr::LoadAllLubanConfig([] { StartUp::Continue(); }));
}

bool StartUp::Continue() {
    StartUpState& s = State();
    // Read, then count: only the call that saw every preload done before it goes on.
    const size_t seen = s.count++;
    // With one preload two completions are due: the first sees 0 and stops, the second sees 1 and
    // goes on. A further call would see 2 and do nothing.
    if (seen != s.preloads) return false;
    if (s.onAllIn) s.onAllIn();
    return true;
}

}  // namespace app
