#pragma once
// Reads and writes the record files: <data folder>/DataSaver/<key>, the JSON text of the
// record, enciphered (AES-256-CBC, Base64) except inside the development editor.
#include <charconv>
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "frame/RecordValue.h"

namespace frame {

// Records keep their entries in insertion order, which is also the order of the JSON members.
template <class K, class V>
using Dictionary = nlohmann::ordered_map<K, V>;

namespace record_json {

inline std::string KeyText(const std::string& key) {
    return key;
}
inline std::string KeyText(int key) {
    return std::to_string(key);
}
inline bool ParseKey(const std::string& text, std::string& out) {
    out = text;
    return true;
}
inline bool ParseKey(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

inline nlohmann::ordered_json Write(const RecordValue& v) {
    return v.ToJson();
}
template <class T>
requires std::is_arithmetic_v<T> || std::is_same_v<T, std::string> nlohmann::ordered_json Write(const T& v) {
    return v;
}
template <class K, class V>
nlohmann::ordered_json Write(const Dictionary<K, V>& dic) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : dic) j[KeyText(k)] = Write(v);
    return j;
}

inline bool Read(const nlohmann::ordered_json& j, RecordValue& out, std::string&) {
    out = RecordValue::FromJson(j);
    return true;
}
inline bool Read(const nlohmann::ordered_json& j, int& out, std::string& error) {
    if (j.is_number_integer()) {
        auto n = j.get<std::int64_t>();
        if (j.is_number_unsigned() ? j.get<std::uint64_t>() <= INT32_MAX
                                   : (n >= INT32_MIN && n <= INT32_MAX)) {
            out = static_cast<int>(n);
            return true;
        }
    }
    error = "not an int: " +
            j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).substr(0, 40);
    return false;
}
inline bool Read(const nlohmann::ordered_json& j, std::string& out, std::string& error) {
    if (!j.is_string()) {
        error = "not a string";
        return false;
    }
    out = j.get<std::string>();
    return true;
}
template <class K, class V>
bool Read(const nlohmann::ordered_json& j, Dictionary<K, V>& out, std::string& error) {
    if (!j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    out.clear();
    for (const auto& [text, value] : j.items()) {
        K key{};
        if (!ParseKey(text, key)) {
            error = "bad key \"" + text.substr(0, 40) + "\"";
            return false;
        }
        V v{};
        if (!Read(value, v, error)) return false;
        out[key] = std::move(v);
    }
    return true;
}

}  // namespace record_json

class DataSaver {
  public:
    static constexpr const char* kFolder = "DataSaver";

    // How reading a record went.
    enum class ReadOutcome {
        Read,        // the record is in
        Missing,     // no file: a first run
        Damaged,     // the content cannot be deciphered or parsed: kept aside, the record starts empty
        Unreadable,  // the file is there but could not be read (permissions, too many open
                     // files...): it stays where it is, and nothing may write over it in this run
    };

    static std::string GetFilePath(const std::string& key);

    // Writes the record, replacing the old file atomically; false (logged) when it could not,
    // in which case the old file stays as it was. The first failure of a run of failures of a
    // record is broadcast as BaseUtil::SaveFailedData on the global event center, so the player
    // is told once; whole-record writes make the next change retry everything.
    template <class T>
    static bool Set(const std::string& key, const T& value) {
        return SetText(key, record_json::Write(value).dump(-1, ' ', false,
                                                           nlohmann::ordered_json::error_handler_t::replace));
    }

    // The record, or nullopt: with the warning "不存在数据" and the key when there is no file; with
    // an error when the file cannot be read (left in place), or cannot be deciphered or parsed as
    // T, in which case the file is first renamed aside ("<key>.damaged-<local time>") so that
    // nothing overwrites it. Outside the editor only the enciphered form is a record: a plain JSON
    // file is damage, so that no one edits their coins with a text editor.
    template <class T>
    static std::optional<T> Get(const std::string& key, ReadOutcome* outcome = nullptr) {
        ReadOutcome dummy;
        ReadOutcome& result = outcome ? *outcome : dummy;
        auto json = ReadJson(key, &result);
        if (!json) return std::nullopt;
        T value{};
        std::string error;
        if (!record_json::Read(*json, value, error)) {
            KeepDamaged(key, error);
            result = ReadOutcome::Damaged;
            return std::nullopt;
        }
        return value;
    }

    static bool SetText(const std::string& key, const std::string& jsonText);
    static std::optional<nlohmann::ordered_json> ReadJson(const std::string& key, ReadOutcome* outcome = nullptr);

    // A write that the record refused itself (its file could not be read at start): reported
    // like a failed write.
    static void ReportRefusedSave(const std::string& key);

    // The reading path without the file: file text → JSON. Plain (the editor): JSON text, or the
    // enciphered form. Otherwise the enciphered form only. Any failure gives nullopt with the
    // reason; never throws.
    static std::optional<nlohmann::ordered_json> DecodeText(const std::string& fileText, bool plain,
                                                            std::string& error);
    static std::string EncodeText(const std::string& jsonText, bool plain);

  private:
    static void KeepDamaged(const std::string& key, const std::string& reason);
    static void ReportSave(const std::string& key, bool ok, bool diskFull);
};

}  // namespace frame
