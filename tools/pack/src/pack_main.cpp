// pack --assets DIR --out DIR [--tables DIR] [--version TEXT] [--plain]
// Builds the package "DefaultPackage"; exits 1 with a message on any error.
#include <cstdio>
#include <cstring>
#include <string>

#include "pack/Packer.h"
#include "pack/PackCipher.h"

int main(int argc, char** argv) {
    pack::PackInput input;
    bool plain = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "pack: %s needs a value\n", arg.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (arg == "--assets") {
            if (!value(input.assetsRoot)) return 2;
        } else if (arg == "--out") {
            if (!value(input.outputDir)) return 2;
        } else if (arg == "--tables") {
            if (!value(input.tablesDir)) return 2;
        } else if (arg == "--version") {
            if (!value(input.version)) return 2;
        } else if (arg == "--plain") {
            plain = true;
        } else {
            std::fprintf(stderr, "pack: unknown argument %s\n"
                                 "usage: pack --assets DIR --out DIR [--tables DIR] [--version TEXT] [--plain]\n",
                         arg.c_str());
            return 2;
        }
    }
    if (input.assetsRoot.empty() || input.outputDir.empty()) {
        std::fprintf(stderr, "usage: pack --assets DIR --out DIR [--tables DIR] [--version TEXT] [--plain]\n");
        return 2;
    }
    if (!plain) input.encrypt = pack::PackageCipher();
    const pack::PackResult r = pack::BuildPackage(input);
    if (!r.ok) {
        std::fprintf(stderr, "pack: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("pack: %d assets in %d package files -> %s\n", r.assets, r.files, input.outputDir.c_str());
    return 0;
}
