#pragma once
// Table values turned into the engine's types and the inventory's item-and-count pair.
#include "cfg/ItemData.h"
#include "cfg/vec2.h"
#include "cfg/vec3.h"
#include "cfg/vec4.h"
#include "engine/scene/Math.h"
#include "player/Bag.h"

class ExternalTypeUtil {
  public:
    static engine::Vec2 NewVector2(const cfg::vec2& v) { return {v.X, v.Y}; }
    static engine::Vec3 NewVector3(const cfg::vec3& v) { return {v.X, v.Y, v.Z}; }
    static engine::Vec4 NewVector4(const cfg::vec4& v) { return {v.X, v.Y, v.Z, v.W}; }
    static Bag::ItemData NewItemData(const cfg::ItemData& item) { return {item.Id, item.Count}; }
};
