// Generated from cfg/tables.schema by cfggen; do not edit.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "cfg/ByteBuf.h"
#include "cfg/Record.h"

namespace cfg {

class Tables;

struct Item : cfg::Record {
    int32_t Id = 0;
    std::string Name;
    std::string Des;
    std::string Icon;

    // Reads the fields in file order; throws SerializationException on a short buffer.
    static Item DeserializeItem(ByteBuf& buf);
    // Called once after every table is built. No field refers to another table.
    void ResolveRef(const Tables& tables);
    // The string field of that name, or nullptr (lets text lookups follow the schema's columns).
    const std::string* StringField(std::string_view name) const;
};

}  // namespace cfg
