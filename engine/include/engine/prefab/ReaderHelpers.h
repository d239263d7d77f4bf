#pragma once
// Field groups shared by several component readers, for readers of any layer.
#include "engine/prefab/LayoutFields.h"

namespace engine {

class Graphic;
class Selectable;
class ScrollRect;

// `color`, `raycastTarget` and the material fields of an image, text or custom graphic.
void ReadGraphicFields(LayoutFields& f, Graphic& g);
// The material fields alone.
void ReadMaterialFields(LayoutFields& f, Graphic& g);
// `interactable`, `transition`, `targetGraphic` and the state colours.
void ReadSelectableFields(LayoutFields& f, Selectable& s);
// A scroll view's fields, shared by the recycling list.
void ReadScrollFields(LayoutFields& f, ScrollRect& s);

// The text alignment names, in enumeration order.
inline constexpr std::initializer_list<const char*> kAlignmentNames = {
    "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

}  // namespace engine
