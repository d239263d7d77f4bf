#pragma once
// Automatic layout: horizontal, vertical and grid groups place their children; LayoutElement
// overrides the sizes a child reports; ContentSizeFitter sizes an object to its content.
// Rebuilt in the Layout phase, widths first then heights (a wrapped text's height depends on
// its width), or at once with LayoutRebuilder::ForceRebuild.
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement : public ComponentOf<LayoutElement>, public LayoutSource {
public:
    const char* TypeName() const override { return "LayoutElement"; }
    std::uint32_t Kinds() const override { return KindLayoutSource | KindLayoutElement; }
    const LayoutSource* AsLayoutSource() const override { return this; }
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1, preferredWidth = -1, preferredHeight = -1, flexibleWidth = -1, flexibleHeight = -1;
    void GetLayoutSizes(LayoutSizes& s) const override {
        s = {minWidth, preferredWidth, flexibleWidth, minHeight, preferredHeight, flexibleHeight};
    }
    int LayoutPriority() const override { return 1; }
};

class LayoutGroup : public Component, public LayoutSource {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    std::uint32_t Kinds() const override { return KindLayoutGroup | KindLayoutSource; }
    const LayoutSource* AsLayoutSource() const override { return this; }
    LayoutGroup* AsLayoutGroup() override { return this; }

    // Per axis (0 x, 1 y): computes the group's own sizes from its children, then places them.
    virtual void CalculateLayout(int axis) = 0;
    virtual void SetLayout(int axis) = 0;
    void GetLayoutSizes(LayoutSizes& s) const override { s = sizes_; }

protected:
    // The children that take part: active and not ignoring layout.
    std::vector<GameObject*> LayoutChildren() const;
    void SetChildAlongAxis(GameObject& child, int axis, float pos, float size) const;
    float AlignmentOnAxis(int axis) const;
    LayoutSizes sizes_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true, childControlHeight = true;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool reverseArrangement = false;
    void CalculateLayout(int axis) override;
    void SetLayout(int axis) override;

protected:
    bool vertical_ = false;
};

class HorizontalLayoutGroup : public ComponentOf<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    HorizontalLayoutGroup() { vertical_ = false; }
    const char* TypeName() const override { return "HorizontalLayoutGroup"; }
};

class VerticalLayoutGroup : public ComponentOf<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup() { vertical_ = true; }
    const char* TypeName() const override { return "VerticalLayoutGroup"; }
};

class GridLayoutGroup : public ComponentOf<GridLayoutGroup, LayoutGroup> {
public:
    enum class Constraint : int { Flexible, FixedColumnCount, FixedRowCount };
    const char* TypeName() const override { return "GridLayoutGroup"; }
    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    void CalculateLayout(int axis) override;
    void SetLayout(int axis) override;
    // Columns and rows for n children at the current width.
    std::pair<int, int> GridShape(int n) const;
};

class ContentSizeFitter : public ComponentOf<ContentSizeFitter> {
public:
    enum class Fit : int { Unconstrained, MinSize, PreferredSize };
    const char* TypeName() const override { return "ContentSizeFitter"; }
    std::uint32_t Kinds() const override { return KindSizeFitter; }
    Fit horizontalFit = Fit::Unconstrained, verticalFit = Fit::Unconstrained;
};

// The sizes an object reports along one axis, combined over its layout sources by priority.
struct AxisSizes {
    float min = 0, preferred = 0, flexible = 0;
};
AxisSizes GetAxisSizes(const GameObject& object, int axis);

namespace LayoutRebuilder {
// Lays out the subtree at once (so sizes are right within the same frame).
void ForceRebuild(GameObject& root);
void RebuildAll(World& world);
}  // namespace LayoutRebuilder

}  // namespace engine
