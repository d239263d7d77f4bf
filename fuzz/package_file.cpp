// The package reading path on arbitrary input: an enciphered package file (decipher, UTF-8 text,
// Base64) and the package manifest. It must fail cleanly, never crash.
// The first byte picks the route: 'b' text that is first enciphered with the package key (so the
// fuzzer reaches the Base64 stage through the cipher), 'm' manifest text, else a raw stored file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "crypto/FileAesDecryption.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "frame/AesEncryption.h"
#include "package/Package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Context ctx;
    static const bool quiet = (engine::Log::SetEnabled(false), true);
    (void)quiet;
    if (size == 0) return 0;
    std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] == 'm') {
        std::string error;
        if (auto manifest = content::PackageManifest::FromJson(input, error)) (void)manifest->ToJson();
        return 0;
    }
    if (data[0] == 'b') {
        auto stored = frame::AesEncryption::EncryptBytes(input, FileAesDecryption::Key(), FileAesDecryption::Iv());
        if (!stored) return 0;
        input = *stored;
    }
    if (auto real = FileAesDecryption::DecryptBytes(input)) {
        // What deciphers must encipher back to a file that deciphers to the same bytes.
        auto again = FileAesDecryption::EncryptBytes(*real);
        if (!again || FileAesDecryption::DecryptBytes(*again) != real) __builtin_trap();
    }
    return 0;
}
