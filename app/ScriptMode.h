#pragma once
// `--script FILE`: drives the running game's UI with an input script (see ui/UIScript.h) and
// ends the program with its result: 0 when every line held, 1 (after printing the failed
// line) when one did not.
#include <memory>
#include <string>

namespace engine {
class App;
}
namespace ui {
class ScriptRunner;
}

namespace app {

// Reads and parses the script and attaches it to the frame loop. Null with the reason in
// error when the file cannot be read or a line is not a command.
std::unique_ptr<ui::ScriptRunner> StartScript(engine::App& app, const std::string& file, std::string& error);

}  // namespace app
