#include "quiz/LevelRow.h"

#include "cfg/Tables.h"
#include "content/CfgMgr.h"
#include "engine/Log.h"

namespace quiz {

const cfg::LevelConfig* LevelRow(int lv) {
    const auto& table = content::CfgMgr::Tables().TbLevelConfig();
    if (const cfg::LevelConfig* row = table.GetOrDefault(lv)) return row;
    const auto& rows = table.DataList();
    if (rows.empty()) {
        engine::Log::Error("关卡表为空 lv=" + std::to_string(lv));
        return nullptr;
    }
    // Past the end (or before the start) of the table: the nearest row.
    return lv < rows.front().Id ? &rows.front() : &rows.back();
}

}  // namespace quiz
