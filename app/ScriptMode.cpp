#include "ScriptMode.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/App.h"
#include "player/Bag.h"
#include "quiz/QuizOpeners.h"
#include "ui/UIScript.h"

namespace app {

std::unique_ptr<ui::ScriptRunner> StartScript(engine::App& app, const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string parseError;
    auto script = ui::Script::Parse(text.str(), parseError);
    if (!script) {
        error = file + ": " + parseError;
        return nullptr;
    }
    ui::ScriptRunner::Hooks hooks;
    hooks.screenshot = [&app](const std::string& png, std::string& why) {
        return app.HasDisplay() && app.GetDisplay().SavePng(png, why);
    };
    hooks.answerTarget = quiz::AnswerTarget;
    hooks.bagCount = [](int id) -> std::optional<int> { return Bag::Instance().Get(id); };
    auto runner = std::make_unique<ui::ScriptRunner>(std::move(*script), std::move(hooks));
    ui::ScriptRunner* raw = runner.get();
    runner->SetFinished([&app, raw, file](int code) {
        if (code != 0) std::fprintf(stderr, "lamplight: %s: %s\n", file.c_str(), raw->Failure().c_str());
        app.RequestQuit(code);
    });
    runner->Attach();
    return runner;
}

}  // namespace app
