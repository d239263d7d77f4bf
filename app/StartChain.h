#pragma once
// Start-up as an ordered list of named steps. Each step is started when the one before it has
// reported done; a step reports once, done or failed with a reason, at once or on a later frame.
// A failed step ends the chain there (no retry, nothing after it runs) and hands the step to the
// failure handler, so the player is told instead of left in front of an empty window.
//
//   chain.Add("reminders", [](StartChain::Report report) { LocalNotifyMgr::Init(); report({}); });
#include <functional>
#include <string>
#include <vector>

namespace app {

class StartChain {
public:
    struct Result {
        bool ok = true;
        std::string reason;  // why it failed
        static Result Done() { return {}; }
        static Result Failed(std::string why) { return {false, std::move(why)}; }
    };
    using Report = std::function<void(Result)>;
    using Run = std::function<void(Report report)>;

    enum class State { Pending, Running, Done, Failed };
    struct Step {
        std::string name;
        Run run;
        State state = State::Pending;
        std::string reason;
    };

    // Appends a step; a name already in the list is refused (logged).
    StartChain& Add(std::string name, Run run);
    // Puts a step in front of the named one (at the end when there is none of that name).
    StartChain& InsertBefore(const std::string& before, std::string name, Run run);

    // Runs the steps in order. `onFinished` runs after the last one is done, `onFailed` with the
    // failed step. Started once; a second Start is refused (logged).
    void Start(std::function<void()> onFinished, std::function<void(const Step&)> onFailed);

    const std::vector<Step>& Steps() const { return steps_; }
    std::vector<std::string> Names() const;
    // The step that is running, or null.
    const Step* Running() const;
    bool Started() const { return started_; }
    bool Finished() const { return finished_; }
    const Step* FailedStep() const;

private:
    void RunFrom(size_t index);
    void OnReport(size_t index, Result result);

    std::vector<Step> steps_;
    std::function<void()> onFinished_;
    std::function<void(const Step&)> onFailed_;
    bool started_ = false;
    bool finished_ = false;
    // A step reporting synchronously from inside its run: the loop goes on instead of recursing.
    bool running_ = false;
    bool advanced_ = false;
};

}  // namespace app
