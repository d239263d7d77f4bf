// Generated from cfg/tables.schema by cfggen; do not edit.
#include "cfg/LoadingTips.h"

namespace cfg {

LoadingTips LoadingTips::DeserializeLoadingTips(ByteBuf& buf) {
    LoadingTips r;
    r.Id = buf.ReadInt();
    r.Name = buf.ReadString();
    r.VERSE = buf.ReadString();
    return r;
}

void LoadingTips::ResolveRef(const Tables&) {}

const std::string* LoadingTips::StringField(std::string_view name) const {
    if (name == "Name") return &Name;
    if (name == "VERSE") return &VERSE;
    return nullptr;
}

}  // namespace cfg
