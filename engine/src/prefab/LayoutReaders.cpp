// Readers of layout groups, layout elements and size fitters.
#include "LayoutBuild.h"
#include "engine/prefab/ReaderHelpers.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {

// A missing key leaves the group's own padding untouched. One number is spread over all four
// sides, so 8 gives {8, 8, 8, 8}. Four numbers are taken as left, right, top, bottom, and a list
// of another length, an empty one included, is refused.
void ReadPadding(LayoutFields& f, Padding& p) {
    std::vector<float> v;
    if (!f.Floats("padding", v)) return;
    if (v.size() == 1) p = {v[0], v[0], v[0], v[0]};
    else if (v.size() == 4) p = {v[0], v[1], v[2], v[3]};
    else f.FailAt("padding", "a number or [left, right, top, bottom] expected");
}

// Horizontal and vertical groups share their fields.
template <class Group>
void ReadLinearGroup(GameObject& o, LayoutFields& f) {
    // The field readers below write straight into the members of the component just added.
    auto& c = o.AddComponent<Group>();
    ReadPadding(f, c.padding);
    f.Float("spacing", c.spacing);
    f.Enum("childAlignment", c.childAlignment, kAlignmentNames);
    f.Bool("childControlWidth", c.childControlWidth);
    f.Bool("childControlHeight", c.childControlHeight);
    f.Bool("childForceExpandWidth", c.childForceExpandWidth);
    f.Bool("childForceExpandHeight", c.childForceExpandHeight);
    f.Bool("reverseArrangement", c.reverseArrangement);
}

void ReadGrid(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<GridLayoutGroup>();
    ReadPadding(f, c.padding);
    f.Vector("cellSize", c.cellSize);
    f.Vector("spacing", c.spacing);
    f.Enum("childAlignment", c.childAlignment, kAlignmentNames);
    f.Enum("constraint", c.constraint, {"Flexible", "FixedColumnCount", "FixedRowCount"});
    f.Int("constraintCount", c.constraintCount);
    // Tested after the read and on the component itself, so a zero or negative width or height is
    // caught whether it came from the key or was there before.
    if (c.cellSize.x <= 0 || c.cellSize.y <= 0) f.FailAt("cellSize", "cells must have a positive size");
}

void ReadElement(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<LayoutElement>();
    f.Bool("ignoreLayout", c.ignoreLayout);
    f.Float("minWidth", c.minWidth);
    f.Float("minHeight", c.minHeight);
    f.Float("preferredWidth", c.preferredWidth);
    f.Float("preferredHeight", c.preferredHeight);
    f.Float("flexibleWidth", c.flexibleWidth);
    f.Float("flexibleHeight", c.flexibleHeight);
}

}  // namespace

void RegisterLayoutReaders() {
    // One template serves both directions; the instances differ just in the component type they
    // add.
    ComponentRegistry::Register("HorizontalLayoutGroup", ReadLinearGroup<HorizontalLayoutGroup>);
    ComponentRegistry::Register("VerticalLayoutGroup", ReadLinearGroup<VerticalLayoutGroup>);
    ComponentRegistry::Register("GridLayoutGroup", ReadGrid);
    ComponentRegistry::Register("LayoutElement", ReadElement);
    // Both axes take the same three names but are read separately, so one may be fitted while the
    // other stays unconstrained.
    ComponentRegistry::Register("ContentSizeFitter", [](GameObject& o, LayoutFields& f) {
        auto& c = o.AddComponent<ContentSizeFitter>();
        f.Enum("horizontalFit", c.horizontalFit, {"Unconstrained", "MinSize", "PreferredSize"});
        f.Enum("verticalFit", c.verticalFit, {"Unconstrained", "MinSize", "PreferredSize"});
    });
}

}  // namespace engine
