#include "StartUp.h"

#include "content/CfgMgr.h"
#include "content/ResMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "frame/BaseUtil.h"

namespace app {
namespace {

struct StartUpState {
    std::vector<StartUp::Preload> preloads;
    std::function<void()> onEntered;
    int count = 0;
};

StartUpState& State() { return engine::Context::Current().Get<StartUpState>(); }

void OnGameStart() {
    StartUpState& s = State();
    s.count = 0;
    for (const StartUp::Preload& preload : s.preloads) {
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

}  // namespace

const std::vector<std::string>& StartUp::CommonResPaths() {
    static const std::vector<std::string> paths{"/Panel/", "/Battle/", "/BibleFrame/", "/Big/", "/Pray/", "/Sound/"};
    return paths;
}

void StartUp::Begin(std::vector<Preload> preloads, std::function<void()> onEntered) {
    StartUpState& s = State();
    s.preloads = std::move(preloads);
    s.onEntered = std::move(onEntered);
    content::ResMgr::Initialize(OnGameStart);
}

bool StartUp::Continue() {
    StartUpState& s = State();
    // Read, then count: only the call that saw every preload done before it goes on.
    const int seen = s.count++;
    if (seen != static_cast<int>(s.preloads.size())) return false;
    if (!content::CfgMgr::Initialize()) return true;  // logged; the chain stops here
    const cfg::Tables& tables = content::CfgMgr::Tables();
    engine::Log::Info("tables built: " + std::to_string(tables.TbQuestionConfig().DataList().size()) +
                      " questions, " + std::to_string(tables.TbLevelConfig().DataList().size()) + " levels");
    for (const std::string& path : CommonResPaths()) content::ResMgr::AddCommonResPath(path);
    if (s.onEntered) s.onEntered();
    return true;
}

}  // namespace app
