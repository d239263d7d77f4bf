// Generated from cfg/tables.schema by cfggen; do not edit.
#include "cfg/vec2.h"

namespace cfg {

vec2 vec2::Deserializevec2(ByteBuf& buf) {
    vec2 r;
    r.X = buf.ReadFloat();
    r.Y = buf.ReadFloat();
    return r;
}

void vec2::ResolveRef(const Tables&) {}

const std::string* vec2::StringField(std::string_view) const {
    return nullptr;
}

}  // namespace cfg
