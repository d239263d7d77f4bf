#pragma once
// The rectangle of every UI object: anchors in the parent's rectangle, a pivot, the anchored
// position and size delta, and the local rotation and scale. Same arithmetic as the usual UI
// rectangle: size = (anchorMax - anchorMin) * parentSize + sizeDelta, and the pivot sits at
// the anchor reference point plus the anchored position. A root's parent is the reference space.
#include <array>

#include "engine/scene/Math.h"

namespace engine {

class GameObject;

class RectTransform {
public:
    explicit RectTransform(GameObject& owner) : owner_(&owner) {}
    RectTransform(const RectTransform&) = default;
    // Copies the placement, never the owner.
    RectTransform& operator=(const RectTransform& o) {
        anchorMin_ = o.anchorMin_, anchorMax_ = o.anchorMax_, pivot_ = o.pivot_;
        anchoredPosition_ = o.anchoredPosition_, sizeDelta_ = o.sizeDelta_;
        z_ = o.z_, euler_ = o.euler_, scale_ = o.scale_;
        return *this;
    }

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
    // Keeps the anchored position, so the rectangle moves around the new pivot.
    void SetPivot(Vec2 v) { pivot_ = v; }
    void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }

    Vec2 OffsetMin() const { return anchoredPosition_ - Vec2::Scale(sizeDelta_, pivot_); }
    Vec2 OffsetMax() const { return anchoredPosition_ + Vec2::Scale(sizeDelta_, Vec2(1, 1) - pivot_); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // The rectangle's size and its rectangle in its own space (the pivot at the origin).
    Vec2 Size() const;
    Rect LocalRect() const;
    // Size along one axis (0 = x, 1 = y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Grows or shrinks the edges around the pivot to the given size.
    void SetSize(Vec2 size);

    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 p);
    Vec3 LocalEulerAngles() const { return euler_; }
    void SetLocalEulerAngles(Vec3 e) { euler_ = e; }
    float RotationZ() const { return euler_.z; }
    void SetRotationZ(float z) { euler_ = {0, 0, z}; }
    Vec3 LocalScale() const { return scale_; }
    void SetLocalScale(Vec3 s) { scale_ = s; }

    // Local → parent space. Rotation about x or y shows as a foreshortening of y or x.
    Affine LocalMatrix() const;
    // Local → world (reference) space.
    Affine WorldMatrix() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);
    Vec2 LocalToWorld(Vec2 local) const { return WorldMatrix().Apply(local); }
    Vec2 WorldToLocal(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<Vec2, 4> WorldCorners() const;
    // Is a world point inside the rectangle?
    bool ContainsWorld(Vec2 world) const { return LocalRect().Contains(WorldToLocal(world)); }

    // The parent's rectangle in the parent's own space (the reference space for a root).
    Rect ParentRect() const;
    Vec2 ParentSize() const { return ParentRect().Size(); }

    GameObject& gameObject() const { return *owner_; }

private:
    Vec2 AnchorReference(const Rect& parent) const;

    GameObject* owner_;
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{}, sizeDelta_{100, 100};
    float z_ = 0;
    Vec3 euler_{};
    Vec3 scale_{1, 1, 1};
};

// The reference space: what the UI is laid out in (1080 x 1920) and how it maps to pixels.
struct ReferenceSpace {
    static constexpr float Width = 1080.f;
    static constexpr float Height = 1920.f;
};

}  // namespace engine
