// Generated from cfg/tables.schema by cfggen; do not edit.
#include "cfg/Item.h"

namespace cfg {

Item Item::DeserializeItem(ByteBuf& buf) {
    Item r;
    r.Id = buf.ReadInt();
    r.Name = buf.ReadString();
    r.Des = buf.ReadString();
    r.Icon = buf.ReadString();
    return r;
}

void Item::ResolveRef(const Tables&) {}

const std::string* Item::StringField(std::string_view name) const {
    if (name == "Name") return &Name;
    if (name == "Des") return &Des;
    if (name == "Icon") return &Icon;
    return nullptr;
}

}  // namespace cfg
