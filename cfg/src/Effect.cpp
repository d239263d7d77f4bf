// Generated from cfg/tables.schema by cfggen; do not edit.
#include "cfg/Effect.h"

namespace cfg {

Effect Effect::DeserializeEffect(ByteBuf& buf) {
    Effect r;
    r.Id = buf.ReadString();
    r.Res = buf.ReadString();
    r.Sound = buf.ReadString();
    return r;
}

void Effect::ResolveRef(const Tables&) {}

const std::string* Effect::StringField(std::string_view name) const {
    if (name == "Id") return &Id;
    if (name == "Res") return &Res;
    if (name == "Sound") return &Sound;
    return nullptr;
}

}  // namespace cfg
