#pragma once
// Display text by language key: the text of the current language, or the key itself when the
// table has no such key (logged by CfgMgr), so a missing text shows as a readable key.
#include <string>
#include <string_view>

namespace common {

std::string Lan(std::string_view key);

}  // namespace common
