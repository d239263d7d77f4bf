#include "package/Package.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>
#include <zlib.h>

namespace content {

namespace {

bool ParseHex(const std::string& text, std::uint32_t& out) {
    if (text.size() != 8) return false;
    std::uint32_t v = 0;
    for (char c : text) {
        v <<= 4;
        if (c >= '0' && c <= '9') v |= static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
        else return false;
    }
    out = v;
    return true;
}

// A package file name is one plain segment: the manifest must not point outside the folder.
bool PlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
    // zlib's CRC-32 (the same polynomial, chained the same way), several words at a time;
    // its length is an unsigned int, so very large inputs go in slices.
    uLong c = crc;
    const auto* p = reinterpret_cast<const Bytef*>(bytes.data());
    size_t left = bytes.size();
    while (left > 0) {
        const uInt n = static_cast<uInt>(std::min<size_t>(left, 1u << 30));
        c = crc32(c, p, n);
        p += n, left -= n;
    }
    return static_cast<std::uint32_t>(c);
}

std::string CrcHex(std::uint32_t crc) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", crc);
    return buf;
}

std::string PackageManifest::ToJson() const {
    nlohmann::ordered_json j;
    j["package"] = package;
    j["version"] = version;
    nlohmann::ordered_json files_ = nlohmann::ordered_json::object();
    for (const auto& [name, f] : files) {
        files_[name] = {{"size", f.size}, {"crc", CrcHex(f.crc)}, {"encrypted", f.encrypted},
                        {"realSize", f.realSize}, {"realCrc", CrcHex(f.realCrc)}};
    }
    j["files"] = files_;
    nlohmann::ordered_json assets_ = nlohmann::ordered_json::object();
    for (const auto& [path, a] : assets) {
        assets_[path] = {{"file", a.file}, {"offset", a.offset}, {"size", a.size}, {"crc", CrcHex(a.crc)}};
    }
    j["assets"] = assets_;
    return j.dump(2) + "\n";
}

namespace {
// A size or offset: a whole, non-negative JSON number. A float or a negative number is refused
// rather than converted (a float past the range of the type has no defined conversion).
std::uint64_t Count(const nlohmann::json& object, const char* key) {
    const nlohmann::json& v = object.at(key);
    if (!v.is_number_unsigned()) throw std::invalid_argument(std::string("\"") + key + "\" is not a whole non-negative number");
    return v.get<std::uint64_t>();
}
}  // namespace

std::optional<PackageManifest> PackageManifest::FromJson(std::string_view text, std::string& error) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "manifest is not a JSON object";
        return std::nullopt;
    }
    PackageManifest m;
    try {
        m.package = j.at("package").get<std::string>();
        m.version = j.at("version").get<std::string>();
        for (const auto& [name, f] : j.at("files").items()) {
            if (!PlainName(name)) {
                error = "package file name \"" + name + "\" is not a plain file name";
                return std::nullopt;
            }
            PackageFileInfo info;
            info.name = name;
            info.size = Count(f, "size");
            info.encrypted = f.at("encrypted").get<bool>();
            info.realSize = Count(f, "realSize");
            if (!ParseHex(f.at("crc").get<std::string>(), info.crc) ||
                !ParseHex(f.at("realCrc").get<std::string>(), info.realCrc)) {
                error = "package file \"" + name + "\" has a malformed CRC";
                return std::nullopt;
            }
            m.files[name] = info;
        }
        for (const auto& [path, a] : j.at("assets").items()) {
            PackageAssetInfo info;
            info.path = path;
            info.file = a.at("file").get<std::string>();
            info.offset = Count(a, "offset");
            info.size = Count(a, "size");
            if (!ParseHex(a.at("crc").get<std::string>(), info.crc)) {
                error = "asset \"" + path + "\" has a malformed CRC";
                return std::nullopt;
            }
            const auto file = m.files.find(info.file);
            if (file == m.files.end()) {
                error = "asset \"" + path + "\" is in an unknown package file \"" + info.file + "\"";
                return std::nullopt;
            }
            if (info.offset > file->second.realSize || info.size > file->second.realSize - info.offset) {
                error = "asset \"" + path + "\" lies past the end of \"" + info.file + "\"";
                return std::nullopt;
            }
            m.assets[path] = info;
        }
    } catch (const nlohmann::json::exception& e) {
        error = std::string("manifest: ") + e.what();
        return std::nullopt;
    } catch (const std::invalid_argument& e) {
        error = std::string("manifest: ") + e.what();
        return std::nullopt;
    }
    return m;
}

bool PackageReader::Open(const std::string& folder, Decipher decipher, std::string& error) {
    pending_.clear();
    folder_ = folder;
    decipher_ = std::move(decipher);
    loaded_.clear();
    checked_.clear();
    std::ifstream in(std::filesystem::path(folder) / "manifest.json", std::ios::binary);
    if (!in) {
        error = "no manifest.json in " + folder;
        return false;
    }
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    auto m = PackageManifest::FromJson(text, error);
    if (!m) return false;
    manifest_ = std::move(*m);
    manifestText_ = std::move(text);
    return true;
}

bool PackageReader::Has(std::string_view assetPath) const {
    return manifest_.assets.find(std::string(assetPath)) != manifest_.assets.end();
}

std::string PackageReader::FileOf(std::string_view assetPath) const {
    const auto it = manifest_.assets.find(std::string(assetPath));
    return it == manifest_.assets.end() ? std::string() : it->second.file;
}

const std::string* PackageReader::ReadPackageFile(const std::string& name, std::string& error) {
    if (const auto it = loaded_.find(name); it != loaded_.end()) return &it->second;
    const auto info = manifest_.files.find(name);
    if (info == manifest_.files.end()) {
        error = "no package file \"" + name + "\"";
        return nullptr;
    }
    const auto path = std::filesystem::path(folder_) / name;
    // Read straight into a buffer of the file's size (a string stream grows and then copies).
    std::error_code ec, timeError;
    const bool regular = std::filesystem::is_regular_file(path, ec);
    const auto size = regular ? std::filesystem::file_size(path, ec) : 0;
    // Taken before the read, so a change made while reading shows as a change later.
    const auto changed = std::filesystem::last_write_time(path, timeError);
    std::ifstream in(path, std::ios::binary);
    std::string bytes(!ec && regular ? static_cast<size_t>(size) : 0, '\0');
    if (!regular || ec || !in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
        in.peek() != std::char_traits<char>::eof()) {
        error = "cannot read package file " + path.string();
        return nullptr;
    }
    // An enciphered file goes to the decipherer as it is, so damage to it is reported as a failed
    // deciphering; its real bytes are checked against the manifest below either way.
    std::optional<std::uint32_t> plainCrc;
    if (!info->second.encrypted) {
        plainCrc = bytes.size() == info->second.size ? Crc32(bytes) : ~info->second.crc;
        if (*plainCrc != info->second.crc) {
            error = "package file \"" + name + "\" is damaged (size or CRC differs from the manifest)";
            return nullptr;
        }
    }
    if (info->second.encrypted) {
        if (!decipher_) {
            error = "package file \"" + name + "\" is encrypted and no decipherer was given";
            return nullptr;
        }
        auto real = decipher_(bytes);
        if (!real) {
            error = "package file \"" + name + "\" could not be deciphered";
            return nullptr;
        }
        bytes = std::move(*real);
    }
    // A plain file's real bytes are its stored bytes: their CRC is already known.
    if (bytes.size() != info->second.realSize || (plainCrc ? *plainCrc : Crc32(bytes)) != info->second.realCrc) {
        error = "package file \"" + name + "\" does not match its manifest after deciphering";
        return nullptr;
    }
    if (!info->second.encrypted && !timeError) checked_[name] = Checked{size, changed};
    return &loaded_.emplace(name, std::move(bytes)).first->second;
}

std::optional<std::string> PackageReader::ReadSlice(const PackageAssetInfo& a, std::string& error) {
    const auto path = std::filesystem::path(folder_) / a.file;
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(a.size), '\0');
    if (!in || !in.seekg(static_cast<std::streamoff>(a.offset)) ||
        !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read package file " + path.string();
        return std::nullopt;
    }
    if (Crc32(bytes) != a.crc) {
        checked_.erase(a.file);
        error = "asset \"" + a.path + "\" fails its CRC check: package file \"" + a.file + "\" is damaged";
        return std::nullopt;
    }
    return bytes;
}

void PackageReader::Unload() { loaded_.clear(); }

void PackageReader::CheckLargeFilesInBackground(std::uint64_t minSize) {
    for (const auto& [name, info] : manifest_.files) {
        if (info.encrypted || info.size < minSize || loaded_.count(name) || checked_.count(name) || pending_.count(name))
            continue;
        // The worker has its own copies of what it needs: the reader may move or go meanwhile.
        pending_.emplace(name, std::async(std::launch::async, [path = std::filesystem::path(folder_) / name,
                                                                info = info]() -> std::optional<Checked> {
            std::error_code sizeError, timeError;
            // Size and time taken before the read, so a change made while reading shows later.
            const auto size = std::filesystem::file_size(path, sizeError);
            const auto changed = std::filesystem::last_write_time(path, timeError);
            if (sizeError || timeError || size != info.size || info.size != info.realSize || info.crc != info.realCrc)
                return std::nullopt;
            std::ifstream in(path, std::ios::binary);
            std::vector<char> slice(1 << 20);
            std::uint32_t crc = 0;
            std::uintmax_t seen = 0;
            while (in) {
                in.read(slice.data(), static_cast<std::streamsize>(slice.size()));
                const auto n = static_cast<size_t>(in.gcount());
                crc = Crc32(std::string_view(slice.data(), n), crc);
                seen += n;
            }
            if (in.bad() || seen != size || crc != info.crc) return std::nullopt;
            return Checked{size, changed};
        }));
    }
}

void PackageReader::CollectCheck(const std::string& file) {
    const auto it = pending_.find(file);
    if (it == pending_.end()) return;
    auto result = it->second.get();
    pending_.erase(it);
    if (result) checked_.emplace(file, *result);
}

std::optional<std::string> PackageReader::Read(std::string_view assetPath, std::string& error) {
    const auto it = manifest_.assets.find(std::string(assetPath));
    if (it == manifest_.assets.end()) {
        error = "no asset \"" + std::string(assetPath) + "\" in the package";
        return std::nullopt;
    }
    const PackageAssetInfo& a = it->second;
    CollectCheck(a.file);
    // A plain file checked whole before and unchanged since: only this asset's bytes are read
    // (its own CRC still checked), not megabytes of others' (the banner package is 12 MB).
    if (!loaded_.count(a.file)) {
        if (auto c = checked_.find(a.file); c != checked_.end()) {
            const auto path = std::filesystem::path(folder_) / a.file;
            std::error_code sizeError, timeError;
            const auto size = std::filesystem::file_size(path, sizeError);
            const auto changed = std::filesystem::last_write_time(path, timeError);
            if (!sizeError && !timeError && size == c->second.size && changed == c->second.changed) return ReadSlice(a, error);
            checked_.erase(c);
        }
    }
    const auto file = ReadPackageFile(a.file, error);
    if (!file) return std::nullopt;
    std::string bytes = file->substr(static_cast<std::size_t>(a.offset), static_cast<std::size_t>(a.size));
    if (Crc32(bytes) != a.crc) {
        error = "asset \"" + a.path + "\" fails its CRC check";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace content
