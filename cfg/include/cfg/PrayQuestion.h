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

struct PrayQuestion : cfg::Record {
    int32_t Id = 0;
    std::string Question;
    std::vector<std::string> Pool;
    std::string Right;
    int32_t UnlockLv = 0;

    // Reads the fields in file order; throws SerializationException on a short buffer.
    static PrayQuestion DeserializePrayQuestion(ByteBuf& buf);
    // Called once after every table is built. No field refers to another table.
    void ResolveRef(const Tables& tables);
    // The string field of that name, or nullptr (lets text lookups follow the schema's columns).
    const std::string* StringField(std::string_view name) const;
};

}  // namespace cfg
