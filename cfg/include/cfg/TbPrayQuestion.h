// Generated from cfg/tables.schema by cfggen; do not edit.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cfg/ByteBuf.h"
#include "cfg/PrayQuestion.h"

namespace cfg {

class Tables;

// The table file "tbprayquestion": records of PrayQuestion keyed by Id.
class TbPrayQuestion {
public:
    using KeyType = int32_t;
    using RecordType = PrayQuestion;

    // Reads the record count and the records; throws SerializationException on a malformed
    // file or a duplicate key.
    explicit TbPrayQuestion(ByteBuf& buf);
    TbPrayQuestion(const TbPrayQuestion&) = delete;
    TbPrayQuestion& operator=(const TbPrayQuestion&) = delete;

    const std::unordered_map<KeyType, const PrayQuestion*>& DataMap() const { return _dataMap; }
    const std::vector<PrayQuestion>& DataList() const { return _dataList; }
    // The record with that key; throws std::out_of_range when there is none.
    const PrayQuestion& Get(KeyType key) const;
    const PrayQuestion& operator[](KeyType key) const { return Get(key); }
    // The record with that key, or nullptr.
    const PrayQuestion* GetOrDefault(KeyType key) const;

    void ResolveRef(const Tables& tables);

private:
    std::unordered_map<KeyType, const PrayQuestion*> _dataMap;  // points into _dataList
    std::vector<PrayQuestion> _dataList;
};

}  // namespace cfg
