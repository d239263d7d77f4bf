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

}  // namespace cfg
