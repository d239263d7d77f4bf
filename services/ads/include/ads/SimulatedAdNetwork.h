#pragma once
// The desktop's ad network: no ads leave or enter the machine. It behaves like a real network
// that a tester can drive: it starts and loads with a delay, shows a full-screen card that says
// it stands for an ad with a countdown and a close button, and reports opened, impression,
// paid (revenue in USD micro-units), reward and closed events from its own thread.
//
// Its time is the game clock (virtual when headless, so runs repeat exactly) and it holds while
// the application is paused. Each frame, the events that fell due are handed to the network's
// thread and the frame waits until that thread has delivered them, so a receiver that posts to
// the main thread sees them at the next frame, always the same one.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "ads/AdNetwork.h"

namespace ads {

// fill: every load fills and shows; nofill: every load fails; fail: loads fill, the show fails
// to open; slow: a load takes longer than the adapter's retry time; skip: the card is closed
// before the reward is earned.
enum class SimMode { Fill, NoFill, Fail, Slow, Skip };
const char* SimModeName(SimMode mode);
std::optional<SimMode> ParseSimMode(const std::string& text);

struct SimSettings {
    SimMode mode = SimMode::Fill;
    double initDelay = 0.5;      // seconds until the start is reported
    double loadDelay = 2.0;      // seconds until a load answers
    double slowLoadDelay = 45.0; // a load in slow mode
    double failDelay = 0.3;      // a show in fail mode: seconds until it reports the failure
    int countdown = 5;           // whole seconds until the reward is earned and the card can close
    double skipAfter = 2.0;      // skip mode: the card is closed this long after it opened
    std::int64_t revenueMicros = 15000;  // paid per impression, USD micro-units

    // The build settings' "adSim..." values over the defaults, then the mode given for this run
    // (SetRunMode), if any.
    static SimSettings FromBuildSettings();
};

// The mode of this run (the --ads flag), kept in the current context; it wins over the setting.
void SetRunMode(SimMode mode);
std::optional<SimMode> RunMode();

// The card on screen. The UI layer draws it; every call comes on the main thread.
class AdCardPresenter {
public:
    virtual ~AdCardPresenter() = default;
    // The card opens with the countdown at `seconds`. The player's close, once allowed, calls
    // close (on the main thread); so does the card going away any other way.
    virtual void Open(int seconds, std::function<void()> close) = 0;
    // Seconds left; 0: the reward is earned and the close button shows.
    virtual void Countdown(int secondsLeft) = 0;
    // The network ends the card itself (skip mode).
    virtual void Shut() = 0;
};
// The presenter of the current context (the game's UI installs one at entry). Without one a
// shown ad runs its countdown unseen and closes itself at its end.
void SetAdCardPresenter(std::shared_ptr<AdCardPresenter> presenter);

class SimulatedAdNetwork final : public AdNetwork {
public:
    static constexpr const char* kAdapterName = "LamplightSimulatedAdapter";

    explicit SimulatedAdNetwork(SimSettings settings = SimSettings::FromBuildSettings());
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    void Initialize(const std::string& appId, std::function<void(bool hasStatus)> done) override;
    void LoadRewarded(const std::string& unitId, LoadDone done) override;

    const SimSettings& Settings() const;
    // The thread every callback comes from.
    std::thread::id EventThread() const;
    // The network's own time: the game clock's real time without the paused stretches.
    double Now() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace ads
