#include "engine/ui/UIRuntime.h"

#include "engine/App.h"
#include "engine/Context.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Layout.h"

namespace engine {

UIRuntime::UIRuntime() {
    Context& ctx = Context::Current();
    // Everything the UI touches is made first, so it is destroyed after the runtime.
    ctx.Get<World>();
    ctx.Get<AssetStore>();
    ctx.Get<FontStore>();
    ctx.Get<EventSystem>();
    ctx.Get<Screen>();
    FrameDriver& f = ctx.Frame();
    handlers_.push_back(f.Add(FramePhase::Input, [] { Context::Current().Get<EventSystem>().ProcessQueued(); }));
    handlers_.push_back(f.Add(FramePhase::Layout, [this] {
        if (autoLayout) LayoutRebuilder::RebuildAll(Context::Current().Get<World>());
    }));
}

UIRuntime::~UIRuntime() {
    if (Context::HasCurrent())
        for (auto id : handlers_) Context::Current().Frame().Remove(id);
    renderer_.ReleaseTextures();
}

void UIRuntime::Attach(App& app) {
    if (app_) return;
    app_ = &app;
    app.AddEventListener([](const SDL_Event& e) { Context::Current().Get<EventSystem>().QueueSdlEvent(e); });
    FrameDriver& f = Context::Current().Frame();
    // Taps are mapped with this frame's output size, also in frames that are not drawn.
    handlers_.push_back(f.Add(FramePhase::Input, [this] {
        if (app_ && app_->HasDisplay())
            Context::Current().Get<Screen>().mapping = ScreenMapping::For(app_->GetDisplay().Width(), app_->GetDisplay().Height());
    }, -1000));
    // Last in the layout phase: a window's frame is built here, and left undrawn when it would
    // put the same picture on the target.
    handlers_.push_back(f.Add(FramePhase::Layout, [this] {
        prebuilt_ = false;
        FrameDriver& frame = Context::Current().Frame();
        if (!app_ || !app_->HasDisplay() || frame.GetDrawPolicy() != FrameDriver::DrawPolicy::EveryFrame) return;
        Display& display = app_->GetDisplay();
        renderer_.Collect(Context::Current().Get<World>(), display.Renderer());
        renderer_.Build();
        if (!display.Invalid() && renderer_.SameAsLastSubmitted()) frame.SkipDraw();
        // A picture not rasterised yet (a screen's first show): the window keeps its last
        // picture until the worker has made it, rather than stalling this frame.
        else if (!display.Invalid() && !renderer_.PrepareTextures(display.Renderer())) frame.SkipDraw();
        else prebuilt_ = true;
    }, 1000000));
    handlers_.push_back(f.Add(FramePhase::Draw, [this] {
        if (!app_ || !app_->HasDisplay()) return;
        Display& display = app_->GetDisplay();
        if (!prebuilt_) {
            renderer_.Collect(Context::Current().Get<World>(), display.Renderer());
            renderer_.Build();
        }
        prebuilt_ = false;
        renderer_.Submit(display.Renderer());
        display.ClearInvalid();
        // Shown before this frame is presented: its first sight is this picture.
        if (renderer_.LastStats().vertices > 0) display.Reveal();
    }));
}

}  // namespace engine
