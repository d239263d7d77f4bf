// Generated from cfg/tables.schema by cfggen; do not edit.
#include "cfg/TheWay.h"

namespace cfg {

TheWay TheWay::DeserializeTheWay(ByteBuf& buf) {
    TheWay r;
    r.Id = buf.ReadInt();
    r.Name1 = buf.ReadString();
    r.Verse = buf.ReadString();
    r.Name2 = buf.ReadString();
    return r;
}

void TheWay::ResolveRef(const Tables&) {}

const std::string* TheWay::StringField(std::string_view name) const {
    if (name == "Name1") return &Name1;
    if (name == "Verse") return &Verse;
    if (name == "Name2") return &Name2;
    return nullptr;
}

}  // namespace cfg
