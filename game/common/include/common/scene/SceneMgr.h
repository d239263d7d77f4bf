#pragma once
// Loads scenes and carries their progress and completion to the loading screens and the first
// screens. Progress 0..1 is the warm-up; −1 is sent by a first screen opened with ShowLoading,
// telling the loading screen to complete its bar; completion is sent when the loading screen
// has closed.
#include <functional>
#include <memory>

#include "common/scene/SceneBase.h"
#include "frame/EventCenter.h"

namespace engine {
class GameObject;
}

namespace common {

class SceneMgr {
public:
    struct ProcessData : frame::EventData {
        float pgs = 0;
    };
    struct CompleteData : frame::EventData {
        float pgs = 0;  // not set
    };

    static SceneBase* CurScene();
    static SceneBase* OldScene();
    static frame::EventCenter& EventCenter();

    // OldScene becomes the current one, a new T becomes current and starts loading.
    template <class T>
    static T* LoadScene(std::shared_ptr<SceneBase::BaseParams> param = nullptr) {
        auto scene = std::make_unique<T>();
        T* raw = scene.get();
        Adopt(std::move(scene));
        raw->Init(std::move(param));
        return raw;
    }

    static void OnProcess(float pgs);
    static void AddProcess(frame::EventCallback<ProcessData> action);
    static void RemoveProcess(const frame::EventCallback<ProcessData>& action);
    static void OnComplete();
    static void AddComplete(frame::EventCallback<CompleteData> action);
    static void RemoveComplete(const frame::EventCallback<CompleteData>& action);

    // The objects of the scene's layout that are shown, or null.
    static engine::GameObject* SceneRoot();

private:
    friend class SceneBase;
    static void Adopt(std::unique_ptr<SceneBase> scene);
    static void ReplaceSceneRoot(engine::GameObject* root);
};

}  // namespace common
