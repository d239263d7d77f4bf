#pragma once
// The one persistent application object: carries the build environment and resource mode,
// turns the engine's frame phases into UpdateMgr broadcasts and the window's focus, pause and
// destruction into broadcasts on BaseUtil's event center.
#include <functional>
#include <string>

#include "engine/FrameDriver.h"
#include "frame/BaseUtil.h"

namespace frame {

class GameManager {
public:
    struct Settings {
        BaseUtil::Environment env = BaseUtil::Environment::Develop;
        int resMode = 1;
        bool editor = false;  // running as inside the development editor (--editor)
    };

    // Made by the app with the build settings; a second one is refused (logged, not created).
    static GameManager& Create(const Settings& settings);
    static GameManager& Instance();
    static bool Exists();

    GameManager();
    ~GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    BaseUtil::Environment env = BaseUtil::Environment::Develop;
    int resMode = 1;
    bool editor = false;

    void OnApplicationFocus(bool focus);
    void OnApplicationPause(bool pause);
    void OnSDKCallback(const std::string& parameter);
    // Broadcasts ApplicationOnDestroy; called once when the application ends.
    void OnDestroy();

    // Resets every held input when focus changes; the input system installs it.
    std::function<void()> resetAllInputs;

private:
    void Apply(const Settings& settings);
    engine::FrameDriver::HandlerId updateId_ = 0, lateId_ = 0, fixedId_ = 0;
    bool destroyed_ = false;
};

}  // namespace frame
