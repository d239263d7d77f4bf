#pragma once
// The base of a persisted record: a map loaded from its file when the record is made and
// written back whole on every change.
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Log.h"
#include "frame/DataSaver.h"
#include "frame/EventCenter.h"
#include "frame/RecordValue.h"

namespace frame {

template <class K, class V>
class DataBase {
  public:
    using Dic = Dictionary<K, V>;

    virtual ~DataBase() = default;
    DataBase(const DataBase&) = delete;
    DataBase& operator=(const DataBase&) = delete;

    const std::string& SaveKey() const { return saveKey_; }

    // dataDic[key] = value, then the whole record is written.
    void SetData(const K& key, V value) {
        dataDic[key] = std::move(value);
        SaveData();
    }

    // Absent: false with T's default. Present: the value converted to T; false with the default
    // when the conversion is invalid, badly formatted or overflows.
    template <class T>
    bool TryGetDataS(const K& key, T& result) const {
        result = T{};
        auto it = dataDic.find(key);
        if (it == dataDic.end()) return false;
        T converted{};
        bool ok = false;
        if constexpr (std::is_same_v<V, RecordValue>) {
            ok = it->second.ConvertTo(converted);
        } else if constexpr (std::is_same_v<V, T>) {
            converted = it->second;
            ok = true;
        } else {
            ok = RecordValue(it->second).ConvertTo(converted);
        }
        if (ok) result = converted;
        return ok;
    }

    // Present: true, with the value when it is a T and none otherwise. Absent: false and none.
    template <class T>
    bool TryGetDataC(const K& key, std::optional<T>& result) const {
        result.reset();
        auto it = dataDic.find(key);
        if (it == dataDic.end()) return false;
        if constexpr (std::is_same_v<V, RecordValue>) {
            if (auto* p = std::get_if<T>(&it->second.Get())) result = *p;
        } else if constexpr (std::is_same_v<V, T>) {
            result = it->second;
        }
        return true;
    }

    // Removes the key; the record is written only when the key was there.
    void DeleteData(const K& key) {
        if (dataDic.erase(key) > 0) SaveData();
    }

    // Writes the whole record. A record whose file could not be read at start is never written
    // in this run (it would replace the player's progress with an empty record): logged and
    // reported as a failed save instead.
    bool SaveData() {
        if (loadOutcome_ == DataSaver::ReadOutcome::Unreadable) {
            if (!refusalLogged_)
                engine::Log::Error("保存数据失败 " + saveKey_ + ": its file could not be read at start, so it is not replaced");
            refusalLogged_ = true;
            DataSaver::ReportRefusedSave(saveKey_);
            lastSaveOk_ = false;
            return false;
        }
        lastSaveOk_ = DataSaver::Set(saveKey_, dataDic);
        return lastSaveOk_;
    }

    // How the record's file read when the record was made.
    DataSaver::ReadOutcome LoadOutcome() const { return loadOutcome_; }
    // Whether the latest write reached the disk (true before any).
    bool LastSaveOk() const { return lastSaveOk_; }

    EventCenter eventCenter;
    Dic dataDic;

  protected:
    explicit DataBase(std::string saveKey) : saveKey_(std::move(saveKey)) {
        if (auto stored = DataSaver::Get<Dic>(saveKey_, &loadOutcome_)) dataDic = std::move(*stored);
    }

  private:
    std::string saveKey_;
    DataSaver::ReadOutcome loadOutcome_ = DataSaver::ReadOutcome::Missing;
    bool lastSaveOk_ = true;
    bool refusalLogged_ = false;
};

}  // namespace frame
