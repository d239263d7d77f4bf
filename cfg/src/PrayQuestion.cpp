// Generated from cfg/tables.schema by cfggen; do not edit.
#include "cfg/PrayQuestion.h"

namespace cfg {

PrayQuestion PrayQuestion::DeserializePrayQuestion(ByteBuf& buf) {
    PrayQuestion r;
    r.Id = buf.ReadInt();
    r.Question = buf.ReadString();
    {
        int32_t n = buf.ReadListCount();
        r.Pool.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) r.Pool.push_back(buf.ReadString());
    }
    r.Right = buf.ReadString();
    r.UnlockLv = buf.ReadInt();
    return r;
}

void PrayQuestion::ResolveRef(const Tables&) {}

const std::string* PrayQuestion::StringField(std::string_view name) const {
    if (name == "Question") return &Question;
    if (name == "Right") return &Right;
    return nullptr;
}

}  // namespace cfg
