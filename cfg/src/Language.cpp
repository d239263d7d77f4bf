// Generated from cfg/tables.schema by cfggen; do not edit.
#include "cfg/Language.h"

namespace cfg {

Language Language::DeserializeLanguage(ByteBuf& buf) {
    Language r;
    r.Id = buf.ReadString();
    r.Ch = buf.ReadString();
    r.En = buf.ReadString();
    return r;
}

void Language::ResolveRef(const Tables&) {}

}  // namespace cfg
