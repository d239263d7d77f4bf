/*
 * Lets touches reach objects beneath an overlay and lets nested scroll areas share drags.
 * UITouchPass runs its own listeners, then casts a ray at the pointer and hands the event to an
 * object under the overlay. It remembers who took the press and who may take the drag, so later
 * events of the gesture can go to them directly. ScrollRectNest forwards drags to outer scroll
 * areas, and ScrollRectDragHandler turns drag and press events into callbacks.
 */
#include "ui/TouchComponents.h"

#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "ui/UIUtil.h"

namespace ui {

using engine::EventBit;
using engine::EventKind;
using engine::GameObject;
using engine::PointerEventData;

// A mask with one bit for each event kind this component takes. A kind added to OnEvent has to be
// listed here as well.
std::uint32_t UITouchPass::HandledEvents() const {
    std::uint32_t bits = 0;
    for (EventKind k : {EventKind::PointerEnter, EventKind::PointerDown, EventKind::PointerUp, EventKind::PointerClick,
                        EventKind::InitializePotentialDrag, EventKind::BeginDrag, EventKind::Drag, EventKind::EndDrag,
                        EventKind::Scroll, EventKind::Select, EventKind::Deselect, EventKind::Submit, EventKind::Move})
        bits |= EventBit(k);
    return bits;
}

namespace {
// Walks up the parents. The root counts as within itself, and a null object is within nothing.
bool IsWithin(const GameObject* o, const GameObject* root) {
    for (; o; o = o->Parent())
        if (o == root) return true;
    return false;
}
}  // namespace

// Returns the object that took the event, or null when nobody did. OnEvent keeps that result for
// presses and possible drags.
GameObject* UITouchPass::Pass(EventKind kind, PointerEventData& data) {
    GameObject* overlay = &gameObject();
    result_ = engine::EventSystem::Current().RaycastAll(data.position);
    for (const auto& hit : result_) {
        // The overlay's own pictures may sit on child objects; they are the overlay too.
        if (!hit.object || IsWithin(hit.object, overlay)) continue;
        GameObject* handler = engine::EventSystem::GetEventHandler(hit.object, kind);
        if (handler) {
            // Stops at another overlay. If two of them lay over each other, each would find the
            // other under the pointer and they would pass the event back and forth without end.
            if (handler->GetComponent<UITouchPass>()) return nullptr;
            engine::EventSystem::Execute(handler, kind, data);
            return handler;
        }
        // A graphic that takes raycasts but has no handler blocks the hits after it in the list,
        // as it would without the overlay.
        if (hit.graphic && hit.graphic->RaycastTarget()) return nullptr;
    }
    return nullptr;
}

void UITouchPass::OnEvent(EventKind kind, PointerEventData& data) {
    switch (kind) {
        case EventKind::PointerClick:
            onClick.Invoke();
            Pass(kind, data);
            break;
        case EventKind::PointerDown:
            onPointerDown.Invoke();
            // Held as a handle, not a raw pointer, because the pressed object may be destroyed
            // before the next event; Get is tested for null before use.
            cachePointerDownGo_ = engine::ObjectHandle(Pass(kind, data));
            break;
        case EventKind::PointerUp:
            onPointerUp.Invoke();
            Pass(kind, data);
            cachePointerDownGo_ = {};
            break;
        case EventKind::InitializePotentialDrag:
            dragReceiver_ = engine::ObjectHandle(Pass(kind, data));
            break;
        case EventKind::BeginDrag:
            Pass(kind, data);
            break;
        case EventKind::Drag: {
            GameObject* press = cachePointerDownGo_.Get();
            GameObject* drag = dragReceiver_.Get();
            // Press a button inside a scroll list: press is the button and drag is the list. The
            // first Drag sends the button PointerUp and cancels the click, then clears the handle
            // so this happens once. If one object takes both, its press is left alone.
            if (press && press != drag) {
                engine::EventSystem::Execute(press, EventKind::PointerUp, data);
                data.eligibleForClick = false;
                cachePointerDownGo_ = {};
            }
            // Goes to the remembered receiver without a new raycast, so the drag continues when
            // the pointer leaves that object.
            if (drag) engine::EventSystem::Execute(drag, kind, data);
            break;
        }
        case EventKind::EndDrag:
            if (GameObject* drag = dragReceiver_.Get()) engine::EventSystem::Execute(drag, kind, data);
            dragReceiver_ = {};
            break;
        case EventKind::Scroll:
            if (GameObject* drag = dragReceiver_.Get()) engine::EventSystem::Execute(drag, kind, data);
            break;
        default:
            Pass(kind, data);
            break;
    }
}

std::uint32_t ScrollRectNest::HandledEvents() const {
    return EventBit(EventKind::BeginDrag) | EventBit(EventKind::Drag) | EventBit(EventKind::EndDrag);
}

// Both outer areas get the same event data, the plain one first.
void ScrollRectNest::OnEvent(EventKind kind, PointerEventData& data) {
    if (kind != EventKind::BeginDrag && kind != EventKind::Drag && kind != EventKind::EndDrag) return;
    if (auto* outer = parentScrollRect.Get()) outer->OnEvent(kind, data);
    if (auto* loop = parentLoopScrollRect.Get()) loop->OnEvent(kind, data);
}

void ScrollRectDragHandler::Awake() {
    scrollRect_ = gameObject().GetComponent<engine::ScrollRect>();
    // A missing ScrollRect is just logged; the callbacks in OnEvent do not depend on it and still
    // run.
    if (!scrollRect_) engine::Log::Error("ScrollRect component not found!");
}

std::uint32_t ScrollRectDragHandler::HandledEvents() const {
    return EventBit(EventKind::BeginDrag) | EventBit(EventKind::Drag) | EventBit(EventKind::EndDrag) |
           EventBit(EventKind::PointerDown) | EventBit(EventKind::PointerUp);
}

void ScrollRectDragHandler::OnEvent(EventKind kind, PointerEventData& data) {
    // Points at the chosen member, so the callback is not copied for each event. Unset callbacks
    // are skipped below.
    const Action* a = nullptr;
    switch (kind) {
        case EventKind::Drag: a = &dragAction; break;
        case EventKind::BeginDrag: a = &beginDragAction; break;
        case EventKind::EndDrag: a = &endDragAction; break;
        case EventKind::PointerDown: a = &pointDownAction; break;
        case EventKind::PointerUp: a = &pointUpAction; break;
        default: return;
    }
    if (*a) (*a)(data);
}

}  // namespace ui
