#include "frame/AesEncryption.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

#include "engine/Log.h"

namespace frame {
namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kIvSize = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// AES-256-CBC fetched from the provider once for the process (the first fetch sets up the
// library's providers: more work than deciphering a file). Held to the end of the process; where
// the fetch fails the built-in cipher is named at each use as before.
const EVP_CIPHER* Aes256Cbc() {
    static const EVP_CIPHER* const fetched = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    return fetched ? fetched : EVP_aes_256_cbc();
}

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
    if (EVP_CipherInit_ex2(ctx.get(), Aes256Cbc(), k, v, encrypt ? 1 : 0, nullptr) != 1) {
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

void AesEncryption::Prepare() { Aes256Cbc(); }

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

namespace {
bool White(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Decodes text[from, to) to out + at; `out` may be the text itself, since a quad's three bytes
// always land behind what is still to be read. Whole quads without white space; '=' only as
// one or two pads at the end (at `to`), with zero bits under a pad; every other character of
// the alphabet (EVP_DecodeBlock refuses the rest, and trims white space only at the ends, which
// shows as a short count). On failure `from` is where the failing slice starts: nothing from
// there on has been overwritten. `padding` is the pads' count.
bool DecodeQuads(const char* text, size_t& from, size_t to, char* out, size_t& at, size_t& padding) {
    padding = 0;
    if ((to - from) % 4 != 0) return false;
    if (to > from) {
        padding = text[to - 1] != '=' ? 0 : text[to - 2] != '=' ? 1 : 2;
        if (padding > 0) {
            const int bits = Base64Value(static_cast<unsigned char>(text[to - padding - 1]));
            if (bits < 0 || (bits & (padding == 1 ? 0x3 : 0xF)) != 0) return false;
        }
    }
    // Slices that stay in the cache on their way through the scratch buffer (in place), and
    // fit EVP_DecodeBlock's int length.
    constexpr size_t kSlice = 64 * 1024;
    unsigned char scratch[kSlice / 4 * 3];
    const bool inPlace = out == text;
    while (from < to) {
        const size_t n = std::min(kSlice, to - from);
        const size_t pads = from + n == to ? padding : 0;
        if (std::memchr(text + from, '=', n - pads)) return false;  // a pad inside
        auto* target = inPlace ? scratch : reinterpret_cast<unsigned char*>(out + at);
        const int written =
            EVP_DecodeBlock(target, reinterpret_cast<const unsigned char*>(text + from), static_cast<int>(n));
        if (written < 0 || static_cast<size_t>(written) != n / 4 * 3) return false;
        if (inPlace) std::memcpy(out + at, scratch, static_cast<size_t>(written));
        from += n, at += static_cast<size_t>(written);
    }
    return true;
}

// Decodes the text into `out` (the text's own buffer for in place) and gives the byte count.
// White space anywhere is skipped: a text that fails as it is is tried once more without it,
// from the slice that failed (the slices before it had none).
std::optional<size_t> Decode(const char* text, size_t size, char* out) {
    size_t from = 0, at = 0, padding = 0;
    if (DecodeQuads(text, from, size, out, at, padding)) return at - padding;
    if (std::none_of(text + from, text + size, White)) return std::nullopt;
    if (out == text) {  // the rest is ours to compact where it is
        char* rest = out + from;
        const size_t end = from + static_cast<size_t>(std::remove_if(rest, out + size, White) - rest);
        if (!DecodeQuads(text, from, end, out, at, padding)) return std::nullopt;
    } else {
        std::string rest(text + from, size - from);
        rest.erase(std::remove_if(rest.begin(), rest.end(), White), rest.end());
        size_t restFrom = 0;
        if (!DecodeQuads(rest.data(), restFrom, rest.size(), out, at, padding)) return std::nullopt;
    }
    return at - padding;
}
// A long text without white space decodes in parts side by side, each a whole number of quads
// into its own place of a new buffer (in place, a part would overwrite the end of the one before
// it before that was read); only the last part may end in pads. Nothing when the text is short
// or any part refuses: the one-thread way then gives the answer (and knows white space).
std::optional<std::string> DecodeInParts(std::string_view text) {
    constexpr size_t kPartMin = 128 * 1024, kPartsMax = 4;
    const size_t parts = std::min(kPartsMax, text.size() / kPartMin);
    if (parts < 2 || text.size() % 4 != 0) return std::nullopt;
    const size_t step = text.size() / parts / 4 * 4;
    std::string out(text.size() / 4 * 3, '\0');
    std::vector<size_t> padding(parts, 0);
    std::vector<char> ok(parts, 0);
    auto decode = [&](size_t i) {
        size_t from = i * step, at = from / 4 * 3;
        const size_t to = i + 1 == parts ? text.size() : from + step;
        if (i + 1 < parts && std::memchr(text.data() + from, '=', to - from)) return;
        ok[i] = DecodeQuads(text.data(), from, to, out.data(), at, padding[i]);
    };
    std::vector<std::future<void>> others;
    for (size_t i = 1; i < parts; ++i) others.push_back(std::async(std::launch::async, decode, i));
    decode(0);
    for (auto& other : others) other.get();
    if (std::find(ok.begin(), ok.end(), 0) != ok.end()) return std::nullopt;
    out.resize(out.size() - padding.back());
    return out;
}

}  // namespace

std::optional<std::string> AesEncryption::Base64Decode(std::string_view text) {
    // OpenSSL decodes; one text has one meaning.
    if (auto parts = DecodeInParts(text)) return parts;
    std::string out(text.size() / 4 * 3 + 3, '\0');
    auto n = Decode(text.data(), text.size(), out.data());
    if (!n) return std::nullopt;
    out.resize(*n);
    return out;
}

bool AesEncryption::Base64DecodeInPlace(std::string& text) {
    if (auto parts = DecodeInParts(text)) {
        text = std::move(*parts);
        return true;
    }
    auto n = Decode(text.data(), text.size(), text.data());
    if (!n) return false;
    text.resize(*n);
    return true;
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
