#pragma once
// The game's one scene: every screen is a panel over it. It warms up the templates of the
// common pieces and the screens, then opens the main screen, or the level screen on the very
// first run. Those screens live in higher folders and are reached through their openers; with
// none installed the scene completes the loading screen itself and stays as it is.
#include <memory>
#include <string>
#include <vector>

#include "common/scene/SceneBase.h"

namespace common {

class MainScene : public SceneBase {
public:
    struct Params : BaseParams {};

    static constexpr const char* kScenePath = "Assets/App/Res/Scene/MainScene.prefab";
    // The warm-up list, in order: (name, folder under Assets/App/Res/).
    static const std::vector<PreAsset>& WarmUpList();

    std::string ScenePath() const override { return kScenePath; }
    void BeforeLoad() override;
    void OnCreate() override;
    void OnDestroy() override;

    // The record; a new empty one, kept, when the scene was loaded without one.
    Params* param();

private:
    std::shared_ptr<Params> ownParam_;
};

}  // namespace common
