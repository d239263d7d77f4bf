// Generated from cfg/tables.schema by cfggen; do not edit.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cfg/ByteBuf.h"
#include "cfg/Record.h"

namespace cfg {

class Tables;

struct LevelConfig : cfg::Record {
    int32_t Id = 0;
    int32_t QuizNum = 0;
    int32_t BoxImgIdx = 0;
    std::vector<int32_t> CardMulti;
    std::vector<int32_t> CardRate;
    int32_t Gold = 0;

    // Reads the fields in file order; throws SerializationException on a short buffer.
    static LevelConfig DeserializeLevelConfig(ByteBuf& buf);
    // Called once after every table is built. No field refers to another table.
    void ResolveRef(const Tables& tables);
    // The string field of that name, or nullptr (lets text lookups follow the schema's columns).
    const std::string* StringField(std::string_view name) const;
};

}  // namespace cfg
