#include "frame/AesEncryption.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

#include "engine/Log.h"

namespace frame {
namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kIvSize = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

bool CheckSizes(std::string_view key, std::string_view iv, std::string* error) {
    if (key.size() == kKeySize && iv.size() == kIvSize) return true;
    if (error) *error = "the key must be 32 bytes and the IV 16 bytes";
    return false;
}

std::string OpenSslError(const char* fallback) {
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return fallback;
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    return buf;
}

std::optional<std::string> Run(bool encrypt, std::string_view input, std::string_view key,
                               std::string_view iv, std::string* error) {
    if (!CheckSizes(key, iv, error)) return std::nullopt;
    if (!encrypt && (input.empty() || input.size() % 16 != 0)) {
        if (error) *error = "the ciphertext is not a whole number of blocks";
        return std::nullopt;
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) {
        if (error) *error = "out of memory";
        return std::nullopt;
    }
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1) {
        if (error) *error = OpenSslError("cipher set-up failed");
        return std::nullopt;
    }
    std::string out(input.size() + 16, '\0');
    int written = 0, tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), o + written, &tail) != 1) {
        if (error) *error = encrypt ? OpenSslError("encryption failed") : OpenSslError("bad padding");
        ERR_clear_error();
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

int Base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::optional<std::string> AesEncryption::EncryptBytes(std::string_view plain, std::string_view key,
                                                       std::string_view iv, std::string* error) {
    return Run(true, plain, key, iv, error);
}

std::optional<std::string> AesEncryption::DecryptBytes(std::string_view cipher, std::string_view key,
                                                       std::string_view iv, std::string* error) {
    return Run(false, cipher, key, iv, error);
}

std::string AesEncryption::Base64Encode(std::string_view bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> AesEncryption::Base64Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    unsigned buffer = 0;
    int bits = 0, symbols = 0, padding = 0;
    for (unsigned char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++padding;
            ++symbols;
            continue;
        }
        int v = Base64Value(c);
        if (v < 0 || padding > 0) return std::nullopt;  // foreign character, or data after padding
        ++symbols;
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    if (symbols % 4 != 0 || padding > 2) return std::nullopt;
    // The padding must match the leftover bits exactly.
    if ((padding == 1 && bits != 2) || (padding == 2 && bits != 4) || (padding == 0 && bits != 0))
        return std::nullopt;
    if ((buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

std::string AesEncryption::Encrypt(std::string_view plainText, std::string_view keyString,
                                   std::string_view ivString) {
    std::string error;
    auto cipher = EncryptBytes(plainText, keyString, ivString, &error);
    if (!cipher) {
        engine::Log::Error("加密失败: " + error);
        return {};
    }
    return Base64Encode(*cipher);
}

std::optional<std::string> AesEncryption::Decrypt(std::string_view cipherText, std::string_view keyString,
                                                  std::string_view ivString, std::string* error) {
    auto bytes = Base64Decode(cipherText);
    if (!bytes) {
        if (error) *error = "not Base64 text";
        return std::nullopt;
    }
    return DecryptBytes(*bytes, keyString, ivString, error);
}

}  // namespace frame
