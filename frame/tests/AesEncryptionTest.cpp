/*
 * Checks that AesEncryption gives back what it enciphered, agrees with a published AES-256-CBC
 * vector, and refuses damaged text and keys of the wrong length. The round-trip and refusal tests
 * share one key and one IV. The table of Base64 cases and the long texts go through both the
 * copying and the in-place decoder, which must give the same bytes.
 */
#include "frame/AesEncryption.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/Log.h"

using frame::AesEncryption;

namespace {

// The 32 characters serve as 32 raw bytes, a 256-bit key, and are not read as hex digits. The IV
// is likewise 16 raw bytes, one AES block.
const std::string kKey = "0123456789abcdef0123456789abcdef";
const std::string kIv = "fedcba9876543210";

std::string Hex(const std::string& bytes) {
    static const char* d = "0123456789abcdef";
    std::string out;
    // The unsigned type keeps c >> 4 within 0 to 15; a negative char would index before the table.
    for (unsigned char c : bytes) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}
// Expects an even number of hex digits; stoi throws on a pair that does not start with one.
std::string Unhex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// The lengths 0, 1, 15, 16 and 17 lie around the edge of a block, where padding goes wrong most
// easily.
TEST(AesEncryptionTest, DecryptInvertsEncryptForAnyText) {
    const std::string texts[] = {"",
                                 "a",
                                 "fifteen chars..",
                                 "sixteen chars...",
                                 "seventeen chars..",
                                 "平安 — שָׁלוֹם — 🙏",
                                 std::string(5000, 'x') + "\n\t\"{}"};
    for (const auto& t : texts) {
        std::string cipher = AesEncryption::Encrypt(t, kKey, kIv);
        // Even the empty text gives a whole block of padding. By the rule below, 15 bytes give 16
        // and 16 bytes give 32.
        ASSERT_FALSE(cipher.empty());
        // PKCS#7 always pads, so the ciphertext is the text rounded up to the next whole block.
        EXPECT_EQ(AesEncryption::Base64Decode(cipher)->size(), (t.size() / 16 + 1) * 16);
        EXPECT_EQ(AesEncryption::Decrypt(cipher, kKey, kIv), t) << t.substr(0, 20);
    }
}

TEST(AesEncryptionTest, MatchesTheStandardCbcVector) {
    // AES-256-CBC, first block of the published CBC example; PKCS#7 then adds one full block.
    std::string key = Unhex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    std::string iv = Unhex("000102030405060708090a0b0c0d0e0f");
    auto cipher = AesEncryption::EncryptBytes(Unhex("6bc1bee22e409f96e93d7e117393172a"), key, iv);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 32u);
    // The published example covers the first block; the second comes from the padding, so just its
    // presence is checked, through the size.
    EXPECT_EQ(Hex(cipher->substr(0, 16)), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
}

// Each case must return no text and also give a reason, since DataSaver puts that reason into its
// log.
TEST(AesEncryptionTest, DecryptFailsOnForeignOrDamagedText) {
    std::string good = AesEncryption::Encrypt("{\"1\":2000,\"2\":900}", kKey, kIv);
    std::string lastBlockChanged = good;
    auto bytes = *AesEncryption::Base64Decode(good);
    // The text has 18 characters, so there are two blocks and this byte lies in the second.
    // Changing one byte of a cipher block scrambles that whole block when deciphered, the padding
    // included. The truncated case keeps just the first block, which is unchanged and ends in the
    // character '0', a value too large for a padding byte.
    bytes[bytes.size() - 3] ^= 0x5a;
    lastBlockChanged = AesEncryption::Base64Encode(bytes);
    struct Case {
        const char* name;
        std::string text, key;
    } cases[] = {
        {"not Base64", "{\"1\":2000}", kKey},
        {"Base64 of no whole block", AesEncryption::Base64Encode("short"), kKey},
        {"empty", "", kKey},
        {"wrong key", good, "ffffffffffffffffffffffffffffffff"},
        {"last block changed", lastBlockChanged, kKey},
        {"truncated", AesEncryption::Base64Encode(bytes.substr(0, 16)), kKey},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(AesEncryption::Decrypt(c.text, c.key, kIv, &error), std::nullopt) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// Encrypt reports a bad key by an empty text and a log line, not by an exception. The empty text
// is a clear sign, because a good key gives output even for empty input.
TEST(AesEncryptionTest, KeysOfTheWrongLengthAreRefused) {
    engine::LogCapture log;
    EXPECT_EQ(AesEncryption::Encrypt("x", "short key", kIv), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "加密失败"));
    EXPECT_EQ(AesEncryption::Decrypt(AesEncryption::Encrypt("x", kKey, kIv), kKey, "short iv"), std::nullopt);
}

TEST(AesEncryptionTest, Base64IsStrict) {
    // White space is skipped, but alphabet, padding and length must be exact. Bits that the
    // padding leaves unused must be zero: 'g' is 32, binary 100000, so "Zg==" passes, while 'h' is
    // 33, binary 100001, so "Zh==" is refused. "Zm9=" fails likewise, as '9' is 61 and leaves 01
    // over.
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    } cases[] = {
        {"", std::string()},
        {"Zg==", std::string("f")},
        {"Zm8=", std::string("fo")},
        {"Zm9v", std::string("foo")},
        {"Zm 9v\r\n", std::string("foo")},
        {"Zg=", std::nullopt},
        {"Zg", std::nullopt},
        {"Z===", std::nullopt},
        {"Zm9v!", std::nullopt},
        {"Zg==Zg==", std::nullopt},
        {"Zh==", std::nullopt},
        {"Zm9v-_", std::nullopt},
        {"Zm=v", std::nullopt},
        {"=Zm9", std::nullopt},
        {"Zm9v----", std::nullopt},
        {"Zm9vZm9-", std::nullopt},
        {"Zm9vZg-=", std::nullopt},
        {"Zm9\x80", std::nullopt},
        {"Zm8A\x01", std::nullopt},
        {"Zm9v====", std::nullopt},
        {"Zm9=\n", std::nullopt},
        {"Zm9vZm8=", std::string("foofo")},
        {"\tZm9v\nZm9v\n", std::string("foofoo")},
    };
    // Decoding into the text's own buffer is as strict.
    auto inPlace = [](std::string text) -> std::optional<std::string> {
        // On a refusal just the result counts; what is left in the buffer is not looked at.
        if (!AesEncryption::Base64DecodeInPlace(text)) return std::nullopt;
        return text;
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AesEncryption::Base64Decode(c.text), c.bytes) << c.text;
        EXPECT_EQ(inPlace(c.text), c.bytes) << "in place: " << c.text;
    }
    // A long text, also wrapped in lines as a mail would be, or only from far inside (past the
    // slices decoded before the white space shows), comes back byte for byte.
    std::string bytes(1 << 20, '\0');
    // The fixed seed makes the bytes the same in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (char& b : bytes) b = static_cast<char>(random());
    // 1048576 bytes leave 1 over when divided by 3, so the cuts 0, 1 and 2 leave 1, 0 and 2 and
    // cover texts with two pads, none and one.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{2}}) {
        const std::string part = bytes.substr(cut);
        const std::string text = AesEncryption::Base64Encode(part);
        std::string wrapped;
        for (size_t i = 0; i < text.size(); i += 76) wrapped += text.substr(i, 76) + "\r\n";
        // The first 300000 characters have no line break, so a decoder working in parts meets
        // white space after it has already produced output.
        std::string wrappedLate = text.substr(0, 300000);
        for (size_t i = 300000; i < text.size(); i += 76) wrappedLate += text.substr(i, 76) + "\n";
        for (const std::string& t : {text, wrapped, wrappedLate}) {
            EXPECT_EQ(AesEncryption::Base64Decode(t), part) << cut;
            EXPECT_EQ(inPlace(t), part) << "in place, " << cut;
        }
        // A bad character far inside is still refused, also after white space; so are a bad
        // character near the start and a pad in the middle (long texts decode in parts).
        std::string badEarly = text, padInside = text;
        badEarly[10] = '*';
        padInside[text.size() / 2] = '=';
        EXPECT_EQ(AesEncryption::Base64Decode(badEarly), std::nullopt) << cut;
        EXPECT_EQ(inPlace(padInside), std::nullopt) << cut;
        for (std::string bad : {text, wrappedLate}) {
            // In the wrapped text this place lies well behind the first line break, so the check
            // has to hold after white space was met too.
            bad[bad.size() - 1000] = '*';
            EXPECT_EQ(AesEncryption::Base64Decode(bad), std::nullopt) << cut;
            EXPECT_EQ(inPlace(bad), std::nullopt) << cut;
        }
    }
    // Four bytes make one full group of three and one byte over, hence the two pads.
    EXPECT_EQ(AesEncryption::Base64Encode("foob"), "Zm9vYg==");
}

}  // namespace
