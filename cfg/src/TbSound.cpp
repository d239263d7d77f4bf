// Generated from cfg/tables.schema by cfggen; do not edit.
#include "cfg/TbSound.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace cfg {

TbSound::TbSound(ByteBuf& buf) {
    int32_t n = buf.ReadSize();
    // Every record takes at least one byte, so the bytes left bound what is worth reserving.
    _dataList.reserve(static_cast<size_t>(std::clamp(n, 0, buf.Size())));
    for (int32_t i = 0; i < n; ++i) _dataList.push_back(Sound::DeserializeSound(buf));
    // The list is complete, so pointers into it stay valid.
    _dataMap.reserve(_dataList.size());
    for (const auto& record : _dataList) {
        if (!_dataMap.emplace(record.Id, &record).second)
            throw SerializationException("TbSound: duplicate key " + std::string(record.Id));
    }
}

const Sound& TbSound::Get(KeyType key) const {
    auto it = _dataMap.find(key);
    if (it == _dataMap.end())
        throw std::out_of_range("TbSound: no record with key " + std::string(key));
    return *it->second;
}

const Sound* TbSound::GetOrDefault(KeyType key) const {
    auto it = _dataMap.find(key);
    return it == _dataMap.end() ? nullptr : it->second;
}

void TbSound::ResolveRef(const Tables& tables) {
    for (auto& record : _dataList) record.ResolveRef(tables);
}

}  // namespace cfg
