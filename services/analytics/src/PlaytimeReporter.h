#pragma once
// Notes whether the player is playing or idle: the real time of the last key press, touch or
// mouse press is kept, and every 30 s of real time the verdict (idle after 60 s without input)
// is written to the log. It sends nothing to any service.
#include <memory>
#include <string>

namespace analytics {

class PlaytimeReporter {
  public:
    static constexpr double kIdleSeconds = 60;
    static constexpr double kReportSeconds = 30;

    PlaytimeReporter();
    ~PlaytimeReporter();
    PlaytimeReporter(const PlaytimeReporter&) = delete;
    PlaytimeReporter& operator=(const PlaytimeReporter&) = delete;

    void OnInput();
    // Called every frame; reports when a report period has passed.
    void Tick();
    bool Idle() const;

  private:
    struct Hooks;
    double lastInput_ = 0;
    double lastReport_ = 0;
    std::shared_ptr<bool> alive_;
};

}  // namespace analytics
