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

const std::string* Language::StringField(std::string_view name) const {
    if (name == "Id") return &Id;
    if (name == "Ch") return &Ch;
    if (name == "En") return &En;
    return nullptr;
}

}  // namespace cfg
