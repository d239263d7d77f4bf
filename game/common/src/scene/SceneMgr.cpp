/*
 * Holds the current and the previous scene, the root object of the scene on show, and the event
 * centre that carries loading progress and completion. Adopt moves the scenes along by one place;
 * SceneBase then reads the old one and swaps the root.
 */
#include "common/scene/SceneMgr.h"

#include "engine/Context.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace common {
namespace {

// Kept in the engine context, so a new context starts without scenes or listeners.
struct SceneMgrState {
    std::unique_ptr<SceneBase> cur;
    std::unique_ptr<SceneBase> old;
    frame::EventCenter eventCenter;
    engine::ObjectHandle sceneRoot;
};

SceneMgrState& State() { return engine::Context::Current().Get<SceneMgrState>(); }

}  // namespace

SceneBase* SceneMgr::CurScene() { return State().cur.get(); }
SceneBase* SceneMgr::OldScene() { return State().old.get(); }
frame::EventCenter& SceneMgr::EventCenter() { return State().eventCenter; }

void SceneMgr::Adopt(std::unique_ptr<SceneBase> scene) {
    SceneMgrState& s = State();
    // The scene before the old one goes now; its unfinished loading goes with it.
    s.old = std::move(s.cur);
    // Adopt has to come before the new scene's Init, which ends whatever OldScene returns.
    s.cur = std::move(scene);
}

void SceneMgr::OnProcess(float pgs) {
    ProcessData data;
    data.pgs = pgs;
    EventCenter().Broadcast(data);
}
void SceneMgr::AddProcess(frame::EventCallback<ProcessData> action) { EventCenter().AddListener(std::move(action)); }
void SceneMgr::RemoveProcess(const frame::EventCallback<ProcessData>& action) { EventCenter().RemoveListener(action); }
void SceneMgr::OnComplete() { EventCenter().Broadcast(CompleteData{}); }
void SceneMgr::AddComplete(frame::EventCallback<CompleteData> action) { EventCenter().AddListener(std::move(action)); }
void SceneMgr::RemoveComplete(const frame::EventCallback<CompleteData>& action) {
    EventCenter().RemoveListener(action);
}

engine::GameObject* SceneMgr::SceneRoot() { return State().sceneRoot.Get(); }

void SceneMgr::ReplaceSceneRoot(engine::GameObject* root) {
    SceneMgrState& s = State();
    // The handle may be empty, on the first scene or after a layout that failed to load.
    if (engine::GameObject* shown = s.sceneRoot.Get()) engine::Context::Current().Get<engine::World>().Destroy(*shown);
    // A null root leaves the handle empty, so SceneRoot then answers null.
    s.sceneRoot = engine::ObjectHandle(root);
}

}  // namespace common
