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

}  // namespace cfg
