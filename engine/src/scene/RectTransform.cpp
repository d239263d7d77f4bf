/*
 * Resolves anchors, pivot, offsets and scale into rectangles and matrices. Sizes depend on the
 * parent's rectangle up to the root, which uses the reference space, and are recomputed on each
 * call. World matrices are likewise chained through the parents.
 */
#include "engine/scene/RectTransform.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {

Rect RectTransform::ParentRect() const {
    if (const GameObject* p = owner_->Parent()) return p->Rect().LocalRect();
    return {0, 0, ReferenceSpace::Width, ReferenceSpace::Height};
}

Vec2 RectTransform::Size() const {
    Vec2 parent = ParentSize();
    // Anchors 0 to 1 across a parent 800 wide with a size delta of -40 give 760.
    return Vec2::Scale(anchorMax_ - anchorMin_, parent) + sizeDelta_;
}

Rect RectTransform::LocalRect() const {
    Vec2 s = Size();
    // The pivot is the local origin: width 200 with pivot 0.25 starts at -50.
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference(const Rect& parent) const {
    Vec2 anchor = anchorMin_ + Vec2::Scale(anchorMax_ - anchorMin_, pivot_);
    return parent.Min() + Vec2::Scale(anchor, parent.Size());
}

void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 offset = v - OffsetMin();
    sizeDelta_ -= offset;
    // The pivot takes its share of the moved edge, so the opposite edge stays put.
    anchoredPosition_ += Vec2::Scale(offset, Vec2(1, 1) - pivot_);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 offset = v - OffsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vec2::Scale(offset, pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vec2 parent = ParentSize();
    if (axis == 0)
        sizeDelta_.x = size - parent.x * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - parent.y * (anchorMax_.y - anchorMin_.y);
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 d = size - Size();
    // Growth is split around the pivot: 10 wider at pivot 0.3 moves the edges by -3 and 7, and the
    // position shifts -2.1 and 2.1 cancel.
    SetOffsetMin(OffsetMin() - Vec2::Scale(d, pivot_));
    SetOffsetMax(OffsetMax() + Vec2::Scale(d, Vec2(1, 1) - pivot_));
}

Vec3 RectTransform::LocalPosition() const {
    return Vec3(AnchorReference(ParentRect()) + anchoredPosition_, z_);
}

void RectTransform::SetLocalPosition(Vec3 p) {
    anchoredPosition_ = p.xy() - AnchorReference(ParentRect());
    z_ = p.z;
}

Affine RectTransform::LocalMatrix() const {
    constexpr float toRad = 3.14159265358979f / 180.f;
    // Turning about x or y is shown as foreshortening: 60 degrees about y halves the width.
    Vec2 s{scale_.x * std::cos(euler_.y * toRad), scale_.y * std::cos(euler_.x * toRad)};
    return Affine::TRS(LocalPosition().xy(), euler_.z, s);
}

Affine RectTransform::WorldMatrix() const {
    Affine m = LocalMatrix();
    // Multiplies from the left going outwards, so the root's matrix applies last.
    for (const GameObject* p = owner_->Parent(); p; p = p->Parent()) m = p->Rect().LocalMatrix() * m;
    return m;
}

Vec3 RectTransform::WorldPosition() const { return Vec3(WorldMatrix().Apply({0, 0}), z_); }

void RectTransform::SetWorldPosition(Vec3 p) {
    Vec2 local = p.xy();
    if (const GameObject* parent = owner_->Parent()) local = parent->Rect().WorldToLocal(p.xy());
    // Depth keeps its current value; only x and y are converted.
    SetLocalPosition(Vec3(local, z_));
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    Rect r = LocalRect();
    Affine m = WorldMatrix();
    return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.h}), m.Apply({r.x + r.w, r.y + r.h}), m.Apply({r.x + r.w, r.y})};
}

}  // namespace engine
