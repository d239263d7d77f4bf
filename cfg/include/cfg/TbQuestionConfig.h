// Generated from cfg/tables.schema by cfggen; do not edit.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cfg/ByteBuf.h"
#include "cfg/QuestionConfig.h"

namespace cfg {

class Tables;

// The table file "tbquestionconfig": records of QuestionConfig keyed by Id.
class TbQuestionConfig {
public:
    using KeyType = int32_t;
    using RecordType = QuestionConfig;

    // Reads the record count and the records; throws SerializationException on a malformed
    // file or a duplicate key.
    explicit TbQuestionConfig(ByteBuf& buf);
    TbQuestionConfig(const TbQuestionConfig&) = delete;
    TbQuestionConfig& operator=(const TbQuestionConfig&) = delete;

    const std::unordered_map<KeyType, const QuestionConfig*>& DataMap() const { return _dataMap; }
    const std::vector<QuestionConfig>& DataList() const { return _dataList; }
    // The record with that key; throws std::out_of_range when there is none.
    const QuestionConfig& Get(KeyType key) const;
    const QuestionConfig& operator[](KeyType key) const { return Get(key); }
    // The record with that key, or nullptr.
    const QuestionConfig* GetOrDefault(KeyType key) const;

    void ResolveRef(const Tables& tables);

private:
    std::unordered_map<KeyType, const QuestionConfig*> _dataMap;  // points into _dataList
    std::vector<QuestionConfig> _dataList;
};

}  // namespace cfg
