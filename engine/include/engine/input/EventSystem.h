#pragma once
// Pointer input: SDL mouse and finger events (one path: the mouse events SDL makes up from
// touches are dropped) become pointer events sent to the front-most raycast target under the
// pointer, bubbling to the nearest object that handles each kind. Canvas groups that do not
// block raycasts let the pointer through. The whole system can be switched off (the input
// lock). Tests inject pointers at reference-space positions or tap objects by path.
// Handlers may do anything while an event is delivered: switching input off or resetting it
// there waits until the delivery is over (the pointer being delivered stays valid), and pointer
// events injected from a handler are delivered after the current one.
// A Context service.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/input/PointerEvent.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"

#include <SDL_events.h>

namespace engine {

class Graphic;

// A component on the selected object that takes typed text (an input field).
class TextInputHandler {
public:
    virtual ~TextInputHandler() = default;
    virtual void OnTextInput(const std::string& utf8) = 0;
    // SDL key codes of editing keys (backspace, return, escape, …).
    virtual void OnKey(int sdlKeyCode) = 0;
};

struct RaycastHit {
    GameObject* object;
    Graphic* graphic;
    int depth;  // 0 = front-most
};

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& Current();

    // The input lock's switch. Switching off releases every pointer (no clicks); during a
    // delivery Enabled() answers false at once and the release follows when it is over.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // SDL events, queued in the Events phase and dispatched in the Input phase.
    void QueueSdlEvent(const SDL_Event& event);
    void ProcessQueued();

    // Injection, in reference-space coordinates. Pointer -1 is the mouse, 0.. fingers.
    void PointerDown(int pointerId, Vec2 position);
    void PointerMove(int pointerId, Vec2 position);
    void PointerUp(int pointerId, Vec2 position);
    void Scroll(Vec2 position, Vec2 delta);
    // Down and up at one place; a click if nothing in between moved.
    void Tap(Vec2 position, int pointerId = 0);
    // Taps the centre of the object at that path ("Root/child"); false when it is not found or
    // not active. The tap goes through the raycast, so whatever covers the object takes it.
    bool TapPath(const std::string& path, int pointerId = 0);
    // Press at `from`, move in steps to `to`, release.
    void Drag(Vec2 from, Vec2 to, int steps = 8, int pointerId = 0);

    // Fingers down now (the mouse does not count).
    int TouchCount() const { return static_cast<int>(fingersDown_.size()); }

    GameObject* CurrentSelected() const { return selected_.Get(); }
    void SetSelected(GameObject* object);

    // Forgets every press, drag and hover without clicks; pressed controls get their release.
    void Reset();
    // True while an event is being delivered to handlers.
    bool Dispatching() const { return dispatching_ > 0; }

    // Every raycast target under the point, front to back.
    std::vector<RaycastHit> RaycastAll(Vec2 position) const;

    // The object from `start` upwards that has a component handling `kind`.
    static GameObject* GetEventHandler(GameObject* start, EventKind kind);
    // Sends the event to the handling components of `target`; false when none handles it.
    static bool Execute(GameObject* target, EventKind kind, PointerEventData& data);
    // Execute on the first handler from `start` upwards; the object that took it, or null.
    static GameObject* ExecuteHierarchy(GameObject* start, EventKind kind, PointerEventData& data);

    // Movement (reference units) before a press turns into a drag.
    float dragThreshold = 20;

    // What a pointer is doing now (tests and touch pass-through components read it).
    const PointerEventData* Pointer(int pointerId) const;

private:
    struct PointerState {
        PointerEventData data;
        ObjectHandle press, rawPress, drag, enter;
        bool down = false;
    };
    // Runs one delivery: at once when none is running (then whatever it put off), else after
    // the running one.
    template <class Fn>
    void Deliver(Fn&& fn);
    void Settle();
    void ResetNow();
    void DoPointerDown(int pointerId, Vec2 position);
    void DoPointerMove(int pointerId, Vec2 position);
    void DoPointerUp(int pointerId, Vec2 position);
    void DoScroll(Vec2 position, Vec2 delta);
    void DoKeyEvent(const SDL_Event& event);
    void UpdateHover(PointerState& p, GameObject* hit);
    void Release(PointerState& p, bool allowClick);
    void Sync(PointerState& p);
    Vec2 EventToReference(float x, float y, unsigned windowId, bool normalised) const;

    bool enabled_ = true;
    int dispatching_ = 0;
    bool settling_ = false;
    bool resetPending_ = false;
    std::vector<std::function<void()>> deferred_;
    std::map<int, PointerState> pointers_;
    std::map<long long, int> fingerIds_;  // SDL finger id → pointer id
    std::vector<int> fingersDown_;
    ObjectHandle selected_;
    std::vector<SDL_Event> queue_;
};

}  // namespace engine
