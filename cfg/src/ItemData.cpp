// Generated from cfg/tables.schema by cfggen; do not edit.
#include "cfg/ItemData.h"

namespace cfg {

ItemData ItemData::DeserializeItemData(ByteBuf& buf) {
    ItemData r;
    r.Id = buf.ReadInt();
    r.Count = buf.ReadInt();
    return r;
}

void ItemData::ResolveRef(const Tables&) {}

const std::string* ItemData::StringField(std::string_view) const {
    return nullptr;
}

}  // namespace cfg
