// Generated from cfg/tables.schema by cfggen; do not edit.
#include "cfg/QuestionConfig.h"

namespace cfg {

QuestionConfig QuestionConfig::DeserializeQuestionConfig(ByteBuf& buf) {
    QuestionConfig r;
    r.Id = buf.ReadInt();
    r.Question = buf.ReadString();
    {
        int32_t n = buf.ReadListCount();
        r.Pool.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) r.Pool.push_back(buf.ReadString());
    }
    r.Right = buf.ReadString();
    r.Describe = buf.ReadString();
    return r;
}

void QuestionConfig::ResolveRef(const Tables&) {}

const std::string* QuestionConfig::StringField(std::string_view name) const {
    if (name == "Question") return &Question;
    if (name == "Right") return &Right;
    if (name == "Describe") return &Describe;
    return nullptr;
}

}  // namespace cfg
