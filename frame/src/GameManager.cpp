/*
 * Connects the engine to the frame code through one GameManager per engine context. The
 * constructor hooks UpdateMgr's three passes into the frame driver and the destructor unhooks them
 * by the stored ids. Application and SDK callbacks become broadcasts on BaseUtil's event centre.
 */
#include "frame/GameManager.h"

#include "engine/Context.h"
#include "engine/Log.h"
#include "frame/UpdateMgr.h"

namespace frame {

// A second call logs an error and returns the existing object; its settings are not applied.
GameManager& GameManager::Create(const Settings& settings) {
    engine::Context& ctx = engine::Context::Current();
    if (GameManager* existing = ctx.Find<GameManager>()) {
        engine::Log::Error("GameManager单例重复！");
        return *existing;
    }
    GameManager& gm = ctx.Emplace<GameManager>();
    gm.Apply(settings);
    return gm;
}

GameManager& GameManager::Instance() { return engine::Context::Current().Get<GameManager>(); }
bool GameManager::Exists() { return engine::Context::HasCurrent() && engine::Context::Current().Find<GameManager>(); }

GameManager::GameManager() {
    engine::FrameDriver& frame = engine::Context::Current().Frame();
    updateId_ = frame.Add(engine::FramePhase::Update, [] { UpdateMgr::Update(); });
    lateId_ = frame.Add(engine::FramePhase::LateUpdate, [] { UpdateMgr::LateUpdate(); });
    fixedId_ = frame.Add(engine::FramePhase::FixedUpdate, [] { UpdateMgr::FixedUpdate(); });
}

GameManager::~GameManager() {
    // Without a current context there is no frame driver left to unhook from.
    if (!engine::Context::HasCurrent()) return;
    engine::FrameDriver& frame = engine::Context::Current().Frame();
    frame.Remove(updateId_);
    frame.Remove(lateId_);
    frame.Remove(fixedId_);
}

void GameManager::Apply(const Settings& settings) {
    env = settings.env;
    resMode = settings.resMode;
    editor = settings.editor;
    // Only the editor reads the source tree; a built game always plays from its packages.
    if (!editor && resMode == 0) resMode = 1;
    // Both branches set the switch and the filter, so a later Apply fully replaces what an earlier
    // one chose.
    if (!editor && env == BaseUtil::Environment::Release) {
        engine::Log::SetEnabled(false);
        engine::Log::SetFilter(engine::LogLevel::Error);
    } else {
        engine::Log::SetEnabled(true);
        engine::Log::SetFilter(engine::LogLevel::Log);
    }
}

// The reset hook is optional and runs on gaining as well as losing focus, after the listeners have
// been told.
void GameManager::OnApplicationFocus(bool focus) {
    BaseUtil::ApplicationFocusData data;
    data.focus = focus;
    BaseUtil::EventCenter().Broadcast(data);
    if (resetAllInputs) resetAllInputs();
}

void GameManager::OnApplicationPause(bool pause) {
    BaseUtil::ApplicationPauseData data;
    data.pause = pause;
    BaseUtil::EventCenter().Broadcast(data);
}

void GameManager::OnSDKCallback(const std::string& parameter) {
    BaseUtil::SDKCallbackData data;
    data.str = parameter;
    BaseUtil::EventCenter().Broadcast(data);
}

void GameManager::OnDestroy() {
    if (destroyed_) return;
    // Set before the broadcast, so a listener that calls OnDestroy again does not start a second
    // one.
    destroyed_ = true;
    BaseUtil::EventCenter().Broadcast(BaseUtil::ApplicationOnDestroy{});
}

}  // namespace frame
