// Generated from cfg/tables.schema by cfggen; do not edit.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cfg/ByteBuf.h"
#include "cfg/LevelConfig.h"

namespace cfg {

class Tables;

// The table file "tblevelconfig": records of LevelConfig keyed by Id.
class TbLevelConfig {
public:
    using KeyType = int32_t;
    using RecordType = LevelConfig;

    // Reads the record count and the records; throws SerializationException on a malformed
    // file or a duplicate key.
    explicit TbLevelConfig(ByteBuf& buf);
    TbLevelConfig(const TbLevelConfig&) = delete;
    TbLevelConfig& operator=(const TbLevelConfig&) = delete;

    const std::unordered_map<KeyType, const LevelConfig*>& DataMap() const { return _dataMap; }
    const std::vector<LevelConfig>& DataList() const { return _dataList; }
    // The record with that key; throws std::out_of_range when there is none.
    const LevelConfig& Get(KeyType key) const;
    const LevelConfig& operator[](KeyType key) const { return Get(key); }
    // The record with that key, or nullptr.
    const LevelConfig* GetOrDefault(KeyType key) const;

    void ResolveRef(const Tables& tables);

private:
    std::unordered_map<KeyType, const LevelConfig*> _dataMap;  // points into _dataList
    std::vector<LevelConfig> _dataList;
};

}  // namespace cfg
