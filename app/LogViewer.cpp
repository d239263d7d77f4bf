/*
 * Keeps the tail of the log in memory and draws it as a text overlay inside the game's own UI. The
 * constructor registers a log listener, builds the overlay hidden and hooks Refresh into the
 * LateUpdate phase. The listener only stores lines and raises version_, under the mutex; Refresh
 * rebuilds the text when version_ differs from shown_. The destructor removes the log and frame
 * callbacks, which hold this.
 */
#include "LogViewer.h"

#include <SDL_events.h>

#include "engine/App.h"
#include "engine/Context.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {
namespace {
constexpr engine::Color kNight{0x0E / 255.f, 0x1F / 255.f, 0x3D / 255.f, 0.88f};
constexpr engine::Color kMist{0xBF / 255.f, 0xD5 / 255.f, 0xEE / 255.f, 1};
}  // namespace

LogViewer::LogViewer() {
    listener_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
        // The level's number is the index, so the table must follow the order and count of the
        // LogLevel values.
        static constexpr const char* kPrefix[] = {"", "[warning] ", "[error] "};
        std::lock_guard lock(mutex_);
        lines_.push_back(kPrefix[static_cast<int>(level)] + std::string(text));
        while (lines_.size() > kMaxLines) lines_.pop_front();
        // Counts lines taken in, not lines kept: once the deque is full its size stays at 40, and
        // only this number tells Refresh that something changed.
        ++version_;
    });

    engine::World& world = engine::Context::Current().Get<engine::World>();
    engine::GameObject& root = world.Create("LogViewer");
    root.Rect().SetAnchors({0, 0}, {1, 1});
    root.Rect().SetSizeDelta({0, 0});
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas.overrideSorting = true;
    auto& bg = root.AddComponent<engine::Image>();
    bg.SetColor(kNight);
    bg.SetRaycastTarget(false);  // the game under it stays playable
    engine::GameObject& body = root.CreateChild("txtLog");
    body.Rect().SetAnchors({0, 0}, {1, 1});
    body.Rect().SetSizeDelta({-64, -160});
    auto& text = body.AddComponent<engine::Text>();
    text.SetFontSize(26);
    text.SetColor(kMist);
    text.SetAlignment(engine::TextAnchor::LowerLeft);  // the newest line at the bottom
    text.Style().truncate = false;
    text.SetRaycastTarget(false);
    root.SetActive(false);
    root_ = engine::ObjectHandle(&root);

    refreshId_ = engine::Context::Current().Frame().Add(engine::FramePhase::LateUpdate, [this] { Refresh(); });
}

LogViewer::~LogViewer() {
    engine::Log::RemoveListener(listener_);
    // The context may already be gone at shutdown, and then there is no frame driver to ask.
    if (engine::Context::HasCurrent()) engine::Context::Current().Frame().Remove(refreshId_);
}

void LogViewer::Attach(engine::App& app) {
    app.AddEventListener([this](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) Toggle();
    });
}

void LogViewer::Toggle() {
    if (engine::GameObject* root = root_.Get()) {
        root->SetActive(!root->ActiveSelf());
        // Fills a just opened overlay at once instead of at the next LateUpdate; after hiding,
        // Refresh returns at its first check.
        Refresh();
    }
}

bool LogViewer::Visible() const {
    engine::GameObject* root = root_.Get();
    return root && root->ActiveSelf();
}

std::deque<std::string> LogViewer::Recent() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::string LogViewer::ShownText() const {
    engine::GameObject* root = root_.Get();
    engine::GameObject* body = root ? root->Find("txtLog") : nullptr;
    auto* text = body ? body->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : std::string();
}

void LogViewer::Refresh() {
    if (!Visible()) return;
    std::string joined;
    {
        std::lock_guard lock(mutex_);
        // shown_ starts at the largest value, so the first visible Refresh passes even while
        // version_ is 0.
        if (version_ == shown_) return;
        shown_ = version_;
        for (const std::string& line : lines_) {
            if (!joined.empty()) joined += '\n';
            joined += line;
        }
    }
    // The mutex is free again here: a line logged on this thread by the UI calls below would enter
    // the listener and lock it a second time.
    engine::GameObject* body = root_.Get() ? root_.Get()->Find("txtLog") : nullptr;
    if (auto* text = body ? body->GetComponent<engine::Text>() : nullptr) {
        // Log lines are not markup: a "<" in a message must show as it is.
        text->Style().richText = false;
        text->SetText(std::move(joined));
    }
}

}  // namespace app
