// Fuzzes the banner-archive unpack path: arbitrary bytes as a ZIP archive, unpacked entry by
// entry into a scratch folder. Nothing may be written outside that folder, every accepted entry
// name must be free of "..", empty and absolute segments, and a run that fails must leave the
// folder empty again. In the fuzz build libzip itself is instrumented (cmake/Zip.cmake), so the
// fuzzer learns the archive format from libzip's branches, not only from ours.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "banner/ZipWrapper.h"
#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;

struct Quiet {
    Quiet() { engine::Log::SetEnabled(false); }
};

struct Names : content::ZipWrapper::UnzipCallback {
    bool OnPreUnzip(const content::ZipEntry& entry) override {
        const std::string safe = content::ZipWrapper::SafeRelativePath(entry.name);
        if (!safe.empty()) {
            if (safe.front() == '/' || safe.find("..") == 0 || safe.find("/../") != std::string::npos ||
                safe.find("//") != std::string::npos || safe.find('\\') != std::string::npos) {
                __builtin_trap();
            }
        }
        return true;
    }
};

const fs::path& Root() {
    static const fs::path root = [] {
        fs::path p = fs::temp_directory_path() / ("fuzz-zip-unpack-" + std::to_string(std::random_device{}()));
        fs::create_directories(p);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Root(), ec);
        });
        return p;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Quiet quiet;
    const fs::path out = Root() / "out";
    std::error_code ec;
    fs::remove_all(Root(), ec);
    fs::create_directories(out, ec);

    Names names;
    content::UnzipLimits limits;
    limits.maxUnpackedBytes = 4 << 20;
    limits.maxEntries = 256;
    content::ZipUnpacker unpacker(out.string(), "", names, limits);
    bool failed = true;
    if (unpacker.Open(std::string(reinterpret_cast<const char*>(data), size))) {
        for (int i = 0; i < 1000; ++i) {
            const auto step = unpacker.Next();
            if (step == content::ZipUnpacker::Step::More) continue;
            failed = step == content::ZipUnpacker::Step::Failed;
            break;
        }
    }
    // A failed run takes back everything it wrote.
    if (failed && fs::directory_iterator(out, ec) != fs::directory_iterator()) __builtin_trap();
    // Only "out" may exist under the root.
    for (const auto& item : fs::directory_iterator(Root(), ec)) {
        if (item.path().filename() != "out") __builtin_trap();
    }
    return 0;
}
