#include "ui/UIComponent.h"

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace ui {

void UIComponent::Bind(engine::GameObject& go) { go_ = engine::ObjectHandle(&go); }

engine::RectTransform* UIComponent::rectTransform() const {
    auto* go = gameObject();
    return go ? &go->Rect() : nullptr;
}

UIBehaviour* UIComponent::uiBehaviour() const {
    auto* go = gameObject();
    return go ? UIBehaviour::Of(*go) : nullptr;
}

const engine::AnimationCurve* UIComponent::GetResCurve(const std::string& resName) const {
    UIBehaviour* b = uiBehaviour();
    return b ? b->GetResCurve(resName) : nullptr;
}

UIComponent& UIComponent::SetAlpha(float alpha) {
    if (auto* group = GetComponent<engine::CanvasGroup>()) {
        group->alpha = alpha;
        return *this;
    }
    if (auto* g = GetComponent<engine::Graphic>()) {
        engine::Color c = g->GetColor();
        c.a = alpha;
        g->SetColor(c);
    }
    return *this;
}

UIComponent& UIComponent::SetActive(bool active) {
    if (auto* go = gameObject()) go->SetActive(active);
    return *this;
}

bool UIComponent::GetActive() const {
    auto* go = gameObject();
    return go && go->ActiveSelf();
}

UIComponent& UIComponent::Pos(engine::Vec2 pos) {
    if (auto* rt = rectTransform()) rt->SetAnchoredPosition(pos);
    return *this;
}
UIComponent& UIComponent::PosX(float x) {
    if (auto* rt = rectTransform()) rt->SetAnchoredPosition({x, rt->AnchoredPosition().y});
    return *this;
}
UIComponent& UIComponent::PosY(float y) {
    if (auto* rt = rectTransform()) rt->SetAnchoredPosition({rt->AnchoredPosition().x, y});
    return *this;
}
engine::Vec2 UIComponent::GetPos() const {
    auto* rt = rectTransform();
    return rt ? rt->AnchoredPosition() : engine::Vec2{};
}
UIComponent& UIComponent::LocalPos(engine::Vec3 pos) {
    if (auto* rt = rectTransform()) rt->SetLocalPosition(pos);
    return *this;
}
engine::Vec3 UIComponent::GetLocalPos() const {
    auto* rt = rectTransform();
    return rt ? rt->LocalPosition() : engine::Vec3{};
}
UIComponent& UIComponent::WorldPos(engine::Vec3 pos) {
    if (auto* rt = rectTransform()) rt->SetWorldPosition(pos);
    return *this;
}
engine::Vec3 UIComponent::GetWorldPos() const {
    auto* rt = rectTransform();
    return rt ? rt->WorldPosition() : engine::Vec3{};
}
UIComponent& UIComponent::Rotation(float x, float y, float z) {
    if (auto* rt = rectTransform()) rt->SetLocalEulerAngles({x, y, z});
    return *this;
}
UIComponent& UIComponent::Anchors(engine::Vec2 min, engine::Vec2 max) {
    if (auto* rt = rectTransform()) rt->SetAnchors(min, max);
    return *this;
}
UIComponent& UIComponent::Offset(engine::Vec2 min, engine::Vec2 max) {
    if (auto* rt = rectTransform()) rt->SetOffsetMin(min), rt->SetOffsetMax(max);
    return *this;
}
UIComponent& UIComponent::Pivot(engine::Vec2 pivot) {
    if (auto* rt = rectTransform()) rt->SetPivot(pivot);
    return *this;
}
UIComponent& UIComponent::Scale(engine::Vec3 scale) {
    if (auto* rt = rectTransform()) rt->SetLocalScale(scale);
    return *this;
}
UIComponent& UIComponent::ScaleX(float x) {
    if (auto* rt = rectTransform()) {
        auto s = rt->LocalScale();
        rt->SetLocalScale({x, s.y, s.z});
    }
    return *this;
}
UIComponent& UIComponent::ScaleY(float y) {
    if (auto* rt = rectTransform()) {
        auto s = rt->LocalScale();
        rt->SetLocalScale({s.x, y, s.z});
    }
    return *this;
}
engine::Vec3 UIComponent::GetScale() const {
    auto* rt = rectTransform();
    return rt ? rt->LocalScale() : engine::Vec3{1, 1, 1};
}

// With d = new size - current size: offsetMin -= d * pivot, offsetMax += d * (1 - pivot).
UIComponent& UIComponent::Size(engine::Vec2 size) {
    if (auto* rt = rectTransform()) {
        engine::Vec2 d = size - rt->Size();
        engine::Vec2 p = rt->Pivot();
        engine::Vec2 min = rt->OffsetMin() - engine::Vec2::Scale(d, p);
        engine::Vec2 max = rt->OffsetMax() + engine::Vec2::Scale(d, engine::Vec2(1, 1) - p);
        rt->SetOffsetMin(min);
        rt->SetOffsetMax(max);
    }
    return *this;
}
UIComponent& UIComponent::SizeX(float x) { return Size({x, GetSize().y}); }
UIComponent& UIComponent::SizeY(float y) { return Size({GetSize().x, y}); }
engine::Vec2 UIComponent::GetSize() const {
    auto* rt = rectTransform();
    return rt ? rt->Size() : engine::Vec2{};
}

UIComponent& UIComponent::SetParent(engine::GameObject* parent, bool stay) {
    if (auto* go = gameObject()) go->SetParent(parent, stay);
    return *this;
}
UIComponent& UIComponent::SetAsFirstSibling() {
    if (auto* go = gameObject()) go->SetAsFirstSibling();
    return *this;
}
UIComponent& UIComponent::SetAsLastSibling() {
    if (auto* go = gameObject()) go->SetAsLastSibling();
    return *this;
}

UIComponent& UIComponent::RemoveAllChildren() {
    if (auto* go = gameObject()) {
        engine::World& world = go->GetWorld();
        while (go->ChildCount() > 0) world.DestroyImmediate(*go->Child(go->ChildCount() - 1));
    }
    return *this;
}

}  // namespace ui
