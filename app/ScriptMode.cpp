/*
 * Loads an input script with a size limit, parses it and connects the resulting runner to the
 * game. The hooks give the runner its screenshots, quiz answers and bag counts, and the finish
 * callback turns its result into the program's exit code. The app must outlive the runner, whose
 * callbacks hold a reference to it.
 */
#include "ScriptMode.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/App.h"
#include "player/Bag.h"
#include "quiz/QuizOpeners.h"
#include "ui/UIScript.h"

namespace app {

std::unique_ptr<ui::ScriptRunner> StartScript(engine::App& app, const std::string& file, std::string& error) {
    // Only a plain file: a folder reads as empty and a device (a pipe, /dev/zero) may never end.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "cannot read " + file + ": no such file";
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = file + ": not a plain file";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return nullptr;
    }
    // One byte more than allowed is asked for, so an oversized file shows itself without being
    // read whole.
    std::string text(ui::Script::kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the eof and fail bits, which is the normal case; only
    // bad means a read error.
    if (in.bad()) {
        error = "cannot read " + file;
        return nullptr;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > ui::Script::kMaxBytes) {
        error = file + ": larger than " + std::to_string(ui::Script::kMaxBytes) + " bytes";
        return nullptr;
    }
    std::string parseError;
    auto script = ui::Script::Parse(text, parseError);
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
    // The runner owns this callback, so it holds a plain pointer back. The file name is copied
    // because the callback runs after this function has returned.
    runner->SetFinished([&app, raw, file](int code) {
        if (code != 0) std::fprintf(stderr, "lamplight: %s: %s\n", file.c_str(), raw->Failure().c_str());
        app.RequestQuit(code);
    });
    runner->Attach();
    return runner;
}

}  // namespace app
