// Generated from cfg/tables.schema by cfggen; do not edit.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "cfg/ByteBuf.h"
#include "cfg/Record.h"

namespace cfg {

class Tables;

struct Sound : cfg::Record {
    std::string Id;
    std::string Res;
    float Volume = 0.0f;
    bool NoOverlap = false;
    float NoOverlapTime = 0.0f;

    // Reads the fields in file order; throws SerializationException on a short buffer.
    static Sound DeserializeSound(ByteBuf& buf);
    // Called once after every table is built. No field refers to another table.
    void ResolveRef(const Tables& tables);
    // The string field of that name, or nullptr (lets text lookups follow the schema's columns).
    const std::string* StringField(std::string_view name) const;
};

}  // namespace cfg
