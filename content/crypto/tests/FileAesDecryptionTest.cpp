/*
 * Round-trips real bytes through FileAesDecryption, then feeds it damaged or foreign data, which
 * must give nullopt and a logged error. The cipher underneath is also called directly, to check
 * the stored layout and to make a file that deciphers well but holds no Base64.
 */
#include "crypto/FileAesDecryption.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "frame/AesEncryption.h"

namespace {

std::string SomeBinary() {
    std::string bytes;
    // 37 is odd, so 256 steps in a row meet every byte value once, zero included.
    for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<char>((i * 37) & 0xFF));
    return bytes;
}

TEST(FileAesDecryptionTest, AFileMadeByTheBuildStepDecodesToTheRealBytes) {
    EXPECT_EQ(FileAesDecryption::Key().size(), 32u);
    EXPECT_EQ(FileAesDecryption::Iv().size(), 16u);
    for (const std::string& real : {std::string(), std::string("PK\x03\x04", 4), SomeBinary()}) {
        auto file = FileAesDecryption::EncryptBytes(real);
        ASSERT_TRUE(file);
        // The file is the ciphertext of the Base64 text, with no header or trailer.
        EXPECT_EQ(
            frame::AesEncryption::DecryptBytes(*file, FileAesDecryption::Key(), FileAesDecryption::Iv()),
            frame::AesEncryption::Base64Encode(real));
        EXPECT_EQ(FileAesDecryption::DecryptBytes(*file), real);
    }
}

TEST(FileAesDecryptionTest, DamagedOrForeignFilesFailWithTheLoggedError) {
    // 1000 bytes make 1336 Base64 characters, padded to 1344 bytes of ciphertext; cut by 16, the
    // result ends in text where padding should be.
    const std::string good = *FileAesDecryption::EncryptBytes(SomeBinary());
    std::string lastBlock = good;
    // Five from the end lies in the last 16-byte block, so the change garbles that block, padding
    // included.
    lastBlock[lastBlock.size() - 5] ^= 0x01;
    std::string notBase64 = *frame::AesEncryption::EncryptBytes(
        "%%% not base64 %%%", FileAesDecryption::Key(), FileAesDecryption::Iv());
    struct Case {
        const char* name;
        std::string data;
    } cases[] = {{"one byte changed in the last block", lastBlock},
                 {"cut short", good.substr(0, good.size() - 16)},
                 {"not whole blocks", good.substr(0, good.size() - 1)},
                 {"empty", ""},
                 {"plain text inside", notBase64},
                 {"a plain package file", SomeBinary().substr(0, 512)}};
    for (const auto& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(FileAesDecryption::DecryptBytes(c.data), std::nullopt) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "解密失败，请检查密钥或加密格式: ")) << c.name;
    }
}

}  // namespace
