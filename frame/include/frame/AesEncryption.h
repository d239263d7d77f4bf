#pragma once
// AES-256-CBC with PKCS#7 padding over text, as the record files and the packaged files use it.
// Key and IV are the bytes of a 32- and a 16-character ASCII string.
#include <optional>
#include <string>
#include <string_view>

namespace frame {

class AesEncryption {
  public:
    // Base64 of the ciphertext of the UTF-8 bytes of plainText. Empty (logged) when the key or
    // IV has the wrong length.
    static std::string Encrypt(std::string_view plainText, std::string_view keyString,
                               std::string_view ivString);
    // The reverse: Base64-decode, decipher. nullopt when the text is not Base64 of a ciphertext
    // made with this key and IV; error says why.
    static std::optional<std::string> Decrypt(std::string_view cipherText, std::string_view keyString,
                                              std::string_view ivString, std::string* error = nullptr);

    // Sets up the cipher ahead of the first use (a worker can take that cost off the first
    // deciphering). Safe from any thread; later calls do nothing.
    static void Prepare();

    // The byte-level steps.
    static std::optional<std::string> EncryptBytes(std::string_view plain, std::string_view key,
                                                   std::string_view iv, std::string* error = nullptr);
    static std::optional<std::string> DecryptBytes(std::string_view cipher, std::string_view key,
                                                   std::string_view iv, std::string* error = nullptr);
    static std::string Base64Encode(std::string_view bytes);
    // Strict: only the Base64 alphabet, correct padding; white space is ignored.
    static std::optional<std::string> Base64Decode(std::string_view text);
    // The same decoding into the text's own buffer (no second buffer for a large file); false
    // when it is not Base64, and then the text is spoilt.
    static bool Base64DecodeInPlace(std::string& text);
};

}  // namespace frame
