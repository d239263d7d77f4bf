/*
 * Turns an item id into a sprite path and loads the sprite; an unknown id or a missing picture is
 * logged and gives an empty path, then a null sprite.
 */
#include "common/ItemIcon.h"

#include "content/CfgMgr.h"
#include "content/ResMgr.h"
#include "engine/Log.h"
#include "ui/UIWidgets.h"

namespace common {

std::string ItemIconPath(int id) {
    const cfg::Item* item =
        content::CfgMgr::HasTables() ? content::CfgMgr::Tables().TbItem().GetOrDefault(id) : nullptr;
    if (!item) {
        engine::Log::Error("道具表中没有id " + std::to_string(id));
        return {};
    }
    const std::string base = std::string(ui::kSpritePath) + item->Icon;
    const auto slash = base.rfind('/');
    // The dot is searched for after the last slash, so a folder such as "v1.2/coin" does not count
    // as having an extension.
    if (base.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos) return base;
    for (const char* ext : {".svg", ".png"})
        if (content::ResMgr::HasAsset(base + ext)) return base + ext;
    engine::Log::Error("道具图标不存在: " + base);
    return {};
}

std::shared_ptr<engine::Sprite> LoadItemIcon(int id) {
    const std::string path = ItemIconPath(id);
    if (path.empty()) return nullptr;
    return content::ResMgr::LoadSync<engine::Sprite>(path);
}

}  // namespace common
