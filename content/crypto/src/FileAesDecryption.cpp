/*
 * Wraps a package file's real bytes in two layers, Base64 text inside and AES ciphertext outside.
 * DecryptBytes takes off the cipher first and then decodes the text; EncryptBytes adds the layers
 * the other way round.
 */
#include "crypto/FileAesDecryption.h"

#include "engine/Log.h"
#include "frame/AesEncryption.h"
#include "frame/BuildSettings.h"

using frame::AesEncryption;

const std::string& FileAesDecryption::Key() {
    // C++ initialises this static once, even when several threads arrive together, so a later
    // change to the setting goes unseen.
    static const std::string key = frame::BuildSettings::GetString("packageKey");
    return key;
}

const std::string& FileAesDecryption::Iv() {
    static const std::string iv = frame::BuildSettings::GetString("packageIv");
    return iv;
}

void FileAesDecryption::Prepare() {
    Key();
    Iv();
    AesEncryption::Prepare();
}

std::optional<std::string> FileAesDecryption::DecryptBytes(std::string_view data) {
    std::string error;
    auto text = AesEncryption::DecryptBytes(data, Key(), Iv(), &error);
    if (!text) {
        engine::Log::Error("解密失败，请检查密钥或加密格式: " + error);
        return std::nullopt;
    }
    // Decoded where it was deciphered: one buffer per file, not two.
    if (!AesEncryption::Base64DecodeInPlace(*text)) {
        engine::Log::Error("解密失败，请检查密钥或加密格式: the deciphered text is not Base64");
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> FileAesDecryption::EncryptBytes(std::string_view realBytes) {
    return AesEncryption::EncryptBytes(AesEncryption::Base64Encode(realBytes), Key(), Iv());
}
