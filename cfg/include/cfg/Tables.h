// Generated from cfg/tables.schema by cfggen; do not edit.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cfg/ByteBuf.h"
#include "cfg/TbQuestionConfig.h"
#include "cfg/TbEffect.h"
#include "cfg/TbItem.h"
#include "cfg/TbLanguage.h"
#include "cfg/TbLevelConfig.h"
#include "cfg/TbLoadingTips.h"
#include "cfg/TbPrayQuestion.h"
#include "cfg/TbSound.h"
#include "cfg/TbTheWay.h"

namespace cfg {

// Every table of the game, built once from the table files and read-only afterwards.
class Tables {
public:
    // Gives the bytes of a table file by its name ("tbsound"); throws when it has none.
    using Loader = std::function<ByteBuf(const std::string& file)>;

    // Builds every table in order, then resolves references. Throws SerializationException
    // (malformed file, duplicate key) or whatever the loader throws; then nothing is kept.
    explicit Tables(const Loader& loader);
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;
    ~Tables();

    const cfg::TbQuestionConfig& TbQuestionConfig() const { return *tbQuestionConfig_; }
    const cfg::TbEffect& TbEffect() const { return *tbEffect_; }
    const cfg::TbItem& TbItem() const { return *tbItem_; }
    const cfg::TbLanguage& TbLanguage() const { return *tbLanguage_; }
    const cfg::TbLevelConfig& TbLevelConfig() const { return *tbLevelConfig_; }
    const cfg::TbLoadingTips& TbLoadingTips() const { return *tbLoadingTips_; }
    const cfg::TbPrayQuestion& TbPrayQuestion() const { return *tbPrayQuestion_; }
    const cfg::TbSound& TbSound() const { return *tbSound_; }
    const cfg::TbTheWay& TbTheWay() const { return *tbTheWay_; }

    void ResolveRef();

    // The table file names, in the order of construction.
    static const std::vector<std::string>& TableFiles();
    // Builds the table of that file from buf and returns its record count; throws
    // SerializationException like the constructor, std::invalid_argument for an unknown file.
    static size_t DecodeTable(std::string_view file, ByteBuf& buf);

private:
    std::unique_ptr<cfg::TbQuestionConfig> tbQuestionConfig_;
    std::unique_ptr<cfg::TbEffect> tbEffect_;
    std::unique_ptr<cfg::TbItem> tbItem_;
    std::unique_ptr<cfg::TbLanguage> tbLanguage_;
    std::unique_ptr<cfg::TbLevelConfig> tbLevelConfig_;
    std::unique_ptr<cfg::TbLoadingTips> tbLoadingTips_;
    std::unique_ptr<cfg::TbPrayQuestion> tbPrayQuestion_;
    std::unique_ptr<cfg::TbSound> tbSound_;
    std::unique_ptr<cfg::TbTheWay> tbTheWay_;
};

}  // namespace cfg
