// Generated from cfg/tables.schema by cfggen; do not edit.
#include "cfg/Tables.h"

#include <stdexcept>

namespace cfg {

Tables::Tables(const Loader& loader) {
    {
        ByteBuf buf = loader("tbquestionconfig");
        tbQuestionConfig_ = std::make_unique<cfg::TbQuestionConfig>(buf);
    }
    {
        ByteBuf buf = loader("tbeffect");
        tbEffect_ = std::make_unique<cfg::TbEffect>(buf);
    }
    {
        ByteBuf buf = loader("tbitem");
        tbItem_ = std::make_unique<cfg::TbItem>(buf);
    }
    {
        ByteBuf buf = loader("tblanguage");
        tbLanguage_ = std::make_unique<cfg::TbLanguage>(buf);
    }
    {
        ByteBuf buf = loader("tblevelconfig");
        tbLevelConfig_ = std::make_unique<cfg::TbLevelConfig>(buf);
    }
    {
        ByteBuf buf = loader("tbloadingtips");
        tbLoadingTips_ = std::make_unique<cfg::TbLoadingTips>(buf);
    }
    {
        ByteBuf buf = loader("tbprayquestion");
        tbPrayQuestion_ = std::make_unique<cfg::TbPrayQuestion>(buf);
    }
    {
        ByteBuf buf = loader("tbsound");
        tbSound_ = std::make_unique<cfg::TbSound>(buf);
    }
    {
        ByteBuf buf = loader("tbtheway");
        tbTheWay_ = std::make_unique<cfg::TbTheWay>(buf);
    }
    ResolveRef();
}

Tables::~Tables() = default;

void Tables::ResolveRef() {
    tbQuestionConfig_->ResolveRef(*this);
    tbEffect_->ResolveRef(*this);
    tbItem_->ResolveRef(*this);
    tbLanguage_->ResolveRef(*this);
    tbLevelConfig_->ResolveRef(*this);
    tbLoadingTips_->ResolveRef(*this);
    tbPrayQuestion_->ResolveRef(*this);
    tbSound_->ResolveRef(*this);
    tbTheWay_->ResolveRef(*this);
}

const std::vector<std::string>& Tables::TableFiles() {
    static const std::vector<std::string> files{"tbquestionconfig", "tbeffect", "tbitem", "tblanguage", "tblevelconfig", "tbloadingtips", "tbprayquestion", "tbsound", "tbtheway"};
    return files;
}

size_t Tables::DecodeTable(std::string_view file, ByteBuf& buf) {
    if (file == "tbquestionconfig") return cfg::TbQuestionConfig(buf).DataList().size();
    if (file == "tbeffect") return cfg::TbEffect(buf).DataList().size();
    if (file == "tbitem") return cfg::TbItem(buf).DataList().size();
    if (file == "tblanguage") return cfg::TbLanguage(buf).DataList().size();
    if (file == "tblevelconfig") return cfg::TbLevelConfig(buf).DataList().size();
    if (file == "tbloadingtips") return cfg::TbLoadingTips(buf).DataList().size();
    if (file == "tbprayquestion") return cfg::TbPrayQuestion(buf).DataList().size();
    if (file == "tbsound") return cfg::TbSound(buf).DataList().size();
    if (file == "tbtheway") return cfg::TbTheWay(buf).DataList().size();
    throw std::invalid_argument("unknown table file " + std::string(file));
}

}  // namespace cfg
