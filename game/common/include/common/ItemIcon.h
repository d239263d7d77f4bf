#pragma once
// The picture of an item: its `Icon` in the item table, a path under the sprite folder written
// without an extension (the SVG, else a PNG of that name).
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace common {

// The full asset path of item id's icon; empty (logged) when the item or its picture is unknown.
std::string ItemIconPath(int id);
std::shared_ptr<engine::Sprite> LoadItemIcon(int id);

}  // namespace common
