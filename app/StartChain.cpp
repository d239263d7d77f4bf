/*
 * Runs named steps one after another, whether a step reports inside its own call or later. RunFrom
 * starts steps in a loop and OnReport records each result; running_ and advanced_ let the two
 * agree on who moves the chain on. The list is frozen once Start is called, because RunFrom and
 * the reports refer to steps by index.
 */
#include "StartChain.h"

#include <algorithm>
#include <memory>

#include "engine/Log.h"

namespace app {

StartChain& StartChain::Add(std::string name, Run run) { return InsertBefore("", std::move(name), std::move(run)); }

StartChain& StartChain::InsertBefore(const std::string& before, std::string name, Run run) {
    if (started_) {
        engine::Log::Error("start-up step added after start: " + name);
        return *this;
    }
    if (std::any_of(steps_.begin(), steps_.end(), [&](const Step& s) { return s.name == name; })) {
        engine::Log::Error("start-up step listed twice: " + name);
        return *this;
    }
    // An empty name matches no step, so find_if gives the end; Add relies on this to append.
    auto at = std::find_if(steps_.begin(), steps_.end(), [&](const Step& s) { return !before.empty() && s.name == before; });
    steps_.insert(at, Step{std::move(name), std::move(run), State::Pending, {}});
    return *this;
}

void StartChain::Start(std::function<void()> onFinished, std::function<void(const Step&)> onFailed) {
    if (started_) {
        engine::Log::Error("start-up chain started twice");
        return;
    }
    // Set before the first step runs, so a step that tries to add another is refused and steps_
    // cannot reallocate under the references in use.
    started_ = true;
    onFinished_ = std::move(onFinished);
    onFailed_ = std::move(onFailed);
    RunFrom(0);
}

std::vector<std::string> StartChain::Names() const {
    std::vector<std::string> names;
    for (const Step& s : steps_) names.push_back(s.name);
    return names;
}

const StartChain::Step* StartChain::Running() const {
    for (const Step& s : steps_)
        if (s.state == State::Running) return &s;
    return nullptr;
}

const StartChain::Step* StartChain::FailedStep() const {
    for (const Step& s : steps_)
        if (s.state == State::Failed) return &s;
    return nullptr;
}

void StartChain::RunFrom(size_t index) {
    running_ = true;
    for (size_t i = index; i < steps_.size(); ++i) {
        Step& step = steps_[i];
        step.state = State::Running;
        advanced_ = false;
        // Each step gets its own report; only its first call counts.
        auto reported = std::make_shared<bool>(false);
        // Copies of the report share one flag through the pointer, so a second call is caught
        // whichever copy makes it.
        Report report = [this, i, reported](Result result) {
            if (*reported) {
                engine::Log::Error("start-up step reported twice: " + steps_[i].name);
                return;
            }
            *reported = true;
            OnReport(i, std::move(result));
        };
        if (step.run) {
            step.run(report);
        } else {
            // A step without a function counts as done at once.
            report(Result::Done());
        }
        if (!advanced_) {  // waits for a later frame, or has failed
            running_ = false;
            return;
        }
    }
    running_ = false;
    finished_ = true;
    if (onFinished_) onFinished_();
}

void StartChain::OnReport(size_t index, Result result) {
    Step& step = steps_[index];
    if (!result.ok) {
        step.state = State::Failed;
        step.reason = result.reason.empty() ? "no reason given" : std::move(result.reason);
        engine::Log::Error("start-up step failed: " + step.name + ": " + step.reason);
        if (onFailed_) onFailed_(step);
        return;
    }
    step.state = State::Done;
    engine::Log::Info("start-up step done: " + step.name);
    // Say A reports at once and B a frame later. A's report finds running_ true and only sets
    // advanced_, so the loop starts B and returns, clearing running_. B's report then finds it
    // false and restarts the loop at the step after B.
    if (running_) {
        advanced_ = true;  // the loop in RunFrom goes on
    } else {
        RunFrom(index + 1);
    }
}

}  // namespace app
