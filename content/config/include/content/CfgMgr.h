#pragma once
// The table registry: builds cfg::Tables from the table files at start-up and looks up display
// texts by key in the current language. Tables are read-only once built.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cfg/ByteBuf.h"
#include "cfg/Tables.h"

namespace content {

class CfgMgr {
public:
    // The bytes of a table file by name ("tbsound"), or none when there is no such file.
    using Loader = std::function<std::optional<std::vector<uint8_t>>(const std::string& name)>;

    static constexpr int kEnglish = 10;
    static constexpr int kChinese = 6;

    // Where LoadByteBuf gets the table files. By default: the table files that
    // ResMgr::LoadAllLubanConfig fetched (ResMgrLoader()).
    static void SetLoader(Loader loader);

    // Builds Tables with LoadByteBuf, then sets the language from "_LanguageIdx" in the settings
    // store (engine::SettingsStore). On a missing
    // or malformed table file or a duplicate key it logs the error, leaves Tables unset and
    // returns false; there is no partial registry.
    static bool Initialize();
    // Starts opening the built package early (ResMgr::OpenEarly) and, once its table file is
    // read there, builds the tables from it on a worker. The first Initialize with the default
    // loader takes that build when the table files ResMgr then holds are the very bytes it was
    // built from, and builds afresh otherwise (also when the early build failed: the failure is
    // then told as always). Call at the program's start, before anything else of the game.
    static void BuildEarly();
    // Whether the tables now held are that early build.
    static bool BuiltEarly();
    // Why the last Initialize failed (the table file and what is wrong with it); empty after a
    // successful one.
    static const std::string& InitializeError();
    // A ByteBuf over the named table file; throws std::runtime_error when the loader has none.
    static cfg::ByteBuf LoadByteBuf(const std::string& file);

    static bool HasTables();
    // The registry; before a successful Initialize an error is logged and a registry of empty
    // tables answers, so every lookup finds none.
    static const cfg::Tables& Tables();

    static int Lan();
    // Stores a different language under "_LanguageIdx" (durable when it returns).
    static void SetLan(int lan);

    // The text of `key` in the current language, falling back to English; none (and an error
    // log) for a key that is not in the language table, or before the tables are built.
    static std::optional<std::string> GetLan(std::string_view key);
    // The column name of a language number: "Ch", "Fr", "De", ..., "En" for the rest.
    static std::string GetLanShortStr(int lan);
};

// ResMgr::GetLubanConfig(name); none when that table file was not fetched.
CfgMgr::Loader ResMgrLoader();
// Reads FOLDER/<name>; none when the file does not exist or cannot be read.
CfgMgr::Loader TableFolderLoader(std::string folder);
// The "tables" folder beside the program's bin folder, where the build puts the table files.
std::string DefaultTableFolder();

}  // namespace content
