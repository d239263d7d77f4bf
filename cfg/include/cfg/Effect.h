// Generated from cfg/tables.schema by cfggen; do not edit.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "cfg/ByteBuf.h"
#include "cfg/Record.h"

namespace cfg {

class Tables;

struct Effect : cfg::Record {
    std::string Id;
    std::string Res;
    std::string Sound;

    // Reads the fields in file order; throws SerializationException on a short buffer.
    static Effect DeserializeEffect(ByteBuf& buf);
    // Called once after every table is built. No field refers to another table.
    void ResolveRef(const Tables& tables);
    // The string field of that name, or nullptr (lets text lookups follow the schema's columns).
    const std::string* StringField(std::string_view name) const;
};

}  // namespace cfg
