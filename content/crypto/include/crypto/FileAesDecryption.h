#pragma once
// Package files stored enciphered: the whole file is the AES-256-CBC (PKCS#7) ciphertext of the
// Base64 text of the real bytes, under the package key and IV of the build settings.
#include <optional>
#include <string>
#include <string_view>

class FileAesDecryption {
  public:
    // The package key and IV (32 and 16 bytes), read from the build settings on first use.
    static const std::string& Key();
    static const std::string& Iv();

    // The real bytes of an enciphered package file, or nullopt with the error
    // "解密失败，请检查密钥或加密格式: " and the reason logged.
    static std::optional<std::string> DecryptBytes(std::string_view data);
    // Sets up the cipher ahead of the first deciphering (from any thread).
    static void Prepare();
    // The reverse, as the packaging step makes the files.
    static std::optional<std::string> EncryptBytes(std::string_view realBytes);
};
