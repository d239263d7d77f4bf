// Generated from cfg/tables.schema by cfggen; do not edit.
#pragma once
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cfg/ByteBuf.h"
#include "cfg/Sound.h"

namespace cfg {

class Tables;

// The table file "tbsound": records of Sound keyed by Id.
class TbSound {
public:
    using KeyType = std::string_view;
    using RecordType = Sound;

    // Reads the record count and the records; throws SerializationException on a malformed
    // file or a duplicate key.
    explicit TbSound(ByteBuf& buf);
    TbSound(const TbSound&) = delete;
    TbSound& operator=(const TbSound&) = delete;

    const std::unordered_map<KeyType, const Sound*>& DataMap() const { return _dataMap; }
    const std::vector<Sound>& DataList() const { return _dataList; }
    // The record with that key; throws std::out_of_range when there is none.
    const Sound& Get(KeyType key) const;
    const Sound& operator[](KeyType key) const { return Get(key); }
    // The record with that key, or nullptr.
    const Sound* GetOrDefault(KeyType key) const;

    void ResolveRef(const Tables& tables);

private:
    std::unordered_map<KeyType, const Sound*> _dataMap;  // points into _dataList
    std::vector<Sound> _dataList;
};

}  // namespace cfg
