// pack --assets DIR [--assets DIR ...] --out DIR [--tables DIR] [--version TEXT] [--plain]
//   Builds the package "DefaultPackage" (later --assets trees are laid over the first).
// pack --banner-archives DIR [--packaged-banners DIR] --out DIR
//   Zips every question-banner folder k of DIR (and the packaged banners <id>.png, by hundreds)
//   into OUT/queBanner/k.zip.
// Exits 1 with a message on any error.
#include <cstdio>
#include <cstring>
#include <string>

#include "pack/Packer.h"
#include "pack/PackCipher.h"

// Reads the options, then runs one of two jobs: banner archives if --banner-archives was given,
// else a package build. A mistake on the command line returns 2, a failed job returns 1 and
// success returns 0. The jobs start only after the whole command line is read, so the order of the
// options doesn't matter, except among several --assets.
int main(int argc, char** argv) {
    pack::PackInput input;
    bool plain = false;
    std::string bannerDir, packagedBanners;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Fetches the word after the current option and moves i onto it, so the loop continues
        // with the next option. It captures i by reference for that reason. The word is taken as
        // it stands, and only a missing one is an error.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "pack: %s needs a value\n", arg.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (arg == "--assets") {
            std::string root;
            if (!value(root)) return 2;
            // The first tree becomes the main root and later ones are added behind it.
            // BuildPackage treats them alike and refuses a path found in two of them.
            if (input.assetsRoot.empty()) {
                input.assetsRoot = root;
            } else {
                input.moreAssetRoots.push_back(root);
            }
        } else if (arg == "--banner-archives") {
            if (!value(bannerDir)) return 2;
        } else if (arg == "--packaged-banners") {
            if (!value(packagedBanners)) return 2;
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
                                 "usage: pack --assets DIR --out DIR [--tables DIR] [--version TEXT] [--plain]\n"
                                 "       pack --banner-archives DIR [--packaged-banners DIR] --out DIR\n",
                         arg.c_str());
            return 2;
        }
    }
    // The banner job takes precedence: of the other options it uses just --out and
    // --packaged-banners, and it returns before the package options are checked.
    if (!bannerDir.empty()) {
        if (input.outputDir.empty()) {
            std::fprintf(stderr, "usage: pack --banner-archives DIR --out DIR\n");
            return 2;
        }
        const pack::ArchiveResult a = pack::BuildBannerArchives(bannerDir, input.outputDir, packagedBanners);
        if (!a.ok) {
            std::fprintf(stderr, "pack: %s\n", a.error.c_str());
            return 1;
        }
        std::printf("pack: %d banner archives, %d pictures -> %s/queBanner\n", a.archives, a.entries,
                    input.outputDir.c_str());
        return 0;
    }
    if (input.assetsRoot.empty() || input.outputDir.empty()) {
        std::fprintf(stderr, "usage: pack --assets DIR --out DIR [--tables DIR] [--version TEXT] [--plain]\n");
        return 2;
    }
    // With --plain the callback stays null, which makes BuildPackage store each group as it is.
    // Otherwise the groups in the default encryptGroups, tables and panels, are enciphered.
    if (!plain) input.encrypt = pack::PackageCipher();
    const pack::PackResult r = pack::BuildPackage(input);
    if (!r.ok) {
        std::fprintf(stderr, "pack: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("pack: %d assets in %d package files -> %s\n", r.assets, r.files, input.outputDir.c_str());
    return 0;
}
