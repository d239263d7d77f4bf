/*
 * Stores each record as one file in the data folder and reads it back, as plain JSON text in the
 * editor and as AES text elsewhere. SetText makes the folder, encodes the text and writes it
 * atomically, and each of its exits goes through ReportSave, which tells listeners about a failing
 * record. ReadJson sorts the result into missing, unreadable, damaged or read, and just the
 * damaged file is renamed. The set of failing keys lives in the current engine context, so saving
 * needs one.
 */
#include "frame/DataSaver.h"

#include <cstdio>
#include <set>

#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "frame/AesEncryption.h"
#include "frame/BaseUtil.h"
#include "frame/BuildSettings.h"

namespace frame {
namespace {

// Both values are read on the first call of Cipher() and then stay for the whole process.
struct RecordCipher {
    std::string key = BuildSettings::GetString("recordKey");
    std::string iv = BuildSettings::GetString("recordIv");
};
const RecordCipher& Cipher() {
    static const RecordCipher cipher;
    return cipher;
}

std::string Folder() {
    return engine::platform::PersistentDataPath() + "/" + DataSaver::kFolder;
}

// Records whose saving fails now; the player hears of each once until it saves again.
struct SaveState {
    std::set<std::string> failing;
};

// Any JSON value passes, even a bare number or null; whoever needs an object has to test for it.
// The error is set on failure alone.
std::optional<nlohmann::ordered_json> ParseJson(const std::string& text, std::string& error) {
    auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not JSON text";
        return std::nullopt;
    }
    return j;
}

}  // namespace

std::string DataSaver::GetFilePath(const std::string& key) {
    return Folder() + "/" + key;
}

// An empty result for a text that is not empty means that enciphering failed; SetText relies on
// this.
std::string DataSaver::EncodeText(const std::string& jsonText, bool plain) {
    if (plain) return jsonText;
    return AesEncryption::Encrypt(jsonText, Cipher().key, Cipher().iv);
}

// Judge success by the returned value, not by error: in the editor, error can still hold the
// message of the first try when the second one succeeds.
std::optional<nlohmann::ordered_json> DataSaver::DecodeText(const std::string& fileText, bool plain,
                                                            std::string& error) {
    std::string cipherError;
    if (!plain) {
        if (auto text = AesEncryption::Decrypt(fileText, Cipher().key, Cipher().iv, &cipherError))
            return ParseJson(*text, error);
        std::string ignored;
        // The text is refused either way; this parse just picks the clearer message.
        if (ParseJson(fileText, ignored))
            error = "a plain record, which only the editor reads";
        else
            error = "cannot decipher (" + cipherError + ")";
        return std::nullopt;
    }
    // The editor reads both forms, so a record from the built game opens there too.
    if (auto j = ParseJson(fileText, error)) return j;
    // Plain JSON was tried first, so this runs for text that did not parse as it stands.
    if (auto text = AesEncryption::Decrypt(fileText, Cipher().key, Cipher().iv, &cipherError))
        return ParseJson(*text, error);
    error = "neither JSON nor enciphered (" + cipherError + ")";
    return std::nullopt;
}

bool DataSaver::SetText(const std::string& key, const std::string& jsonText) {
    std::string error;
    if (!engine::platform::CreateFolders(Folder(), error)) {
        engine::Log::Error("保存数据失败 " + key + ": " + error);
        ReportSave(key, false, false);
        return false;
    }
    // Encoding comes before the write, so an unusable key leaves the record already on disk
    // untouched.
    std::string text = EncodeText(jsonText, BaseUtil::IsEditor());
    if (text.empty() && !jsonText.empty()) {
        engine::Log::Error("保存数据失败 " + key + ": the record key is not usable");
        ReportSave(key, false, false);
        return false;
    }
    bool diskFull = false;
    if (!engine::platform::WriteFileAtomic(GetFilePath(key), text, error, &diskFull)) {
        engine::Log::Error("保存数据失败 " + key + ": " + (diskFull ? "disk full: " : "") + error);
        ReportSave(key, false, diskFull);
        return false;
    }
    ReportSave(key, true, false);
    return true;
}

void DataSaver::ReportRefusedSave(const std::string& key) {
    ReportSave(key, false, false);
}

// Reports changes of state, not single attempts. Fail, fail, save, fail gives two broadcasts and
// one log line about the recovery, because the successful save takes the key out of the set.
void DataSaver::ReportSave(const std::string& key, bool ok, bool diskFull) {
    auto& failing = engine::Context::Current().Get<SaveState>().failing;
    if (ok) {
        if (failing.erase(key) > 0) engine::Log::Info("保存数据恢复 " + key + ": the record is on disk again");
        return;
    }
    // The key goes in before the broadcast, so a listener that tries the same record again and
    // fails does not set off another broadcast.
    if (!failing.insert(key).second) return;
    BaseUtil::SaveFailedData data;
    data.record = key;
    data.diskFull = diskFull;
    BaseUtil::EventCenter().Broadcast(data);
}

// The outcome pointer may be null; a local value then takes its place, so the branches below can
// set the result without a test.
std::optional<nlohmann::ordered_json> DataSaver::ReadJson(const std::string& key, ReadOutcome* outcome) {
    ReadOutcome dummy;
    ReadOutcome& result = outcome ? *outcome : dummy;
    std::string text, error;
    switch (engine::platform::ReadWholeFile(GetFilePath(key), text, error)) {
        case engine::platform::ReadStatus::Missing:
            engine::Log::Warning("不存在数据" + key);
            result = ReadOutcome::Missing;
            return std::nullopt;
        case engine::platform::ReadStatus::Failed:
            // Not damage: the file may read fine next time, so it stays, and this run must not
            // replace it with an empty record.
            engine::Log::Error("读取数据失败 " + key + ": " + error +
                               "; the file stays as it is and this record is not saved in this run");
            result = ReadOutcome::Unreadable;
            return std::nullopt;
        case engine::platform::ReadStatus::Ok:
            break;
    }
    auto json = DecodeText(text, BaseUtil::IsEditor(), error);
    if (!json) {
        KeepDamaged(key, error);
        result = ReadOutcome::Damaged;
        return std::nullopt;
    }
    result = ReadOutcome::Read;
    return json;
}

// Renames the file, for example to key.damaged-20240305-090702, so that the next save of this key
// does not overwrite the evidence. If the rename fails, the file keeps its name and the log
// carries both reasons.
void DataSaver::KeepDamaged(const std::string& key, const std::string& reason) {
    std::tm t = engine::Context::Current().GetClock().LocalNow();
    char stamp[32];
    // A tm counts years from 1900 and months from 0, hence the two additions.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    const std::string from = GetFilePath(key);
    std::string to = from + ".damaged-" + stamp;
    // Two damaged files of one key within the same second would share a name; the loop tries -2,
    // -3 and so on until one is free.
    for (int n = 2; engine::platform::FileExists(to); ++n)
        to = from + ".damaged-" + stamp + "-" + std::to_string(n);
    std::string error;
    if (engine::platform::RenameFile(from, to, error)) {
        engine::Log::Error("读取数据失败 " + key + ": " + reason + "; the file is kept as " + to);
    } else {
        engine::Log::Error("读取数据失败 " + key + ": " + reason + "; " + error);
    }
}

}  // namespace frame
