#pragma once
// The game-side entry, run once by the last start-up step: the common resource paths, the
// attribution service's second start, the screens' openers, then the always-present panels and
// the first loading screen, which loads the main scene.
#include <functional>
#include <string>
#include <vector>

namespace app {

class GameEnter {
public:
    static void Enter();
    // Starts reading the layouts of the panels Enter creates on the layout workers, so that Enter
    // finds them read; the start-up chain calls it once the asset package is open.
    static void PrefetchLayouts();

    // The common resource path fragments, in the order they are registered.
    static const std::vector<std::string>& CommonResPaths();

    // The attribution service's start with its developer key; the analytics service installs
    // it before the chain reaches the entry. Nothing runs while none is installed.
    static void SetAttributionStart(std::function<void()> start);

    // The openers of the screens that lower folders open (common/Openers.h).
    static void InstallOpeners();
};

}  // namespace app
