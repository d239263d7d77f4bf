/*
 * Writes and parses the package manifest, and serves asset bytes out of the package files it
 * describes. PackageReader::Open parses manifest.json through ManifestReader, which can announce
 * the file list early so that workers start reading beside the parse. Read then finds an asset's
 * file and takes either the whole file, checked once and kept in loaded_, or just the asset's
 * slice when checked_ shows the file passed before and has not changed. Workers get copies and
 * hand results back through futures, so the reader's maps are changed only on the calling thread.
 */
#include "package/Package.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>
#include <zlib.h>

namespace content {

namespace {

// Takes exactly eight lowercase hex digits, the form CrcHex writes: "0000001f" gives 31, while
// "1f" and "0000001F" are refused. A refused text leaves out untouched.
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
        // The colon would name a drive or a stream on Windows. Without the cast, the bytes of
        // UTF-8 names would be negative where char is signed and would count as control
        // characters.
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
    // Empty input skips the loop and gives back the crc passed in, so a chained call with nothing
    // to add changes nothing.
    while (left > 0) {
        const uInt n = static_cast<uInt>(std::min<size_t>(left, 1u << 30));
        c = crc32(c, p, n);
        p += n, left -= n;
    }
    return static_cast<std::uint32_t>(c);
}

std::string CrcHex(std::uint32_t crc) {
    // Eight digits and the terminating zero.
    char buf[9];
    // Leading zeros are kept because ParseHex refuses anything but eight digits: 31 becomes
    // "0000001f".
    std::snprintf(buf, sizeof buf, "%08x", crc);
    return buf;
}

std::string PackageManifest::ToJson() const {
    // The ordered kind keeps keys as they are added, so "files" is written ahead of "assets" and a
    // reader can start on the files before it has parsed the asset list.
    nlohmann::ordered_json j;
    j["package"] = package;
    j["version"] = version;
    // Made an object outright: with no files the value would otherwise be null, which
    // ManifestReader refuses.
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

// Builds the manifest straight from the parser's events, with the parser's own grammar: a
// document tree of the manifest's 500 entries first cost more than the parse itself. Keys the
// format does not know are skipped whatever they hold; what a known key holds is checked.
class ManifestReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    // Filled entry by entry as they close; it counts as a whole manifest only once the parse has
    // succeeded and Finish has returned true.
    PackageManifest manifest;
    std::string error;
    PackageManifest::FilesRead filesRead;  // told the file list once it is read

    bool null() override { return Scalar(Value::Other); }
    bool boolean(bool v) override {
        flag_ = v;
        return Scalar(Value::Bool);
    }
    // The parser comes here for whole numbers with a minus sign and sends the rest to
    // number_unsigned, so a size of -1 is Other and Field refuses it.
    bool number_integer(number_integer_t) override { return Scalar(Value::Other); }
    bool number_unsigned(number_unsigned_t v) override {
        count_ = v;
        return Scalar(Value::Count);
    }
    // Even 5.0 lands here and is refused as a size or offset.
    bool number_float(number_float_t, const string_t&) override { return Scalar(Value::Other); }
    bool string(string_t& v) override {
        text_ = std::move(v);
        return Scalar(Value::Text);
    }
    bool binary(binary_t&) override { return Scalar(Value::Other); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool start_object(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool key(string_t& k) override {
        if (skipping_ == 0) key_ = std::move(k);
        return true;
    }
    // Called for broken syntax only. When one of the handlers returns false the parser just stops,
    // so the more exact message set by Fail survives.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        error = "manifest is not a JSON object";
        return false;
    }

    // The checks that need the whole text: every asset in a known file, within its real bytes.
    bool Finish() {
        // seen_ holds the top-level keys that turned up, so an empty "assets" object passes but a
        // missing one does not.
        for (const char* key : {"package", "version", "files", "assets"}) {
            if (!seen_.count(key)) return Fail(std::string("manifest: no \"") + key + "\"");
        }
        // The text may list the assets before the files, so this lookup cannot be made while the
        // entries are being read.
        for (const auto& [path, info] : manifest.assets) {
            const auto file = manifest.files.find(info.file);
            if (file == manifest.files.end()) {
                error = "asset \"" + path + "\" is in an unknown package file \"" + info.file + "\"";
                return false;
            }
            // Written as a subtraction because offset + size could wrap round. With realSize 100,
            // offset 90 and size 20, the room left is 10 and the asset is refused; the first test
            // keeps the subtraction from going below zero.
            if (info.offset > file->second.realSize || info.size > file->second.realSize - info.offset) {
                error = "asset \"" + path + "\" lies past the end of \"" + info.file + "\"";
                return false;
            }
        }
        return true;
    }

private:
    enum class Value { Other, Bool, Count, Text };
    enum class Section { None, Files, Assets };

    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }

    // depth_ counts the containers open: 1 the manifest, 2 "files"/"assets", 3 one entry.
    bool Open(bool object) {
        // Inside something skipped only the nesting is counted, so that Close can tell which
        // bracket ends it.
        if (skipping_ > 0) {
            ++skipping_;
            return true;
        }
        if (depth_ == 0 && !object) return Fail("manifest is not a JSON object");
        if (depth_ == 0) return ++depth_, true;
        if (depth_ == 1) {
            // Noted before the kind is checked, which does no harm since a wrong kind ends the
            // parse.
            seen_.insert(key_);
            if (key_ == "files" || key_ == "assets") {
                if (!object) return Fail("manifest: \"" + key_ + "\" is not an object");
                section_ = key_ == "files" ? Section::Files : Section::Assets;
                return ++depth_, true;
            }
            if (key_ == "package" || key_ == "version") return Fail("manifest: \"" + key_ + "\" is not a string");
            // An unknown key's container is passed over whole: for "note": {"a": [1]} the count
            // goes 1, 2, 1, 0, and depth_ stays at 1 throughout.
            skipping_ = 1;
            return true;
        }
        if (depth_ == 2) {
            if (!object) return Fail("manifest: entry \"" + key_ + "\" is not an object");
            entry_ = key_;
            if (section_ == Section::Files && !PlainName(entry_))
                return Fail("package file name \"" + entry_ + "\" is not a plain file name");
            // Everything gathered for the previous entry is cleared, or a field missing here could
            // pass as present with the last entry's value.
            file_ = PackageFileInfo{};
            asset_ = PackageAssetInfo{};
            fields_.clear();
            crc_.clear();
            realCrc_.clear();
            return ++depth_, true;
        }
        // A container as a field's value: a known field cannot hold one.
        if (Known()) return Field(Value::Other);
        // The container belongs to an unknown field. A known one went to Field as Other, which no
        // known field accepts, so it failed there.
        skipping_ = 1;
        return true;
    }

    bool Close() {
        if (skipping_ > 0) {
            --skipping_;
            return true;
        }
        // The entry is checked and stored while depth_ is still 3. As depth_ drops only at the
        // end, closing an entry is not mistaken below for closing the list.
        if (depth_ == 3 && !EndEntry()) return false;
        if (depth_ == 2) {
            // Runs in the middle of the parse on the parsing thread, and the map is the one being
            // built, so the receiver must copy whatever it keeps.
            if (section_ == Section::Files && filesRead) filesRead(manifest.files);
            section_ = Section::None;
        }
        --depth_;
        return true;
    }

    bool Scalar(Value v) {
        // Values inside a skipped container must not reach the checks below, where key_ still
        // names the key that was skipped.
        if (skipping_ > 0) return true;
        if (depth_ == 0) return Fail("manifest is not a JSON object");
        if (depth_ == 1) {
            seen_.insert(key_);
            if (key_ == "package" || key_ == "version") {
                if (v != Value::Text) return Fail("manifest: \"" + key_ + "\" is not a string");
                (key_ == "package" ? manifest.package : manifest.version) = std::move(text_);
            } else if (key_ == "files" || key_ == "assets") {
                return Fail("manifest: \"" + key_ + "\" is not an object");
            }
            return true;
        }
        // Entries of "files" and "assets" are objects, so a bare value directly under either is an
        // error.
        if (depth_ == 2) return Fail("manifest: entry \"" + key_ + "\" is not an object");
        return Known() ? Field(v) : true;
    }

    bool Known() const {
        // The section decides which names count: "offset" in a file entry or "encrypted" in an
        // asset entry is ignored like any unknown key.
        static const std::set<std::string, std::less<>> files{"size", "crc", "encrypted", "realSize", "realCrc"};
        static const std::set<std::string, std::less<>> assets{"file", "offset", "size", "crc"};
        return (section_ == Section::Files ? files : assets).count(key_) > 0;
    }

    // One known field of an entry.
    bool Field(Value v) {
        // EndEntry looks here for missing fields, since a value of 0 or false cannot show whether
        // it was given.
        fields_.insert(key_);
        // The key alone picks where the number goes, except for "size", which both kinds of entry
        // have and which goes by section_.
        const bool count = key_ == "size" || key_ == "offset" || key_ == "realSize";
        if (count) {
            if (v != Value::Count) return Fail("manifest: \"" + key_ + "\" is not a whole non-negative number");
            (key_ == "offset" ? asset_.offset : key_ == "realSize" ? file_.realSize : section_ == Section::Files ? file_.size : asset_.size) = count_;
            return true;
        }
        if (key_ == "encrypted") {
            if (v != Value::Bool) return Fail("manifest: \"encrypted\" of \"" + entry_ + "\" is not true or false");
            file_.encrypted = flag_;
            return true;
        }
        // What is left is "file", "crc" or "realCrc". CRC texts wait in crc_ and realCrc_ until
        // EndEntry parses them.
        if (v != Value::Text) return Fail("manifest: \"" + key_ + "\" of \"" + entry_ + "\" is not a string");
        (key_ == "file" ? asset_.file : key_ == "realCrc" ? realCrc_ : crc_) = std::move(text_);
        return true;
    }

    bool EndEntry() {
        if (section_ == Section::Files) {
            for (const char* f : {"size", "crc", "encrypted", "realSize", "realCrc"}) {
                if (!fields_.count(f)) return Fail("manifest: package file \"" + entry_ + "\" has no \"" + f + "\"");
            }
            if (!ParseHex(crc_, file_.crc) || !ParseHex(realCrc_, file_.realCrc))
                return Fail("package file \"" + entry_ + "\" has a malformed CRC");
            file_.name = entry_;
            // A name given twice keeps its last entry. The moved-from file_ is made afresh when
            // the next entry opens.
            manifest.files[entry_] = std::move(file_);
            return true;
        }
        for (const char* f : {"file", "offset", "size", "crc"}) {
            if (!fields_.count(f)) return Fail("manifest: asset \"" + entry_ + "\" has no \"" + f + "\"");
        }
        // crc_ serves both sections; Open clears it for each entry, so this is the asset's own
        // text.
        if (!ParseHex(crc_, asset_.crc)) return Fail("asset \"" + entry_ + "\" has a malformed CRC");
        asset_.path = entry_;
        manifest.assets[entry_] = std::move(asset_);
        return true;
    }

    // skipping_ is the nesting inside an ignored container, 0 when nothing is being ignored; while
    // it is above 0, depth_ and section_ stand still.
    int depth_ = 0, skipping_ = 0;
    Section section_ = Section::None;
    std::string key_, entry_, text_, crc_, realCrc_;
    // seen_ covers the whole manifest, fields_ only the entry that is open.
    std::set<std::string, std::less<>> seen_, fields_;
    PackageFileInfo file_;
    PackageAssetInfo asset_;
    // count_, flag_ and text_ carry a value from the parser's event to Field, which reads the one
    // matching the Value it was given.
    std::uint64_t count_ = 0;
    bool flag_ = false;
};

}  // namespace

std::optional<PackageManifest> PackageManifest::FromJson(std::string_view text, std::string& error, FilesRead filesRead) {
    ManifestReader reader;
    reader.filesRead = std::move(filesRead);
    // Finish runs only after a complete parse, since it looks up each asset among all the files.
    if (!nlohmann::json::sax_parse(text, &reader) || !reader.Finish()) {
        error = reader.error.empty() ? "manifest is not a JSON object" : reader.error;
        return std::nullopt;
    }
    // A member of a local object is not moved on return by itself; without std::move both maps
    // would be copied.
    return std::move(reader.manifest);
}

bool PackageReader::Open(const std::string& folder, Decipher decipher, std::string& error, ReadAheadIf readAhead) {
    // Dropping these futures waits for checks still running on the folder opened before, and their
    // results are discarded.
    pending_.clear();
    aheadErrors_.clear();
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
    // Files read ahead start as soon as the manifest's file list is read, beside the reading of
    // its asset list; each is taken only if its entry is the same in the whole manifest.
    std::vector<std::pair<PackageFileInfo, std::future<Whole>>> reads;
    auto onFiles = [&](const std::map<std::string, PackageFileInfo>& files) {
        for (const auto& [name, info] : files) {
            // Asked on the opening thread, during the parse. onFiles is passed on only when
            // readAhead is set, so the function called here is not empty.
            if (!readAhead(info)) continue;
            // The worker gets copies of the folder, entry and decipherer, because the map may
            // still change during the parse. The decipherer may therefore run on several threads
            // at once.
            reads.emplace_back(info, std::async(std::launch::async, [folder, info = info, decipher = decipher_] {
                                   return ReadWholeFile(folder, info, decipher);
                               }));
        }
    };
    auto m = PackageManifest::FromJson(text, error, readAhead ? PackageManifest::FilesRead(onFiles) : nullptr);
    // Returning here still waits for reads already started: a future from std::async blocks when
    // it is destroyed.
    if (!m) return false;
    manifest_ = std::move(*m);
    manifestText_ = std::move(text);
    for (auto& [info, read] : reads) {
        Whole whole = read.get();
        // A second "files" object or a repeated name can replace an entry after its read began. A
        // result checked against the replaced entry is dropped, and the file is read anew when
        // asked for.
        const auto now = manifest_.files.find(info.name);
        if (now == manifest_.files.end() || now->second.size != info.size || now->second.crc != info.crc ||
            now->second.encrypted != info.encrypted || now->second.realSize != info.realSize ||
            now->second.realCrc != info.realCrc)
            continue;
        TakeAhead(info.name, std::move(whole));
    }
    return true;
}

bool PackageReader::Has(std::string_view assetPath) const {
    return manifest_.assets.find(std::string(assetPath)) != manifest_.assets.end();
}

bool EachAssetIn(std::string_view fileBytes, const std::vector<PackageAssetInfo>& assets,
                 const std::function<void(const PackageAssetInfo&, std::string_view)>& take, std::string& error) {
    for (const PackageAssetInfo& asset : assets) {
        // The manifest's own check used realSize; this one measures the bytes really passed in,
        // which may be fewer.
        if (asset.offset > fileBytes.size() || asset.size > fileBytes.size() - asset.offset) {
            error = "asset \"" + asset.path + "\" lies past the end of \"" + asset.file + "\"";
            return false;
        }
        // A view into fileBytes, not a copy: take must copy it if it is to outlive them.
        const std::string_view slice = fileBytes.substr(asset.offset, asset.size);
        if (Crc32(slice) != asset.crc) {
            error = "asset \"" + asset.path + "\" fails its CRC check";
            return false;
        }
        take(asset, slice);
    }
    return true;
}

std::vector<PackageAssetInfo> PackageReader::AssetsOf(const std::string& file) const {
    std::vector<PackageAssetInfo> out;
    // Walks every asset of the package on each call; path order comes from the map.
    for (const auto& [path, asset] : manifest_.assets) {
        if (asset.file == file) out.push_back(asset);
    }
    return out;
}

std::string PackageReader::FileOf(std::string_view assetPath) const {
    const auto it = manifest_.assets.find(std::string(assetPath));
    return it == manifest_.assets.end() ? std::string() : it->second.file;
}

PackageReader::Whole PackageReader::ReadWhole(const std::string& name) const {
    // A name the manifest does not list is refused before any path is built from it.
    const auto info = manifest_.files.find(name);
    if (info == manifest_.files.end()) {
        Whole out;
        out.error = "no package file \"" + name + "\"";
        return out;
    }
    return ReadWholeFile(folder_, info->second, decipher_);
}

PackageReader::Whole PackageReader::ReadWholeFile(const std::string& folder, const PackageFileInfo& file,
                                                  const Decipher& decipher) {
    Whole out;
    const std::string& name = file.name;
    const auto path = std::filesystem::path(folder) / name;
    // Read straight into a buffer of the file's size (a string stream grows and then copies).
    std::error_code ec, timeError;
    const bool regular = std::filesystem::is_regular_file(path, ec);
    const auto size = regular ? std::filesystem::file_size(path, ec) : 0;
    // Taken before the read, so a change made while reading shows as a change later.
    const auto changed = std::filesystem::last_write_time(path, timeError);
    std::ifstream in(path, std::ios::binary);
    std::string bytes(!ec && regular ? static_cast<size_t>(size) : 0, '\0');
    // The buffer has the size asked for above, so a file that has shrunk since fails the read, and
    // one that has grown leaves a byte for peek to find.
    if (!regular || ec || !in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
        in.peek() != std::char_traits<char>::eof()) {
        out.error = "cannot read package file " + path.string();
        return out;
    }
    // An enciphered file goes to the decipherer as it is, so damage to it is reported as a failed
    // deciphering; its real bytes are checked against the manifest below either way.
    std::optional<std::uint32_t> plainCrc;
    if (!file.encrypted) {
        // A wrong size needs no CRC run: ~file.crc differs from file.crc in every bit, so the test
        // below is sure to fail.
        plainCrc = bytes.size() == file.size ? Crc32(bytes) : ~file.crc;
        if (*plainCrc != file.crc) {
            out.error = "package file \"" + name + "\" is damaged (size or CRC differs from the manifest)";
            return out;
        }
    }
    if (file.encrypted) {
        if (!decipher) {
            out.error = "package file \"" + name + "\" is encrypted and no decipherer was given";
            return out;
        }
        auto real = decipher(bytes);
        if (!real) {
            out.error = "package file \"" + name + "\" could not be deciphered";
            return out;
        }
        bytes = std::move(*real);
    }
    // A plain file's real bytes are its stored bytes: their CRC is already known.
    if (bytes.size() != file.realSize || (plainCrc ? *plainCrc : Crc32(bytes)) != file.realCrc) {
        out.error = "package file \"" + name + "\" does not match its manifest after deciphering";
        return out;
    }
    // Only plain files get a record, as ReadSlice takes asset offsets straight from the stored
    // bytes. If the change time could not be read, the bytes still count but later reads cannot
    // take the short way.
    if (!file.encrypted && !timeError) out.checked = Checked{size, changed};
    out.bytes = std::move(bytes);
    return out;
}

const std::string* PackageReader::ReadPackageFile(const std::string& name, std::string& error) {
    // The pointer stays good while other files are added, because map nodes do not move; Forget,
    // Unload or a new Open can end it.
    if (const auto it = loaded_.find(name); it != loaded_.end()) return &it->second;
    if (const auto failed = aheadErrors_.find(name); failed != aheadErrors_.end()) {
        // A read-ahead failure is reported once and then forgotten, so the next call tries the
        // disk again.
        error = std::move(failed->second);
        aheadErrors_.erase(failed);
        return nullptr;
    }
    Whole whole = ReadWhole(name);
    if (!whole.bytes) {
        error = std::move(whole.error);
        return nullptr;
    }
    if (whole.checked) checked_[name] = *whole.checked;
    return &loaded_.emplace(name, std::move(*whole.bytes)).first->second;
}

void PackageReader::TakeAhead(const std::string& name, Whole whole) {
    if (!whole.bytes) {
        // Kept rather than reported, so one bad file does not make Open fail.
        aheadErrors_[name] = std::move(whole.error);
        return;
    }
    if (whole.checked) checked_[name] = *whole.checked;
    loaded_.emplace(name, std::move(*whole.bytes));
}

std::optional<std::string> PackageReader::ReadSlice(const PackageAssetInfo& a, std::string& error) {
    const auto path = std::filesystem::path(folder_) / a.file;
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(a.size), '\0');
    // Seeks to the asset within the stored file, which works because a plain file's stored and
    // real bytes are the same.
    if (!in || !in.seekg(static_cast<std::streamoff>(a.offset)) ||
        !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read package file " + path.string();
        return std::nullopt;
    }
    if (Crc32(bytes) != a.crc) {
        // The size and time looked unchanged but the bytes are not those expected. Without the
        // record, the next Read goes through the whole-file check.
        checked_.erase(a.file);
        error = "asset \"" + a.path + "\" fails its CRC check: package file \"" + a.file + "\" is damaged";
        return std::nullopt;
    }
    return bytes;
}

void PackageReader::Unload() {
    for (auto it = loaded_.begin(); it != loaded_.end();) {
        const auto info = manifest_.files.find(it->first);
        // Erasing hands back the next position, since the erased one can no longer be advanced.
        // checked_ is left alone, so a plain file dropped here can still be read by slices.
        it = info != manifest_.files.end() && info->second.encrypted ? std::next(it) : loaded_.erase(it);
    }
}

void PackageReader::CheckLargeFilesInBackground(std::uint64_t minSize) {
    for (const auto& [name, info] : manifest_.files) {
        // Files already held, checked or being checked are passed over, so calling this again
        // starts no second check.
        if (info.encrypted || info.size < minSize || loaded_.count(name) || checked_.count(name) || pending_.count(name))
            continue;
        // The worker has its own copies of what it needs: the reader may move or go meanwhile.
        pending_.emplace(name, std::async(std::launch::async, [path = std::filesystem::path(folder_) / name,
                                                                info = info]() -> std::optional<Checked> {
            std::error_code sizeError, timeError;
            // Size and time taken before the read, so a change made while reading shows later.
            const auto size = std::filesystem::file_size(path, sizeError);
            const auto changed = std::filesystem::last_write_time(path, timeError);
            // A plain entry whose two sizes or two CRCs differ could not pass ReadWholeFile
            // either; nullopt leaves it to that read to name the error.
            if (sizeError || timeError || size != info.size || info.size != info.realSize || info.crc != info.realCrc)
                return std::nullopt;
            std::ifstream in(path, std::ios::binary);
            std::vector<char> slice(1 << 20);
            std::uint32_t crc = 0;
            std::uintmax_t seen = 0;
            // A file of 2.5 MiB comes as 1, 1 and 0.5 MiB; the short read ends the loop, and
            // gcount says how much of the slice is valid.
            while (in) {
                in.read(slice.data(), static_cast<std::streamsize>(slice.size()));
                const auto n = static_cast<size_t>(in.gcount());
                crc = Crc32(std::string_view(slice.data(), n), crc);
                seen += n;
            }
            // Reaching the end sets the fail flag as well, so only bad() tells a real read error;
            // the byte count catches a file that changed length.
            if (in.bad() || seen != size || crc != info.crc) return std::nullopt;
            return Checked{size, changed};
        }));
    }
}

void PackageReader::CollectCheck(const std::string& file) {
    const auto it = pending_.find(file);
    if (it == pending_.end()) return;
    // Waits if the check is still running. get empties the future, so the entry has to go right
    // after.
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
    // Comes before checked_ is consulted, so a check that has just passed already spares this read
    // the whole file.
    CollectCheck(a.file);
    // A plain file checked whole before and unchanged since: only this asset's bytes are read
    // (its own CRC still checked), not megabytes of others' (the banner package is 12 MB).
    if (!loaded_.count(a.file)) {
        if (auto c = checked_.find(a.file); c != checked_.end()) {
            const auto path = std::filesystem::path(folder_) / a.file;
            std::error_code sizeError, timeError;
            const auto size = std::filesystem::file_size(path, sizeError);
            const auto changed = std::filesystem::last_write_time(path, timeError);
            // Both size and change time must match the record; a file replaced since fails this
            // and is read and checked whole again.
            if (!sizeError && !timeError && size == c->second.size && changed == c->second.changed) return ReadSlice(a, error);
            checked_.erase(c);
        }
    }
    const auto file = ReadPackageFile(a.file, error);
    if (!file) return std::nullopt;
    // The range fits: Finish held it within realSize, and a file is kept only if its real bytes
    // have exactly that length.
    std::string bytes = file->substr(static_cast<std::size_t>(a.offset), static_cast<std::size_t>(a.size));
    if (Crc32(bytes) != a.crc) {
        error = "asset \"" + a.path + "\" fails its CRC check";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace content
