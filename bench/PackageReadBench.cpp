// Reading package files, each step beside the library floor it stands on, in the same process:
//   Base64:   AesEncryption::Base64Decode (strict)  vs  EVP_DecodeBlock alone
//   CRC-32:   content::Crc32                        vs  zlib's crc32 alone
//   AES:      AesEncryption::DecryptBytes           vs  a bare EVP AES-256-CBC decipher
//   the whole enciphered file (AES, then Base64) as FileAesDecryption reads it  vs  the bare EVP
//   decipher and EVP_DecodeBlock into buffers made once;
//   a package file read from its folder as the game reads it (file, decipher, CRC check)  vs  the
//   file read, EVP and zlib into buffers made once.
//   the manifest of a package of 500 assets read as the game reads it  vs  the JSON library's
//   own document parse of the same text (what reading it cost before: that parse, then a walk).
// Every case reports bytes_per_second of its input; read each pair as a ratio. A long Base64 text
// decodes in up to four parts side by side, so its strict decode may pass the one-thread floor.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "crypto/FileAesDecryption.h"
#include "frame/AesEncryption.h"
#include "package/Package.h"

namespace {

// Size of the raw input that the read benchmarks share. The helpers below build on one another:
// Random makes these bytes, Text encodes them as Base64, Cipher enciphers them directly, and
// PackageFolder stores them on disk enciphered. Each helper fills a function-local static on first
// use, so later calls and other benchmarks get the same data without paying to make it again. The
// size is not a multiple of 3: 4194304 leaves a remainder of 1, so the Base64 text ends in two
// padding characters, which the decode checks have to allow for.
constexpr size_t kBytes = 4 << 20;  // a large package file

const std::string& Random() {
    static const std::string bytes = [] {
        std::string b(kBytes, '\0');
        // The fixed seed yields the same bytes in every run, so figures from different runs are
        // for identical input.
        std::mt19937 random(1);
        // The cast keeps the low 8 bits of each 32-bit draw.
        for (char& c : b) c = static_cast<char>(random());
        return b;
    }();
    return bytes;
}

const std::string& Text() {
    static const std::string text = frame::AesEncryption::Base64Encode(Random());
    return text;
}

void BM_Base64Decode(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        auto bytes = frame::AesEncryption::Base64Decode(text);
        // Checks the exact size, since this decoder leaves out the bytes that padding stands for.
        if (!bytes || bytes->size() != kBytes) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(bytes->data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMillisecond);

void BM_Base64Reference_EVP_DecodeBlock(benchmark::State& state) {
    const std::string& text = Text();
    // Four characters decode to three bytes: 5592408 characters need 4194306 bytes, two more than
    // kBytes, because EVP_DecodeBlock writes a zero byte for each padding character. Made outside
    // the loop, so the floor includes no allocation.
    std::string out(text.size() / 4 * 3, '\0');
    for (auto _ : state) {
        int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        // Only a negative result is a failure; the count on success includes the padding bytes and
        // so is not equal to kBytes.
        if (n < 0) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Base64Reference_EVP_DecodeBlock)->Unit(benchmark::kMillisecond);

void BM_Crc32(benchmark::State& state) {
    const std::string& bytes = Random();
    for (auto _ : state) benchmark::DoNotOptimize(content::Crc32(bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Crc32)->Unit(benchmark::kMillisecond);

void BM_Crc32Reference_zlib(benchmark::State& state) {
    const std::string& bytes = Random();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Crc32Reference_zlib)->Unit(benchmark::kMillisecond);

// Enciphers the raw bytes and not their Base64 text, so the AES pair measures deciphering alone.
const std::string& Cipher() {
    static const std::string cipher = *frame::AesEncryption::EncryptBytes(Random(), FileAesDecryption::Key(), FileAesDecryption::Iv());
    return cipher;
}

void BM_AesDecipher(benchmark::State& state) {
    const std::string& cipher = Cipher();
    for (auto _ : state) {
        auto plain = frame::AesEncryption::DecryptBytes(cipher, FileAesDecryption::Key(), FileAesDecryption::Iv());
        if (!plain) state.SkipWithError("decipher failed");
        benchmark::DoNotOptimize(plain->data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(cipher.size()));
}
BENCHMARK(BM_AesDecipher)->Unit(benchmark::kMillisecond);

void BM_AesReference_EVP(benchmark::State& state) {
    const std::string& cipher = Cipher();
    // EVP_DecryptUpdate may write up to one block beyond its input length, hence the 16 spare
    // bytes.
    std::string out(cipher.size() + 16, '\0');
    const auto* key = reinterpret_cast<const unsigned char*>(FileAesDecryption::Key().data());
    const auto* iv = reinterpret_cast<const unsigned char*>(FileAesDecryption::Iv().data());
    for (auto _ : state) {
        // The context is made and freed in each iteration, so the floor carries the setup that a
        // one-shot decipher call needs as well.
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int n = 0, tail = 0;
        EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv);
        EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                          reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<int>(cipher.size()));
        // Update holds back the last block because it may be padding. Final checks that padding
        // and writes what remains right after the n bytes already written.
        EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &tail);
        EVP_CIPHER_CTX_free(ctx);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(cipher.size()));
}
BENCHMARK(BM_AesReference_EVP)->Unit(benchmark::kMillisecond);

// A package file as stored: AES of the Base64 text of the real bytes.
void BM_EncipheredPackageFile(benchmark::State& state) {
    // Static because the library may call this function several times while it settles on an
    // iteration count; the enciphering is then done once.
    static const std::string stored = *FileAesDecryption::EncryptBytes(Random());
    for (auto _ : state) {
        auto real = FileAesDecryption::DecryptBytes(stored);
        if (!real || real->size() != kBytes) state.SkipWithError("decipher failed");
        benchmark::DoNotOptimize(real->data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stored.size()));
}
BENCHMARK(BM_EncipheredPackageFile)->Unit(benchmark::kMillisecond);

// Its floor: the bare EVP decipher and EVP_DecodeBlock, into buffers made once.
void BM_EncipheredPackageFileReference_EVP(benchmark::State& state) {
    static const std::string stored = *FileAesDecryption::EncryptBytes(Random());
    // Both buffers are sized from the cipher, whose length bounds the text. The 5592408 characters
    // are padded to 5592416 bytes, so text gets 16 more for the block EVP may write beyond its
    // input, and real gets 5592416 / 4 * 3 + 3 = 4194315 bytes, enough for the 4194306 that the
    // decode writes.
    std::string text(stored.size() + 16, '\0'), real(stored.size() / 4 * 3 + 3, '\0');
    const auto* key = reinterpret_cast<const unsigned char*>(FileAesDecryption::Key().data());
    const auto* iv = reinterpret_cast<const unsigned char*>(FileAesDecryption::Iv().data());
    for (auto _ : state) {
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int n = 0, tail = 0;
        auto* t = reinterpret_cast<unsigned char*>(text.data());
        EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv);
        EVP_DecryptUpdate(ctx, t, &n, reinterpret_cast<const unsigned char*>(stored.data()), static_cast<int>(stored.size()));
        EVP_DecryptFinal_ex(ctx, t + n, &tail);
        EVP_CIPHER_CTX_free(ctx);
        // The text length is n + tail, not the cipher length: the cipher padding has to be left
        // out, or the Base64 decoder would be handed bytes that are not part of the text.
        const int m = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(real.data()), t, n + tail);
        // The decoder reports 4194306 for 4194304 real bytes, as it counts the two padding
        // characters, so the test is for too few bytes and not for equality.
        if (m < static_cast<int>(kBytes)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(real.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stored.size()));
}
BENCHMARK(BM_EncipheredPackageFileReference_EVP)->Unit(benchmark::kMillisecond);

// A package folder holding one enciphered file of kBytes real bytes (in the page cache once read).
const std::filesystem::path& PackageFolder() {
    static const std::filesystem::path folder = [] {
        // The process id keeps two runs at the same time from writing to or removing each other's
        // folder.
        const auto dir = std::filesystem::temp_directory_path() / ("lamplight-bench-package-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const std::string stored = *FileAesDecryption::EncryptBytes(Random());
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before anything reads it.
        std::ofstream(dir / "big.bundle", std::ios::binary) << stored;
        content::PackageManifest m;
        m.package = "DefaultPackage";
        m.version = "bench";
        // The first size and CRC-32 describe the file as stored, the second pair the real bytes
        // after deciphering. Both are computed from the data just written, so they have to change
        // along with it.
        m.files["big.bundle"] = {"big.bundle", stored.size(), content::Crc32(stored), true, kBytes, content::Crc32(Random())};
        std::ofstream(dir / "manifest.json") << m.ToJson();
        // atexit takes a plain function, so the lambda can't capture dir and builds the path
        // again; the name must match the one above. Using the static folder instead would fail:
        // its destructor is registered after this handler and therefore runs before it.
        std::atexit([] { std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                                     ("lamplight-bench-package-" + std::to_string(::getpid()))); });
        return dir;
    }();
    return folder;
}

void BM_PackageFileRead(benchmark::State& state) {
    const std::string folder = PackageFolder().string();
    for (auto _ : state) {
        state.PauseTiming();  // opening the manifest is not reading the file
        // A fresh reader each time, so no iteration can be served from what an earlier one has
        // read.
        content::PackageReader reader;
        std::string error;
        if (!reader.Open(folder, &FileAesDecryption::DecryptBytes, error)) state.SkipWithError(error.c_str());
        state.ResumeTiming();
        // The result points to a string that this function doesn't own, so it is used only while
        // the reader is alive.
        const std::string* real = reader.ReadPackageFile("big.bundle", error);
        if (!real || real->size() != kBytes) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(real->data());
    }
    // Counts the stored bytes, as the reference below does, so the two rates can be compared
    // directly.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(PackageFolder() / "big.bundle")));
}
BENCHMARK(BM_PackageFileRead)->Unit(benchmark::kMillisecond);

void BM_PackageFileReadReference_EVP_zlib(benchmark::State& state) {
    const std::string path = (PackageFolder() / "big.bundle").string();
    const size_t size = std::filesystem::file_size(path);
    std::string stored(size, '\0'), text(size + 16, '\0'), real(size / 4 * 3 + 3, '\0');
    const auto* key = reinterpret_cast<const unsigned char*>(FileAesDecryption::Key().data());
    const auto* iv = reinterpret_cast<const unsigned char*>(FileAesDecryption::Iv().data());
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        size_t got = 0;
        // A read may return fewer bytes than asked for, so it continues from the current offset
        // until the file is complete. End of file or an error (0 or -1) ends the loop early, and
        // got then holds what did arrive.
        for (ssize_t n; got < size && (n = ::read(fd, stored.data() + got, size - got)) > 0;) got += static_cast<size_t>(n);
        ::close(fd);
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int n = 0, tail = 0;
        auto* t = reinterpret_cast<unsigned char*>(text.data());
        EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv);
        EVP_DecryptUpdate(ctx, t, &n, reinterpret_cast<const unsigned char*>(stored.data()), static_cast<int>(got));
        EVP_DecryptFinal_ex(ctx, t + n, &tail);
        EVP_CIPHER_CTX_free(ctx);
        const int m = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(real.data()), t, n + tail);
        if (m < static_cast<int>(kBytes)) state.SkipWithError("decode failed");
        // The checksum covers exactly kBytes, leaving out the two zero bytes that the decoder adds
        // for padding.
        benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef*>(real.data()), static_cast<uInt>(kBytes)));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}
BENCHMARK(BM_PackageFileReadReference_EVP_zlib)->Unit(benchmark::kMillisecond);

// A manifest as the packer writes it, for 500 assets in 16 files.
const std::string& ManifestText() {
    static const std::string text = [] {
        content::PackageManifest m;
        m.package = "DefaultPackage";
        m.version = "bench";
        for (int f = 0; f < 16; ++f) {
            const std::string name = "group" + std::to_string(f) + ".bundle";
            // The flag is true for groups 0 and 8 only, so the text holds both kinds of file
            // entry.
            m.files[name] = {name, 1u << 20, 0x12345678u, f % 8 == 0, 1u << 20, 0x9abcdef0u};
        }
        for (int a = 0; a < 500; ++a) {
            const std::string path = "Assets/App/Res/Group" + std::to_string(a % 16) + "/Picture" + std::to_string(a) + ".svg";
            // Assets are dealt to the files in turn: number 17 goes to group1.bundle with the
            // values 34000 and 2000. The largest pair, 998000 and 2000, adds up to 1000000, which
            // stays below the 1048576 given as each file's size.
            m.assets[path] = {path, "group" + std::to_string(a % 16) + ".bundle", static_cast<std::uint64_t>(a) * 2000, 2000, 0xdeadbeefu};
        }
        return m.ToJson();
    }();
    return text;
}

void BM_ManifestRead(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        auto m = content::PackageManifest::FromJson(ManifestText(), error);
        if (!m || m->assets.size() != 500) state.SkipWithError("manifest refused");
        benchmark::DoNotOptimize(m->assets.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(ManifestText().size()));
}
BENCHMARK(BM_ManifestRead)->Unit(benchmark::kMillisecond);

void BM_ManifestReference_JsonDocument(benchmark::State& state) {
    for (auto _ : state) {
        // With no callback and exceptions turned off, malformed text gives a discarded value
        // instead of a throw, which the next line tests.
        auto j = nlohmann::json::parse(ManifestText(), nullptr, false);
        if (j.is_discarded()) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(j.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(ManifestText().size()));
}
BENCHMARK(BM_ManifestReference_JsonDocument)->Unit(benchmark::kMillisecond);

}  // namespace
