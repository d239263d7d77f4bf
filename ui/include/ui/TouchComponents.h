#pragma once
// Touch helpers placed on objects: UITouchPass lets a touch go through an overlay to whatever
// lies below it, ScrollRectNest forwards an inner scroll view's drags to the outer one, and
// ScrollRectDragHandler exposes a scroll view's drag and press events as actions.
#include <functional>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ScrollRect.h"

namespace ui {

class UITouchPass : public engine::ComponentOf<UITouchPass> {
public:
    const char* TypeName() const override { return "UITouchPass"; }
    UITouchPass() = default;
    UITouchPass(const UITouchPass&) : engine::ComponentOf<UITouchPass>() {}

    engine::Event<> onClick, onPointerDown, onPointerUp;
    engine::GameObject* cachePointerDownGo() const { return cachePointerDownGo_.Get(); }
    engine::GameObject* dragReceiver() const { return dragReceiver_.Get(); }

    std::uint32_t HandledEvents() const override;
    void OnEvent(engine::EventKind kind, engine::PointerEventData& data) override;

    // Delivers the event to the first object below the overlay that handles it; the object
    // that took it, or null.
    engine::GameObject* Pass(engine::EventKind kind, engine::PointerEventData& data);

private:
    engine::ObjectHandle cachePointerDownGo_, dragReceiver_;
    std::vector<engine::RaycastHit> result_;
};

class ScrollRectNest : public engine::ComponentOf<ScrollRectNest> {
public:
    const char* TypeName() const override { return "ScrollRectNest"; }
    engine::ComponentRef<engine::ScrollRect> parentScrollRect;
    engine::ComponentRef<engine::LoopScrollRect> parentLoopScrollRect;
    std::uint32_t HandledEvents() const override;
    void OnEvent(engine::EventKind kind, engine::PointerEventData& data) override;
    void Remap(const engine::CloneMap& m) override { parentScrollRect.Remap(m), parentLoopScrollRect.Remap(m); }
};

class ScrollRectDragHandler : public engine::ComponentOf<ScrollRectDragHandler> {
public:
    using Action = std::function<void(engine::PointerEventData&)>;
    const char* TypeName() const override { return "ScrollRectDragHandler"; }
    ScrollRectDragHandler() = default;
    ScrollRectDragHandler(const ScrollRectDragHandler&) : engine::ComponentOf<ScrollRectDragHandler>() {}
    Action dragAction, beginDragAction, endDragAction, pointDownAction, pointUpAction;
    engine::ScrollRect* scrollRect() const { return scrollRect_.Get(); }
    void Awake() override;
    std::uint32_t HandledEvents() const override;
    void OnEvent(engine::EventKind kind, engine::PointerEventData& data) override;

private:
    engine::ComponentRef<engine::ScrollRect> scrollRect_;
};

}  // namespace ui
