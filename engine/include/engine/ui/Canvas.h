#pragma once
// Canvas (a drawing root with a sorting order), CanvasGroup (alpha, interactable, raycast
// blocking for a subtree) and RectMask (clips its subtree to its rectangle).
#include "engine/scene/GameObject.h"

namespace engine {

class Canvas : public ComponentOf<Canvas> {
public:
    const char* TypeName() const override { return "Canvas"; }
    std::uint32_t Kinds() const override { return KindCanvas; }
    int sortingOrder = 0;
    // A nested canvas draws in its own place of the canvas order only when it overrides.
    bool overrideSorting = false;
    bool IsRootCanvas() const;
    // The order this canvas draws at (its own when a root or overriding, else its parent's).
    int EffectiveOrder() const;
};

class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    const char* TypeName() const override { return "CanvasGroup"; }
    std::uint32_t Kinds() const override { return KindCanvasGroup; }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

class RectMask : public ComponentOf<RectMask> {
public:
    const char* TypeName() const override { return "RectMask"; }
    std::uint32_t Kinds() const override { return KindRectMask; }
    // Extra room around the rectangle (reference units).
    Vec2 padding{};
};

// What the groups above an object allow.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& object);

}  // namespace engine
