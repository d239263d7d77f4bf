// Generated from cfg/tables.schema by cfggen; do not edit.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cfg/ByteBuf.h"
#include "cfg/Item.h"

namespace cfg {

class Tables;

// The table file "tbitem": records of Item keyed by Id.
class TbItem {
public:
    using KeyType = int32_t;
    using RecordType = Item;

    // Reads the record count and the records; throws SerializationException on a malformed
    // file or a duplicate key.
    explicit TbItem(ByteBuf& buf);
    TbItem(const TbItem&) = delete;
    TbItem& operator=(const TbItem&) = delete;

    const std::unordered_map<KeyType, const Item*>& DataMap() const { return _dataMap; }
    const std::vector<Item>& DataList() const { return _dataList; }
    // The record with that key; throws std::out_of_range when there is none.
    const Item& Get(KeyType key) const;
    const Item& operator[](KeyType key) const { return Get(key); }
    // The record with that key, or nullptr.
    const Item* GetOrDefault(KeyType key) const;

    void ResolveRef(const Tables& tables);

private:
    std::unordered_map<KeyType, const Item*> _dataMap;  // points into _dataList
    std::vector<Item> _dataList;
};

}  // namespace cfg
