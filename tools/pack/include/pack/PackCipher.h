#pragma once
// The encipherer of package files: the package key and IV of the build settings, in the form
// FileAesDecryption reads back.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pack {

std::function<std::optional<std::string>(std::string_view)> PackageCipher();

}  // namespace pack
