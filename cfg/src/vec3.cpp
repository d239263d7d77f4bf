// Generated from cfg/tables.schema by cfggen; do not edit.
#include "cfg/vec3.h"

namespace cfg {

vec3 vec3::Deserializevec3(ByteBuf& buf) {
    vec3 r;
    r.X = buf.ReadFloat();
    r.Y = buf.ReadFloat();
    r.Z = buf.ReadFloat();
    return r;
}

void vec3::ResolveRef(const Tables&) {}

const std::string* vec3::StringField(std::string_view) const {
    return nullptr;
}

}  // namespace cfg
