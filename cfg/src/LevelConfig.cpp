// Generated from cfg/tables.schema by cfggen; do not edit.
#include "cfg/LevelConfig.h"

namespace cfg {

LevelConfig LevelConfig::DeserializeLevelConfig(ByteBuf& buf) {
    LevelConfig r;
    r.Id = buf.ReadInt();
    r.QuizNum = buf.ReadInt();
    r.BoxImgIdx = buf.ReadInt();
    {
        int32_t n = buf.ReadListCount();
        r.CardMulti.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) r.CardMulti.push_back(buf.ReadInt());
    }
    {
        int32_t n = buf.ReadListCount();
        r.CardRate.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) r.CardRate.push_back(buf.ReadInt());
    }
    r.Gold = buf.ReadInt();
    return r;
}

void LevelConfig::ResolveRef(const Tables&) {}

const std::string* LevelConfig::StringField(std::string_view) const {
    return nullptr;
}

}  // namespace cfg
