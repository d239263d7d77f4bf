#pragma once
// Puts the UI into the frame: SDL events to the event system (Input phase), layout rebuild
// (Layout phase) and drawing on the app's display (Draw phase). A frame whose meshes are those
// last drawn is not drawn again; headless, only frames that are looked at are drawn. A Context service; the app
// calls Attach once its display is open. Without Attach (tests) input and layout still run.
#include "engine/FrameDriver.h"
#include "engine/render/UIRenderer.h"

namespace engine {

class App;

class UIRuntime {
public:
    UIRuntime();
    ~UIRuntime();
    UIRuntime(const UIRuntime&) = delete;
    UIRuntime& operator=(const UIRuntime&) = delete;

    void Attach(App& app);
    UIRenderer& Renderer() { return renderer_; }
    // Turns the Layout phase's rebuild off (benchmarks time it alone).
    bool autoLayout = true;

private:
    UIRenderer renderer_;
    std::vector<FrameDriver::HandlerId> handlers_;
    App* app_ = nullptr;
    bool prebuilt_ = false;  // this frame's meshes are built (to tell an unchanged frame)
};

}  // namespace engine
