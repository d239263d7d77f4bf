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

}  // namespace cfg
