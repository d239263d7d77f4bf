// Generated from cfg/tables.schema by cfggen; do not edit.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cfg/ByteBuf.h"
#include "cfg/LoadingTips.h"

namespace cfg {

class Tables;

// The table file "tbloadingtips": records of LoadingTips keyed by Id.
class TbLoadingTips {
public:
    using KeyType = int32_t;
    using RecordType = LoadingTips;

    // Reads the record count and the records; throws SerializationException on a malformed
    // file or a duplicate key.
    explicit TbLoadingTips(ByteBuf& buf);
    TbLoadingTips(const TbLoadingTips&) = delete;
    TbLoadingTips& operator=(const TbLoadingTips&) = delete;

    const std::unordered_map<KeyType, const LoadingTips*>& DataMap() const { return _dataMap; }
    const std::vector<LoadingTips>& DataList() const { return _dataList; }
    // The record with that key; throws std::out_of_range when there is none.
    const LoadingTips& Get(KeyType key) const;
    const LoadingTips& operator[](KeyType key) const { return Get(key); }
    // The record with that key, or nullptr.
    const LoadingTips* GetOrDefault(KeyType key) const;

    void ResolveRef(const Tables& tables);

private:
    std::unordered_map<KeyType, const LoadingTips*> _dataMap;  // points into _dataList
    std::vector<LoadingTips> _dataList;
};

}  // namespace cfg
