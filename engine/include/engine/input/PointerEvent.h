#pragma once
// What a pointer event carries to the component that handles it.
#include <cstdint>

#include "engine/scene/Math.h"

namespace engine {

class GameObject;

enum class EventKind : int {
    PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick,
    InitializePotentialDrag, BeginDrag, Drag, EndDrag, Scroll,
    Select, Deselect, Submit, Move, Count
};
constexpr std::uint32_t EventBit(EventKind k) { return 1u << static_cast<int>(k); }
const char* EventKindName(EventKind k);

struct PointerEventData {
    int pointerId = -1;              // -1 the mouse, else the finger's index
    Vec2 position;                   // reference space
    Vec2 pressPosition;
    Vec2 delta;                      // since the last event of this pointer
    Vec2 scrollDelta;
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    bool used = false;
    GameObject* pointerEnter = nullptr;     // the front-most hit under the pointer
    GameObject* pointerPress = nullptr;     // the handler that took the press
    GameObject* rawPointerPress = nullptr;  // the hit that was pressed
    GameObject* pointerDrag = nullptr;      // the handler that takes drags
    GameObject* currentRaycast = nullptr;   // the hit of this event
};

}  // namespace engine
