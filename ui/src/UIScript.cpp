/*
 * Reads a line-based UI script and plays it against the open panels. Parse checks the whole text
 * first and turns each command line into a ScriptCommand, or stops at the first bad line.
 * ScriptRunner then works through them: Step, called directly or each frame after Attach, runs
 * commands until one has to wait, fails or ends the script. Widgets are found by FindUIPath, from
 * a panel's class name down, and taps and keys go in through the event system.
 */
#include "ui/UIScript.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/Context.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "ui/UIMgr.h"
#include "ui/UIUtil.h"

namespace ui {
namespace {

std::string Trim(const std::string& s) {
    // \r is cut as well, so text with CRLF line ends parses the same.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Seconds of a wait: a finite number from 0 to an hour (a longer wait is a typo, and would hold
// a headless run for good).
bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    std::istringstream in(s);
    in >> out;
    // eof() means the number took up the whole string: "2.5" passes, "2.5s" doesn't.
    return !in.fail() && in.eof() && std::isfinite(out) && out >= 0 && out <= Script::kMaxWaitSeconds;
}

// The whole string has to be a number that fits an int: "12" passes, "12x" and "99999999999" fail.
// A minus sign is accepted, a plus isn't.
bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::optional<Script> Script::Parse(const std::string& text, std::string& error) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number in an error matches the text.
        ++lineNo;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string cmd;
        words >> cmd;
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        ScriptCommand c;
        c.line = lineNo;
        c.text = line;
        using K = ScriptCommand::Kind;
        if (cmd == "wait") {
            if (args.size() != 1 || !ParseNumber(args[0], c.seconds)) return fail("wait S: seconds from 0 to 3600 expected");
            c.kind = K::Wait;
        } else if (cmd == "wait-panel") {
            c.kind = K::WaitPanel;
            c.seconds = 10;
            if (args.empty() || args.size() > 2) return fail("wait-panel NAME [S] expected");
            c.a = args[0];
            if (args.size() == 2 && !ParseNumber(args[1], c.seconds)) return fail("wait-panel: seconds from 0 to 3600 expected");
        } else if (cmd == "tap" || cmd == "expect-panel" || cmd == "expect-no-panel" || cmd == "screenshot") {
            if (args.size() != 1) return fail(cmd + ": one argument expected");
            c.kind = cmd == "tap" ? K::Tap : cmd == "expect-panel" ? K::ExpectPanel : cmd == "expect-no-panel" ? K::ExpectNoPanel : K::Screenshot;
            c.a = args[0];
        } else if (cmd == "expect-text" || cmd == "type") {
            if (args.empty()) return fail(cmd + " PATH TEXT expected");
            c.kind = cmd == "type" ? K::Type : K::ExpectText;
            c.a = args[0];
            // The text is cut from the line itself, since splitting into words loses its inner
            // blanks. The search starts after the command: in "type e hi" the path e would
            // otherwise match inside "type". Nothing after the path gives an empty text, which is
            // allowed.
            std::string rest = Trim(line.substr(line.find(args[0], cmd.size()) + args[0].size()));
            // Quotes keep outer blanks that Trim would take; a lone quote is ordinary text.
            if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
            c.b = rest;
        } else if (cmd == "expect-bag") {
            if (args.size() != 2 || !ParseInt(args[0], c.id) || !ParseInt(args[1], c.count))
                return fail("expect-bag ID N: two whole numbers expected");
            c.kind = K::ExpectBag;
        } else if (cmd == "answer") {
            if (args.size() != 1 || (args[0] != "right" && args[0] != "wrong")) return fail("answer right|wrong expected");
            c.kind = K::Answer;
            c.a = args[0];
            c.seconds = 10;
        } else if (cmd == "quit") {
            if (!args.empty()) return fail("quit takes no argument");
            c.kind = K::Quit;
        } else {
            return fail("unknown command \"" + cmd + "\"");
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

namespace {

// "name#N" (N from 1): the N-th child of that name, counting the shown ones only, so a list's
// template (hidden) and its hidden spare clones are skipped; 0 when the segment has no index.
int SegmentIndex(std::string_view seg, std::string_view& name) {
    // The last # counts, so "a#b#2" is child 2 of the name a#b. "row#", "row#0" and "row#x" give 0
    // with name left unset, and the caller then looks up the segment as it stands.
    const size_t hash = seg.rfind('#');
    if (hash == std::string_view::npos || hash + 1 == seg.size()) return 0;
    int n = 0;
    auto [end, ec] = std::from_chars(seg.data() + hash + 1, seg.data() + seg.size(), n);
    if (ec != std::errc() || end != seg.data() + seg.size() || n < 1) return 0;
    name = seg.substr(0, hash);
    return n;
}

// Goes down one segment at a time; a miss leaves cur null and ends the loop. For
// "list/row#2/label", with a hidden row followed by two shown ones, row#2 is the third child.
engine::GameObject* FindIndexed(engine::GameObject* cur, std::string_view path) {
    while (cur && !path.empty()) {
        const size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash), name;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const int n = SegmentIndex(seg, name);
        if (n == 0) {
            cur = cur->Find(seg);
            continue;
        }
        engine::GameObject* next = nullptr;
        int seen = 0;
        for (auto& c : cur->Children())
            if (c->Name() == name && c->ActiveSelf() && ++seen == n) {
                next = c.get();
                break;
            }
        cur = next;
    }
    return cur;
}

}  // namespace

// The first segment is a panel's class name, the rest a path below its object. A single name that
// Find misses is looked for among the descendants; a longer path, or one with #, gets no such
// second search.
engine::GameObject* FindUIPath(const std::string& path) {
    auto slash = path.find('/');
    UIPanel* panel = UIMgr::GetPanelByName(path.substr(0, slash));
    engine::GameObject* root = panel ? panel->gameObject() : nullptr;
    if (!root) return nullptr;
    if (slash == std::string::npos) return root;
    std::string below = path.substr(slash + 1);
    if (below.find('#') != std::string::npos) return FindIndexed(root, below);
    if (engine::GameObject* o = root->Find(below)) return o;
    if (below.find('/') == std::string::npos) return root->FindDescendant(below);
    return nullptr;
}

ScriptRunner::ScriptRunner(Script script, Hooks hooks) : script_(std::move(script)), hooks_(std::move(hooks)) {}

ScriptRunner::~ScriptRunner() {
    if (handler_ && engine::Context::HasCurrent()) engine::Context::Current().Frame().Remove(handler_);
}

void ScriptRunner::Attach() {
    auto& ctx = engine::Context::Current();
    // Unscaled time, so a changed time scale doesn't stretch the waits. The handler captures this,
    // so the runner must stay at its address while attached.
    handler_ = ctx.Frame().Add(engine::FramePhase::EndOfFrame, [this] {
        if (state_ == State::Running) Step(engine::Context::Current().GetClock().UnscaledDeltaTime());
    }, 200);
}

// Only records the failure; Step sees the state and calls the finished hook.
void ScriptRunner::Fail(const ScriptCommand& c, const std::string& why) {
    state_ = State::Failed;
    failure_ = "line " + std::to_string(c.line) + ": " + c.text + ": " + why;
}

// Several commands may run in one step, but only the first is charged with dt; a wait reached
// later starts from 0. With dt 0.5, a "wait 1" ends in the second step and another "wait 1" right
// after it needs two more.
ScriptRunner::State ScriptRunner::Step(double dt) {
    bool first = true;
    while (state_ == State::Running && next_ < script_.commands.size()) {
        bool wait = false;
        if (!Run(script_.commands[next_], first ? dt : 0, wait)) break;
        first = false;
        if (wait) return state_;
        ++next_;
        waited_ = 0;
    }
    if (state_ == State::Running && next_ >= script_.commands.size()) state_ = State::Passed;
    if (state_ != State::Running && hooks_.finished) {
        // The hook gets 0 for a pass and 1 for a failure. The runner must still exist when it
        // returns, since state_ is read afterwards.
        auto finished = std::move(hooks_.finished);
        finished(state_ == State::Passed ? 0 : 1);
    }
    return state_;
}

// True with wait unset means done, true with wait set means run the same command again next step,
// and false stops the script.
bool ScriptRunner::Run(const ScriptCommand& c, double dt, bool& wait) {
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Wait:
            waited_ += dt;
            // The margin absorbs rounding: ten steps of 0.1 add up to a hair under 1 and would
            // cost one more frame.
            wait = waited_ + 1e-9 < c.seconds;
            return true;
        case K::WaitPanel:
            // Looked for before time is added, so an open panel passes at once, and with 0 seconds
            // a missing one fails at once.
            if (UIMgr::GetPanelByName(c.a)) return true;
            waited_ += dt;
            if (waited_ >= c.seconds) {
                Fail(c, "no panel " + c.a + " after " + std::to_string(c.seconds) + " s");
                return false;
            }
            wait = true;
            return true;
        case K::Tap: {
            engine::GameObject* o = FindUIPath(c.a);
            if (!o || !o->ActiveInHierarchy()) {
                Fail(c, o ? "not shown" : "not found");
                return false;
            }
            auto& rt = o->Rect();
            engine::EventSystem::Current().Tap(rt.LocalToWorld(rt.LocalRect().Center()), 0);
            return true;
        }
        case K::Answer: {
            // An option tapped while an animation holds input would be dropped: wait for it.
            if (UIUtil::IsInputLocked()) {
                waited_ += dt;
                if (waited_ >= c.seconds) {
                    Fail(c, "input stayed locked");
                    return false;
                }
                wait = true;
                return true;
            }
            std::string why = "no question screen";
            // The hook names the widget to tap, or returns an empty path and may put the reason in
            // why.
            std::string path = hooks_.answerTarget ? hooks_.answerTarget(c.a == "right", why) : std::string();
            engine::GameObject* o = path.empty() ? nullptr : FindUIPath(path);
            if (!o || !o->ActiveInHierarchy()) {
                Fail(c, path.empty() ? why : path + " not shown");
                return false;
            }
            auto& rt = o->Rect();
            engine::EventSystem::Current().Tap(rt.LocalToWorld(rt.LocalRect().Center()), 0);
            return true;
        }
        case K::ExpectPanel:
            // Fail changes state_, so the return value below turns false.
            if (!UIMgr::GetPanelByName(c.a)) Fail(c, "the panel is not open");
            return state_ == State::Running;
        case K::ExpectNoPanel:
            if (UIMgr::GetPanelByName(c.a)) Fail(c, "the panel is open");
            return state_ == State::Running;
        case K::ExpectText: {
            engine::GameObject* o = FindUIPath(c.a);
            engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
            if (!t) {
                Fail(c, o ? "no label there" : "not found");
                return false;
            }
            // The match is exact, case and inner blanks included; the label need not be shown.
            if (t->GetText() != c.b) Fail(c, "the label reads \"" + t->GetText() + "\"");
            return state_ == State::Running;
        }
        case K::Type: {
            engine::GameObject* o = FindUIPath(c.a);
            auto* field = o ? o->GetComponent<engine::InputField>() : nullptr;
            if (!field || !o->ActiveInHierarchy()) {
                Fail(c, !o ? "not found" : !field ? "no input field there" : "not shown");
                return false;
            }
            // Second half of the command: the first step taps, queues the keys and waits, this one
            // checks the result.
            if (typed_) {
                // The keys went in with the last frame's events.
                typed_ = false;
                if (field->GetText() != c.b) Fail(c, "the field reads \"" + field->GetText() + "\"");
                return state_ == State::Running;
            }
            auto& rt = o->Rect();
            auto& events = engine::EventSystem::Current();
            events.Tap(rt.LocalToWorld(rt.LocalRect().Center()), 0);
            // One backspace per byte, so never fewer than the characters: two three-byte
            // characters get six.
            for (size_t i = 0; i < field->GetText().size(); ++i) {
                SDL_Event e{};
                e.type = SDL_KEYDOWN;
                e.key.keysym.sym = SDLK_BACKSPACE;
                events.QueueSdlEvent(e);
            }
            // One character a key, its UTF-8 bytes together.
            for (size_t i = 0; i < c.b.size();) {
                // Bytes of the form 10xxxxxx continue a character: for é, bytes C3 A9, the second
                // gives A9 & C0 = 80 and n becomes 2.
                size_t n = 1;
                while (i + n < c.b.size() && (static_cast<unsigned char>(c.b[i + n]) & 0xC0) == 0x80) ++n;
                SDL_Event e{};
                e.type = SDL_TEXTINPUT;
                // The last byte stays zero from the e{} above, as the end mark of the text.
                c.b.copy(e.text.text, std::min(n, sizeof e.text.text - 1), i);
                events.QueueSdlEvent(e);
                i += n;
            }
            typed_ = true;
            wait = true;
            return true;
        }
        case K::ExpectBag: {
            std::optional<int> n = hooks_.bagCount ? hooks_.bagCount(c.id) : std::nullopt;
            if (!n)
                Fail(c, "no bag to ask");
            else if (*n != c.count)
                Fail(c, "the bag holds " + std::to_string(*n));
            return state_ == State::Running;
        }
        case K::Screenshot: {
            // Stands when there is no hook; a hook that fails may replace it.
            std::string error = "no display";
            if (!hooks_.screenshot || !hooks_.screenshot(c.a, error)) Fail(c, error);
            return state_ == State::Running;
        }
        case K::Quit:
            // Commands after quit are skipped and the script counts as passed; returning false
            // keeps Step from advancing next_ past the end.
            next_ = script_.commands.size();
            state_ = State::Passed;
            return false;
    }
    return true;
}

}  // namespace ui
