// Generated from cfg/tables.schema by cfggen; do not edit.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "cfg/ByteBuf.h"
#include "cfg/Record.h"

namespace cfg {

class Tables;

struct TheWay : cfg::Record {
    int32_t Id = 0;
    std::string Name1;
    std::string Verse;
    std::string Name2;

    // Reads the fields in file order; throws SerializationException on a short buffer.
    static TheWay DeserializeTheWay(ByteBuf& buf);
    // Called once after every table is built. No field refers to another table.
    void ResolveRef(const Tables& tables);
    // The string field of that name, or nullptr (lets text lookups follow the schema's columns).
    const std::string* StringField(std::string_view name) const;
};

}  // namespace cfg
