/*
 * Wraps FileAesDecryption::EncryptBytes in a stateless callable that fits PackInput::encrypt.
 */
#include "pack/PackCipher.h"

#include "crypto/FileAesDecryption.h"

namespace pack {

std::function<std::optional<std::string>(std::string_view)> PackageCipher() {
    return [](std::string_view real) { return FileAesDecryption::EncryptBytes(real); };
}

}  // namespace pack
