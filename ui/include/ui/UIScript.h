#pragma once
// Input scripts that drive the real UI from outside (`lamplight --script FILE`), one command a
// line:
//   wait S                 let S seconds of game time pass (0 to 3600)
//   wait-panel NAME [S]    wait until the panel of that class is open (fails after S, default 10)
//   tap PATH               tap the centre of the widget "Panel/path/below" through the pointer
//                          events, as a finger would
//   expect-panel NAME      the panel of that class is open
//   expect-no-panel NAME   it is not
//   expect-text PATH TEXT  the label at PATH reads TEXT (the rest of the line; quotes optional)
//   expect-bag ID N        the bag holds N of item ID
//   type PATH TEXT         tap the input field at PATH and type TEXT over what it holds, as key
//                          presses would (the rest of the line; quotes optional)
//   screenshot FILE        save the frame as PNG
//   answer right|wrong     tap the shown option of the open question whose text is (or is not)
//                          its answer; waits up to 10 s for input to be live first
//   quit                   end with exit code 0
// Blank lines and lines starting with # are skipped. A failed command ends the run with the
// line and the reason.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/FrameDriver.h"

namespace engine {
class GameObject;
}

namespace ui {

struct ScriptCommand {
    enum class Kind { Wait, WaitPanel, Tap, ExpectPanel, ExpectNoPanel, ExpectText, ExpectBag, Screenshot, Answer, Type, Quit };
    Kind kind = Kind::Wait;
    int line = 0;
    std::string text;  // the line as written
    std::string a, b;  // name / path / file, and the expected text
    double seconds = 0;
    int id = 0, count = 0;
};

struct Script {
    static constexpr double kMaxWaitSeconds = 3600;  // the longest wait a line may ask for
    static constexpr size_t kMaxBytes = 1 << 20;  // the largest script file read
    std::vector<ScriptCommand> commands;
    // Null with "line N: reason" in error when a line is not a command.
    static std::optional<Script> Parse(const std::string& text, std::string& error);
};

// "Panel/path/below": the panel of that class and the object at the path below it (a bare
// name is also looked for anywhere below the panel). A segment "name#N" is the N-th shown child
// of that name (a list's cards, cloned from a hidden template). Null when either is missing.
engine::GameObject* FindUIPath(const std::string& path);

class ScriptRunner {
public:
    struct Hooks {
        // The count of an item in the bag, or none when the bag is not available.
        std::function<std::optional<int>(int id)> bagCount;
        // Saves the frame; false with the reason.
        std::function<bool(const std::string& file, std::string& error)> screenshot;
        // The path ("Panel/path") of the shown option that answers the open question right (or
        // wrong); empty with the reason when there is none. Installed by the quiz screens.
        std::function<std::string(bool right, std::string& error)> answerTarget;
        // The script ended: 0 passed (or quit), 1 failed.
        std::function<void(int code)> finished;
    };
    enum class State { Running, Passed, Failed };

    ScriptRunner(Script script, Hooks hooks);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Steps once per frame from the frame driver's end-of-frame phase (after drawing).
    void Attach();
    void SetFinished(std::function<void(int code)> finished) { hooks_.finished = std::move(finished); }
    // Runs commands until one has to wait; `dt` is the time since the last step.
    State Step(double dt);
    State GetState() const { return state_; }
    // "line N: command: reason" of the failed command.
    const std::string& Failure() const { return failure_; }
    // The line of the command the script is at (0 past the end).
    int CurrentLine() const { return next_ < script_.commands.size() ? script_.commands[next_].line : 0; }

private:
    bool Run(const ScriptCommand& c, double dt, bool& wait);
    void Fail(const ScriptCommand& c, const std::string& why);
    Script script_;
    Hooks hooks_;
    size_t next_ = 0;
    double waited_ = 0;
    bool typed_ = false;  // a `type` line has sent its keys and waits a frame for them
    State state_ = State::Running;
    std::string failure_;
    engine::FrameDriver::HandlerId handler_ = 0;
};

}  // namespace ui
