// Generated from cfg/tables.schema by cfggen; do not edit.
#pragma once
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cfg/ByteBuf.h"
#include "cfg/Language.h"

namespace cfg {

class Tables;

// The table file "tblanguage": records of Language keyed by Id.
class TbLanguage {
public:
    using KeyType = std::string_view;
    using RecordType = Language;

    // Reads the record count and the records; throws SerializationException on a malformed
    // file or a duplicate key.
    explicit TbLanguage(ByteBuf& buf);
    TbLanguage(const TbLanguage&) = delete;
    TbLanguage& operator=(const TbLanguage&) = delete;

    const std::unordered_map<KeyType, const Language*>& DataMap() const { return _dataMap; }
    const std::vector<Language>& DataList() const { return _dataList; }
    // The record with that key; throws std::out_of_range when there is none.
    const Language& Get(KeyType key) const;
    const Language& operator[](KeyType key) const { return Get(key); }
    // The record with that key, or nullptr.
    const Language* GetOrDefault(KeyType key) const;

    void ResolveRef(const Tables& tables);

private:
    std::unordered_map<KeyType, const Language*> _dataMap;  // points into _dataList
    std::vector<Language> _dataList;
};

}  // namespace cfg
