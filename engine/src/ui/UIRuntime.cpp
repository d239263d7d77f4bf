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
    handlers_.push_back(Context::Current().Frame().Add(FramePhase::Draw, [this] {
        if (app_ && app_->HasDisplay()) renderer_.Draw(Context::Current().Get<World>(), app_->GetDisplay().Renderer());
    }));
}

}  // namespace engine
