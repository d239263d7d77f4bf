// Generated from cfg/tables.schema by cfggen; do not edit.
#pragma once
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cfg/ByteBuf.h"
#include "cfg/Effect.h"

namespace cfg {

class Tables;

// The table file "tbeffect": records of Effect keyed by Id.
class TbEffect {
public:
    using KeyType = std::string_view;
    using RecordType = Effect;

    // Reads the record count and the records; throws SerializationException on a malformed
    // file or a duplicate key.
    explicit TbEffect(ByteBuf& buf);
    TbEffect(const TbEffect&) = delete;
    TbEffect& operator=(const TbEffect&) = delete;

    const std::unordered_map<KeyType, const Effect*>& DataMap() const { return _dataMap; }
    const std::vector<Effect>& DataList() const { return _dataList; }
    // The record with that key; throws std::out_of_range when there is none.
    const Effect& Get(KeyType key) const;
    const Effect& operator[](KeyType key) const { return Get(key); }
    // The record with that key, or nullptr.
    const Effect* GetOrDefault(KeyType key) const;

    void ResolveRef(const Tables& tables);

private:
    std::unordered_map<KeyType, const Effect*> _dataMap;  // points into _dataList
    std::vector<Effect> _dataList;
};

}  // namespace cfg
