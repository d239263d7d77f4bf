/*
 * Checks that a screen's layout holds the widgets and resources its code asks for. Entries collect
 * in one list for the whole process, and Check works on one entry: it makes the screen object,
 * loads and instantiates its layout under the UI root, binds the two and runs the screen's
 * lookups. During those lookups a ProblemSink in the current Context points at a local list, which
 * ReportBindingProblem fills. Check turns that list into text, so an empty result means nothing
 * was found amiss.
 */
#include "ui/BindingCheck.h"

#include <algorithm>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/World.h"
#include "ui/UIBehaviour.h"
#include "ui/UIMgr.h"

namespace ui {
namespace {

// Registration runs before main, from every screen's file: a plain function-local list, not
// process state of a Context.
std::vector<BindingCheck::Entry>& Entries() {
    // Built on the first call, so Add works from another file's static initializer whatever order
    // those run in.
    static std::vector<BindingCheck::Entry> entries;
    return entries;
}

// The problems of the check that is running; lookups outside a check report nowhere.
struct ProblemSink {
    std::vector<BindingProblem>* into = nullptr;
};

}  // namespace

void BindingCheck::Add(Entry entry) { Entries().push_back(std::move(entry)); }

// Registration order across source files is not fixed, so a sorted copy gives callers a steady
// order. Entries with equal names keep the order they were added in.
std::vector<BindingCheck::Entry> BindingCheck::Registered() {
    std::vector<Entry> out = Entries();
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.className < b.className; });
    return out;
}

void ReportBindingProblem(BindingProblem problem) {
    if (!engine::Context::HasCurrent()) return;
    auto* sink = engine::Context::Current().Find<ProblemSink>();
    if (sink && sink->into) sink->into->push_back(std::move(problem));
}

std::vector<std::string> BindingCheck::Check(const Entry& entry) {
    std::vector<std::string> out;
    std::unique_ptr<UIComponent> subject = entry.make();
    const std::string path = entry.prefabPath(*subject);
    const std::string who = entry.className + ": ";

    // Whatever the loader logs says why a layout does not load.
    std::vector<std::string> errors;
    // The listener holds a reference to `errors`, so it is removed as soon as the load call
    // returns.
    auto listener = engine::Log::AddListener([&errors](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    std::shared_ptr<const engine::Prefab> prefab;
    // Tells a callback that has not run from one that ran with a null prefab; the two get
    // different messages.
    bool arrived = false;
    UIMgr::LoadLayout(path, [&](std::shared_ptr<const engine::Prefab> p) {
        prefab = std::move(p);
        arrived = true;
    });
    engine::Log::RemoveListener(listener);
    if (!arrived) {
        out.push_back(who + "layout " + path + " did not load at once");
        return out;
    }
    if (!prefab) {
        std::string why;
        // Errors "a" and "b" give ": a; b", and no errors add nothing.
        for (auto& e : errors) why += (why.empty() ? ": " : "; ") + e;
        out.push_back(who + "layout " + path + " does not load" + why);
        return out;
    }

    engine::World& world = engine::Context::Current().Get<engine::World>();
    engine::GameObject* scratch = UIMgr::UIRoot();
    engine::GameObject& go = prefab->Instantiate(scratch);
    // Taken before screen code runs: if that code destroys the object, Get gives null and the
    // cleanup below is skipped.
    engine::ObjectHandle handle(&go);
    subject->Bind(go);
    if (UIBehaviour* b = subject->uiBehaviour()) {
        b->Init();
    } else {
        out.push_back(who + "layout " + path + " has no UIBehaviour on its root");
    }

    std::vector<BindingProblem> problems;
    auto& sink = engine::Context::Current().Get<ProblemSink>();
    // Putting the old pointer back lets checks nest and keeps the sink from pointing at `problems`
    // after it is gone.
    auto* previous = sink.into;
    sink.into = &problems;
    entry.getUIAndRes(*subject);
    sink.into = previous;

    for (const auto& p : problems) {
        switch (p.kind) {
            case BindingProblem::Kind::MissingWidget:
                out.push_back(who + "widget " + p.name + " (" + p.asked + ") is not in " + path);
                break;
            case BindingProblem::Kind::WrongKind:
                out.push_back(who + "widget " + p.name + " is a " + p.found + ", bound as " + p.asked + ", in " + path);
                break;
            case BindingProblem::Kind::MissingResource:
                out.push_back(who + "resource " + p.name + " (" + p.asked + ") is not in " + path);
                break;
            case BindingProblem::Kind::MissingCurve:
                out.push_back(who + "curve " + p.name + " is not in " + path);
                break;
        }
    }
    if (engine::GameObject* o = handle.Get()) world.DestroyImmediate(*o);
    return out;
}

}  // namespace ui
