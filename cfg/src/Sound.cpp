// Generated from cfg/tables.schema by cfggen; do not edit.
#include "cfg/Sound.h"

namespace cfg {

Sound Sound::DeserializeSound(ByteBuf& buf) {
    Sound r;
    r.Id = buf.ReadString();
    r.Res = buf.ReadString();
    r.Volume = buf.ReadFloat();
    r.NoOverlap = buf.ReadBool();
    r.NoOverlapTime = buf.ReadFloat();
    return r;
}

void Sound::ResolveRef(const Tables&) {}

const std::string* Sound::StringField(std::string_view name) const {
    if (name == "Id") return &Id;
    if (name == "Res") return &Res;
    return nullptr;
}

}  // namespace cfg
