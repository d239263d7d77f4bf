/*
 * Looks up a text, falling back to the key when nothing is found.
 */
#include "common/Lan.h"

#include "content/CfgMgr.h"

namespace common {

std::string Lan(std::string_view key) {
    if (!content::CfgMgr::HasTables()) return std::string(key);
    return content::CfgMgr::GetLan(key).value_or(std::string(key));
}

}  // namespace common
