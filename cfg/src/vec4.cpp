// Generated from cfg/tables.schema by cfggen; do not edit.
#include "cfg/vec4.h"

namespace cfg {

vec4 vec4::Deserializevec4(ByteBuf& buf) {
    vec4 r;
    r.X = buf.ReadFloat();
    r.Y = buf.ReadFloat();
    r.Z = buf.ReadFloat();
    r.W = buf.ReadFloat();
    return r;
}

void vec4::ResolveRef(const Tables&) {}

const std::string* vec4::StringField(std::string_view) const {
    return nullptr;
}

}  // namespace cfg
