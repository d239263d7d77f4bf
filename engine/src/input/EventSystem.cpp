/*
 * Turns queued SDL input, or calls made directly from code, into pointer, drag, scroll, selection
 * and key events on scene objects. QueueSdlEvent stores raw events, and ProcessQueued later maps
 * them to reference coordinates and calls the public pointer methods, which go through Deliver to
 * the matching Do method. Those methods raycast the UI, find a handler by walking up the parents
 * and run it through Execute. Per-pointer state lives in pointers_ and refers to objects by
 * handle, since a handler may destroy them. Input raised while another delivery is running waits
 * in deferred_ until Settle runs it.
 */
#include "engine/input/EventSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Context.h"
#include "engine/render/UIRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"

namespace engine {

const char* EventKindName(EventKind k) {
    // Indexed by the enum's numeric value, so the order here must match EventKind; a value outside
    // the range gives "?".
    static const char* names[] = {"PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick",
                                  "InitializePotentialDrag", "BeginDrag", "Drag", "EndDrag", "Scroll",
                                  "Select", "Deselect", "Submit", "Move"};
    int i = static_cast<int>(k);
    return i >= 0 && i < static_cast<int>(EventKind::Count) ? names[i] : "?";
}

EventSystem::EventSystem() { Context::Current().Get<World>(); }
EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Current() { return Context::Current().Get<EventSystem>(); }

// Runs fn at once when idle, then settles what its handlers asked for. If a delivery or a settle
// is already under way, fn is only stored, so one gesture's state changes are never interleaved
// with another's. The caller therefore cannot assume the event has been handled when this returns.
template <class Fn>
void EventSystem::Deliver(Fn&& fn) {
    if (dispatching_ > 0 || settling_) {
        deferred_.emplace_back(std::forward<Fn>(fn));
        return;
    }
    // Lowers the count in its destructor, so it is restored even if a handler throws.
    struct Depth {
        EventSystem& es;
        explicit Depth(EventSystem& e) : es(e) { ++es.dispatching_; }
        ~Depth() { --es.dispatching_; }
    };
    {
        Depth depth(*this);
        fn();
    }
    Settle();
}

// What handlers asked for during a delivery: the reset first (it may itself deliver releases),
// then the events they injected, in order.
void EventSystem::Settle() {
    if (settling_ || dispatching_ > 0) return;
    // While this is set, input from handlers joins deferred_ instead of starting a nested loop;
    // the loop below picks it up.
    settling_ = true;
    for (;;) {
        if (resetPending_) {
            resetPending_ = false;
            ++dispatching_;
            ResetNow();
            --dispatching_;
            continue;
        }
        if (deferred_.empty()) break;
        // Taken out of the queue before it runs, because its handlers may append to deferred_ and
        // move the elements.
        auto next = std::move(deferred_.front());
        deferred_.erase(deferred_.begin());
        ++dispatching_;
        next();
        --dispatching_;
    }
    settling_ = false;
}

// The flag drops before the reset. Releases and hover exits still go out, because ResetNow does
// not look at enabled_, while deferred input is checked against the flag when it runs and is
// dropped.
void EventSystem::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) Reset();
}

void EventSystem::Reset() {
    if (dispatching_ > 0 || settling_) {
        // Clearing pointers_ now would pull the state from under the Do method that is still using
        // it, so Settle does it once that method has returned.
        resetPending_ = true;
        return;
    }
    ResetNow();
}

// Finds the nearest object, from start upwards, with an active component that handles the kind.
// Inactive objects are stepped over rather than ending the search, and a null start gives null.
GameObject* EventSystem::GetEventHandler(GameObject* start, EventKind kind) {
    for (GameObject* o = start; o; o = o->Parent()) {
        if (!o->ActiveInHierarchy()) continue;
        for (auto& c : o->Components())
            if (c->IsActiveAndEnabled() && (c->HandledEvents() & EventBit(kind))) return o;
    }
    return nullptr;
}

// Sends the event to this object only, without climbing to parents. The result tells whether there
// were handlers when the call began, not whether each of them ran.
bool EventSystem::Execute(GameObject* target, EventKind kind, PointerEventData& data) {
    if (!target || !target->ActiveInHierarchy()) return false;
    ObjectHandle keep(target);
    // A snapshot, because a handler may add or remove components while the event is going out.
    std::vector<Component*> handlers;
    for (auto& c : target->Components())
        if (c->IsActiveAndEnabled() && (c->HandledEvents() & EventBit(kind))) handlers.push_back(c.get());
    for (Component* c : handlers) {
        GameObject* o = keep.Get();
        if (!o) break;  // a handler destroyed the object (deferred, so pointers stay valid)
        bool still = false;
        // Compares addresses only, so a component removed by an earlier handler is skipped without
        // being dereferenced.
        for (auto& own : o->Components()) still |= own.get() == c;
        if (still) c->OnEvent(kind, data);
    }
    return !handlers.empty();
}

// Returns the object that handles the event, even if its handlers change the scene; null means
// nobody up the chain wanted it.
GameObject* EventSystem::ExecuteHierarchy(GameObject* start, EventKind kind, PointerEventData& data) {
    GameObject* h = GetEventHandler(start, kind);
    if (h) Execute(h, kind, data);
    return h;
}

std::vector<RaycastHit> EventSystem::RaycastAll(Vec2 position) const {
    std::vector<DrawItem> items;
    CollectDrawItems(Context::Current().Get<World>(), items);
    std::vector<RaycastHit> hits;
    // Walks the draw items backwards, so the last one collected becomes hit 0 and callers take the
    // front of the list as the target.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const DrawItem& d = *it;
        if (!d.graphic->RaycastTarget() || !d.blocksRaycasts || !d.graphic->IsActiveAndEnabled()) continue;
        if (d.clipped && !d.clip.Contains(position)) continue;
        // The point is moved into the graphic's own space, so HitTest need not know about the
        // item's world transform.
        Vec2 local = d.world.Inverse().Apply(position);
        if (!d.graphic->HitTest(local)) continue;
        hits.push_back({&d.graphic->gameObject(), d.graphic, static_cast<int>(hits.size())});
    }
    return hits;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // Points into the live entry in pointers_, so it must not be kept: a finger lifting or a reset
    // removes the entry.
    return it == pointers_.end() ? nullptr : &it->second.data;
}

// Handlers see raw pointers, while the state holds handles. This refreshes the raw ones, and has
// to be called after a handle changes and before the next event that should show it.
void EventSystem::Sync(PointerState& p) {
    p.data.pointerPress = p.press.Get();
    p.data.rawPointerPress = p.rawPress.Get();
    p.data.pointerDrag = p.drag.Get();
    p.data.pointerEnter = p.enter.Get();
}

void EventSystem::UpdateHover(PointerState& p, GameObject* hit) {
    GameObject* old = p.enter.Get();
    if (old == hit) return;
    // Exit the old chain up to the common ancestor, enter the new one.
    std::vector<GameObject*> oldChain, newChain;
    // With A > B > C hovered and a hit on D under A, C then B get PointerExit and D gets
    // PointerEnter; A is in both chains and hears nothing. Exits run from child to parent, enters
    // from parent to child.
    for (GameObject* o = old; o; o = o->Parent()) oldChain.push_back(o);
    for (GameObject* o = hit; o; o = o->Parent()) newChain.push_back(o);
    for (GameObject* o : oldChain)
        if (std::find(newChain.begin(), newChain.end(), o) == newChain.end()) Execute(o, EventKind::PointerExit, p.data);
    p.enter = ObjectHandle(hit);
    Sync(p);
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (std::find(oldChain.begin(), oldChain.end(), *it) == oldChain.end()) Execute(*it, EventKind::PointerEnter, p.data);
}

void EventSystem::SetSelected(GameObject* object) {
    GameObject* old = selected_.Get();
    if (old == object) return;
    PointerEventData data;
    // Changed before either event goes out, so a handler that reads the selection already sees the
    // new one. This is not routed through Deliver: a call from inside a handler takes effect at
    // once.
    selected_ = ObjectHandle(object);
    if (old) Execute(old, EventKind::Deselect, data);
    if (object) Execute(object, EventKind::Select, data);
}

void EventSystem::DoPointerDown(int id, Vec2 pos) {
    // Recorded before the enabled check, so the list of held fingers is kept up even while events
    // are off. Negative ids, such as the mouse's -1, are left out.
    if (id >= 0 && std::find(fingersDown_.begin(), fingersDown_.end(), id) == fingersDown_.end()) fingersDown_.push_back(id);
    if (!enabled_) return;
    PointerState& p = pointers_[id];
    // A second press without a release between them ends the first one, with PointerUp but no
    // click.
    if (p.down) Release(p, false);
    // Clears the event data only. The hover handle in p.enter survives, so UpdateHover can still
    // exit the old chain.
    p.data = PointerEventData{};
    p.data.pointerId = id;
    p.data.position = p.data.pressPosition = pos;
    auto hits = RaycastAll(pos);
    GameObject* hit = hits.empty() ? nullptr : hits.front().object;
    p.data.currentRaycast = hit;
    UpdateHover(p, hit);
    p.down = true;
    p.data.eligibleForClick = true;
    p.rawPress = ObjectHandle(hit);
    Sync(p);
    // Selection moves to the pressed selectable, or clears on a press elsewhere.
    GameObject* sel = GetEventHandler(hit, EventKind::Select);
    SetSelected(sel);
    GameObject* press = ExecuteHierarchy(hit, EventKind::PointerDown, p.data);
    // An object that handles only clicks still becomes the press target; without this, Release
    // would have nothing to compare the click handler with.
    if (!press) press = GetEventHandler(hit, EventKind::PointerClick);
    p.press = ObjectHandle(press);
    // Looked up separately from the press, so a button can take the press while an ancestor takes
    // the drag.
    p.drag = ObjectHandle(GetEventHandler(hit, EventKind::Drag));
    Sync(p);
    // Sent on the press itself, before any movement and before the threshold is known to be
    // passed.
    if (GameObject* d = p.drag.Get()) Execute(d, EventKind::InitializePotentialDrag, p.data);
}

void EventSystem::DoPointerMove(int id, Vec2 pos) {
    if (!enabled_) return;
    PointerState& p = pointers_[id];
    p.data.pointerId = id;
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    auto hits = RaycastAll(pos);
    GameObject* hit = hits.empty() ? nullptr : hits.front().object;
    p.data.currentRaycast = hit;
    if (!p.down) {
        UpdateHover(p, hit);
        return;
    }
    UpdateHover(p, hit);
    Sync(p);
    GameObject* drag = p.drag.Get();
    // Distance is measured from the press, not from the last move. With a threshold of 10 and
    // moves of 4 along one line, the distances are 4, 8 and 12, so the third move begins the drag.
    if (drag && !p.data.dragging && (pos - p.data.pressPosition).Length() >= dragThreshold) {
        Execute(drag, EventKind::BeginDrag, p.data);
        p.data.dragging = true;
        // A drag that starts elsewhere than the press cancels the press (no click).
        if (GameObject* press = p.press.Get(); press && press != drag) {
            Execute(press, EventKind::PointerUp, p.data);
            p.press = ObjectHandle();
            p.data.eligibleForClick = false;
        }
        // When press and drag are the same object, the click stays possible after dragging; with
        // no press target it is ruled out.
        p.data.eligibleForClick = p.data.eligibleForClick && p.press.Get() != nullptr;
        Sync(p);
    }
    // The handle is read again because BeginDrag may have destroyed the target. The move that
    // begins a drag also delivers its first Drag.
    if (p.data.dragging && (drag = p.drag.Get())) Execute(drag, EventKind::Drag, p.data);
}

// Ends a press in a fixed order: PointerUp, then the click, then EndDrag. Callers that allow a
// click must refresh currentRaycast first, as DoPointerUp does.
void EventSystem::Release(PointerState& p, bool allowClick) {
    Sync(p);
    GameObject* press = p.press.Get();
    if (press) Execute(press, EventKind::PointerUp, p.data);
    if (allowClick && press && p.data.eligibleForClick) {
        GameObject* clickHandler = GetEventHandler(p.data.currentRaycast, EventKind::PointerClick);
        // A click needs the release to resolve to the object that took the press; sliding off to
        // another button before letting go gives PointerUp alone.
        if (clickHandler == press) {
            p.data.clickCount = 1;
            Execute(press, EventKind::PointerClick, p.data);
        }
    }
    if (p.data.dragging)
        if (GameObject* d = p.drag.Get()) Execute(d, EventKind::EndDrag, p.data);
    // Cleared only after EndDrag, so its handlers can still read the press and drag targets from
    // the data.
    p.press = p.rawPress = p.drag = ObjectHandle();
    p.data.dragging = false;
    p.data.eligibleForClick = false;
    p.down = false;
    Sync(p);
}

void EventSystem::DoPointerUp(int id, Vec2 pos) {
    std::erase(fingersDown_, id);
    if (!enabled_) return;
    auto it = pointers_.find(id);
    // An up with no matching down, for example after a reset in mid-press, is ignored.
    if (it == pointers_.end() || !it->second.down) return;
    PointerState& p = it->second;
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    auto hits = RaycastAll(pos);
    p.data.currentRaycast = hits.empty() ? nullptr : hits.front().object;
    Release(p, true);
    // A finger leaves: it hovers nothing any more.
    if (id >= 0) {
        UpdateHover(p, nullptr);
        pointers_.erase(id);
    }
}

void EventSystem::DoScroll(Vec2 pos, Vec2 delta) {
    if (!enabled_) return;
    // A scroll uses its own data and leaves pointers_ alone, so it does not disturb a press or
    // drag in progress.
    PointerEventData data;
    data.position = pos;
    data.scrollDelta = delta;
    auto hits = RaycastAll(pos);
    if (!hits.empty()) ExecuteHierarchy(hits.front().object, EventKind::Scroll, data);
}

void EventSystem::PointerDown(int id, Vec2 pos) {
    Deliver([this, id, pos] { DoPointerDown(id, pos); });
}
void EventSystem::PointerMove(int id, Vec2 pos) {
    Deliver([this, id, pos] { DoPointerMove(id, pos); });
}
void EventSystem::PointerUp(int id, Vec2 pos) {
    Deliver([this, id, pos] { DoPointerUp(id, pos); });
}
void EventSystem::Scroll(Vec2 pos, Vec2 delta) {
    Deliver([this, pos, delta] { DoScroll(pos, delta); });
}

// Called from a handler, both halves are deferred and run later in this order.
void EventSystem::Tap(Vec2 pos, int id) {
    PointerDown(id, pos);
    PointerUp(id, pos);
}

// True means the object was found and active, not that it received the tap: the tap is raycast at
// its centre, so a graphic on top takes it.
bool EventSystem::TapPath(const std::string& path, int id) {
    GameObject* o = Context::Current().Get<World>().FindByPath(path);
    if (!o || !o->ActiveInHierarchy()) return false;
    Rect r = o->Rect().LocalRect();
    Tap(o->Rect().LocalToWorld(r.Center()), id);
    return true;
}

void EventSystem::Drag(Vec2 from, Vec2 to, int steps, int id) {
    PointerDown(id, from);
    // Evenly spaced moves ending exactly on the target: 4 steps give 0.25, 0.5, 0.75 and 1. With 0
    // steps there is just a press at one end and a release at the other.
    for (int i = 1; i <= steps; ++i) PointerMove(id, Vec2::Lerp(from, to, static_cast<float>(i) / steps));
    PointerUp(id, to);
}

void EventSystem::ResetNow() {
    for (auto& [id, p] : pointers_) {
        if (p.down) {
            p.data.eligibleForClick = false;
            Release(p, false);
        }
        UpdateHover(p, nullptr);
    }
    pointers_.clear();
    fingersDown_.clear();
    // Fingers still on the screen lose their ids, so their later motion and up events are ignored
    // until they touch down again.
    fingerIds_.clear();
}

// Keys go to the selected object's own text handlers and do not climb to its parents; with nothing
// selected they are dropped.
void EventSystem::DoKeyEvent(const SDL_Event& e) {
    if (!enabled_) return;
    GameObject* sel = selected_.Get();
    if (!sel) return;
    std::vector<TextInputHandler*> handlers;
    for (auto& c : sel->Components())
        if (auto* h = dynamic_cast<TextInputHandler*>(c.get()); h && c->IsActiveAndEnabled()) handlers.push_back(h);
    ObjectHandle keep(sel);
    for (TextInputHandler* h : handlers) {
        GameObject* o = keep.Get();
        if (!o) break;
        bool still = false;  // an earlier handler may have removed this one
        for (auto& c : o->Components()) still |= dynamic_cast<TextInputHandler*>(c.get()) == h;
        if (!still) continue;
        if (e.type == SDL_TEXTINPUT) h->OnTextInput(e.text.text);
        else h->OnKey(e.key.keysym.sym);
    }
}

Vec2 EventSystem::EventToReference(float x, float y, unsigned windowId, bool normalised) const {
    const ScreenMapping& m = Context::Current().Get<Screen>().mapping;
    float px = x, py = y;
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    int ww = m.pixelWidth, wh = m.pixelHeight;
    if (w) SDL_GetWindowSize(w, &ww, &wh);
    // Finger coordinates arrive as fractions of the window and are first scaled to window units.
    // In a window 800 wide with 1600 output pixels, 0.5 becomes 400 here and 800 after the next
    // step.
    if (normalised) px = x * ww, py = y * wh;
    // Window coordinates → output pixels (high-density displays differ).
    if (ww > 0 && wh > 0) px *= static_cast<float>(m.pixelWidth) / ww, py *= static_cast<float>(m.pixelHeight) / wh;
    return m.ToReference({px, py});
}

void EventSystem::QueueSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_TEXTINPUT:
        case SDL_KEYDOWN:
            queue_.push_back(e);
            break;
        default:
            break;
    }
}

void EventSystem::ProcessQueued() {
    // Takes the whole batch first, so events queued by handlers wait for the next call and the
    // loop's container does not change.
    auto events = std::move(queue_);
    queue_.clear();
    for (const SDL_Event& e : events) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also reports touches as mouse events under this id; they are skipped because
                // the finger events below already cover them.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    PointerDown(-1, EventToReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y), e.button.windowID, false));
                else
                    PointerUp(-1, EventToReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y), e.button.windowID, false));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                PointerMove(-1, EventToReference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), e.motion.windowID, false));
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // The wheel is aimed at the mouse's last known position. Until the mouse has moved
                // or pressed, there is no entry and the scroll is dropped.
                if (auto* p = Pointer(-1)) Scroll(p->position, {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                long long fid = static_cast<long long>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN && !fingerIds_.count(fid)) {
                    // Picks the smallest id not in use, so ids stay small whatever SDL calls the
                    // finger. With 0 and 1 held, lifting 0 lets the next finger have 0 again.
                    int next = 0;
                    for (;; ++next) {
                        bool used = false;
                        for (auto& [k, v] : fingerIds_) used |= v == next;
                        if (!used) break;
                    }
                    fingerIds_[fid] = next;
                }
                auto it = fingerIds_.find(fid);
                if (it == fingerIds_.end()) break;
                Vec2 pos = EventToReference(e.tfinger.x, e.tfinger.y, e.tfinger.windowID, true);
                if (e.type == SDL_FINGERDOWN) PointerDown(it->second, pos);
                else if (e.type == SDL_FINGERMOTION) PointerMove(it->second, pos);
                else {
                    PointerUp(it->second, pos);
                    fingerIds_.erase(it);
                }
                break;
            }
            case SDL_TEXTINPUT:
            case SDL_KEYDOWN:
                // The event is captured by value, since a deferred delivery can outlive the loop's
                // reference.
                Deliver([this, e] { DoKeyEvent(e); });
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
