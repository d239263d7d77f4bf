// Generated from cfg/tables.schema by cfggen; do not edit.
#include "cfg/TbItem.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace cfg {

TbItem::TbItem(ByteBuf& buf) {
    int32_t n = buf.ReadSize();
    // Every record takes at least one byte, so the bytes left bound what is worth reserving.
    _dataList.reserve(static_cast<size_t>(std::clamp(n, 0, buf.Size())));
    for (int32_t i = 0; i < n; ++i) _dataList.push_back(Item::DeserializeItem(buf));
    // The list is complete, so pointers into it stay valid.
    _dataMap.reserve(_dataList.size());
    for (const auto& record : _dataList) {
        if (!_dataMap.emplace(record.Id, &record).second)
            throw SerializationException("TbItem: duplicate key " + std::to_string(record.Id));
    }
}

const Item& TbItem::Get(KeyType key) const {
    auto it = _dataMap.find(key);
    if (it == _dataMap.end())
        throw std::out_of_range("TbItem: no record with key " + std::to_string(key));
    return *it->second;
}

const Item* TbItem::GetOrDefault(KeyType key) const {
    auto it = _dataMap.find(key);
    return it == _dataMap.end() ? nullptr : it->second;
}

void TbItem::ResolveRef(const Tables& tables) {
    for (auto& record : _dataList) record.ResolveRef(tables);
}

}  // namespace cfg
