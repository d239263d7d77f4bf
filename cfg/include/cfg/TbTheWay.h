// Generated from cfg/tables.schema by cfggen; do not edit.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cfg/ByteBuf.h"
#include "cfg/TheWay.h"

namespace cfg {

class Tables;

// The table file "tbtheway": records of TheWay keyed by Id.
class TbTheWay {
public:
    using KeyType = int32_t;
    using RecordType = TheWay;

    // Reads the record count and the records; throws SerializationException on a malformed
    // file or a duplicate key.
    explicit TbTheWay(ByteBuf& buf);
    TbTheWay(const TbTheWay&) = delete;
    TbTheWay& operator=(const TbTheWay&) = delete;

    const std::unordered_map<KeyType, const TheWay*>& DataMap() const { return _dataMap; }
    const std::vector<TheWay>& DataList() const { return _dataList; }
    // The record with that key; throws std::out_of_range when there is none.
    const TheWay& Get(KeyType key) const;
    const TheWay& operator[](KeyType key) const { return Get(key); }
    // The record with that key, or nullptr.
    const TheWay* GetOrDefault(KeyType key) const;

    void ResolveRef(const Tables& tables);

private:
    std::unordered_map<KeyType, const TheWay*> _dataMap;  // points into _dataList
    std::vector<TheWay> _dataList;
};

}  // namespace cfg
