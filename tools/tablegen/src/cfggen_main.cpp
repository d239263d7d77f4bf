// cfggen SCHEMA CFG_DIR [--check] [--namespace NS]: writes the cfg classes of the schema into
// CFG_DIR, or with --check only reports whether the files there are what the schema gives.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tablegen/CfgGenerator.h"

namespace fs = std::filesystem;

namespace {

bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Tells generated files from handwritten ones by the banner at the very start. A file that cannot
// be read counts as not generated, so the cleanup in main leaves it alone.
bool IsGenerated(const fs::path& path) {
    std::string text;
    return ReadFile(path, text) && text.starts_with(tablegen::kGeneratedBanner);
}

}  // namespace

// Returns 0 when the files match or were written, 1 on an error or when --check finds differences,
// and 2 for wrong arguments.
int main(int argc, char** argv) {
    bool check = false;
    std::string ns = "cfg";
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--namespace" && i + 1 < argc) {
            ns = argv[++i];
        } else {
            // Unknown options land here too, as does a final --namespace without a value. Next to
            // two real paths they make three, which brings up the usage text.
            paths.push_back(a);
        }
    }
    if (paths.size() != 2) {
        std::cerr << "usage: cfggen SCHEMA CFG_DIR [--check] [--namespace NS]\n";
        return 2;
    }
    const fs::path schemaPath = paths[0], dir = paths[1];
    std::string text;
    if (!ReadFile(schemaPath, text)) {
        std::cerr << schemaPath.string() << ": cannot read\n";
        return 1;
    }
    std::map<std::string, std::string> files;
    try {
        files = tablegen::GenerateCfg(tablegen::Schema::Parse(text, schemaPath.filename().string()), ns);
    } catch (const tablegen::SchemaError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }

    int stale = 0;
    for (const auto& [rel, content] : files) {
        std::string old;
        // A file that already matches is not rewritten, so its modification time stays and builds
        // that depend on it are not triggered.
        if (ReadFile(dir / rel, old) && old == content) continue;
        if (check) {
            std::cerr << "cfg/" << rel << " is not what the schema gives\n";
            ++stale;
            continue;
        }
        fs::create_directories((dir / rel).parent_path());
        std::ofstream out(dir / rel, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out) {
            std::cerr << (dir / rel).string() << ": cannot write\n";
            return 1;
        }
    }
    // Generated files that the schema no longer gives (a removed table or field type).
    for (const std::string& sub : {"include/" + ns, std::string("src")}) {
        if (!fs::is_directory(dir / sub)) continue;
        for (const auto& entry : fs::directory_iterator(dir / sub)) {
            // Must have the same form as the keys of files, with '/' on every platform. Otherwise
            // a current file would look dropped and be deleted.
            std::string rel = sub + "/" + entry.path().filename().string();
            if (files.count(rel) || !IsGenerated(entry.path())) continue;
            if (check) {
                std::cerr << "cfg/" << rel << " is generated but no longer in the schema\n";
                ++stale;
            } else {
                fs::remove(entry.path());
            }
        }
    }
    // Only --check raises the count; in writing mode it stays 0.
    if (stale) {
        std::cerr << "the cfg classes are out of date; run: cmake --build --preset dev --target cfg_generate\n";
        return 1;
    }
    return 0;
}
