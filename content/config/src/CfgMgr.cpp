#include "content/CfgMgr.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "content/ResMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/SettingsStore.h"

namespace content {
namespace {

constexpr const char* kLanguageKey = "_LanguageIdx";

struct CfgMgrState {
    std::unique_ptr<cfg::Tables> tables;
    std::unique_ptr<cfg::Tables> empty;  // answered before the real ones are built
    int lan = CfgMgr::kEnglish;
    CfgMgr::Loader loader;
    std::string initializeError;
    bool builtEarly = false;
};

CfgMgrState& State() { return engine::Context::Current().Get<CfgMgrState>(); }

}  // namespace

namespace {

// Tables built on a worker from the early opening's table files, with those files.
// Process-wide: the program starts it before any game state exists; the first Initialize with
// the default loader takes it.
struct EarlyTables {
    std::map<std::string, engine::Bytes> files;
    std::unique_ptr<cfg::Tables> tables;  // none when the build threw
};
std::mutex earlyMutex;
std::future<EarlyTables>& Early() {
    static std::future<EarlyTables> early;
    return early;
}

// The early build, when one was made from exactly the table files ResMgr holds now.
std::unique_ptr<cfg::Tables> TakeEarly() {
    std::future<EarlyTables> early;
    {
        std::lock_guard lock(earlyMutex);
        early = std::move(Early());
    }
    if (!early.valid()) return nullptr;
    EarlyTables built = early.get();
    if (!built.tables) return nullptr;
    for (const auto& [name, bytes] : built.files) {
        const std::shared_ptr<const engine::Bytes> now = ResMgr::GetLubanConfig(name);
        if (!now || *now != bytes) return nullptr;
    }
    return std::move(built.tables);
}

}  // namespace

void CfgMgr::BuildEarly() {
    // Called on the opening's worker: only a copy of the table file is taken there, so the
    // opening is handed over at once; the tables are sliced, checked and built beside it.
    ResMgr::OpenEarly([](const PackageReader& reader) {
        auto file = ResMgr::LubanFileIn(reader);
        if (!file) return;
        std::lock_guard lock(earlyMutex);
        Early() = std::async(std::launch::async, [file = std::move(*file)] {
            EarlyTables built;
            auto configs = ResMgr::LubanConfigsIn(file);
            if (!configs) return built;
            std::map<std::string, engine::Bytes>& files = *configs;
            try {
                built.tables = std::make_unique<cfg::Tables>([&files](const std::string& name) {
                    const auto it = files.find(name);
                    if (it == files.end()) throw std::runtime_error("no table file \"" + name + "\"");
                    return cfg::ByteBuf(it->second);
                });
            } catch (const std::exception&) {
                built.tables.reset();  // Initialize builds afresh and tells why
            }
            built.files = std::move(files);
            return built;
        });
    });
}

const std::string& CfgMgr::InitializeError() { return State().initializeError; }

void CfgMgr::SetLoader(Loader loader) { State().loader = std::move(loader); }

bool CfgMgr::Initialize() {
    CfgMgrState& s = State();
    s.tables.reset();
    s.initializeError.clear();
    try {
        if (!s.loader) s.tables = TakeEarly();
        s.builtEarly = s.tables != nullptr;
        if (!s.tables) s.tables = std::make_unique<cfg::Tables>(&CfgMgr::LoadByteBuf);
    } catch (const std::exception& e) {
        s.initializeError = e.what();
        if (s.initializeError.empty()) s.initializeError = "a table file could not be read";
        engine::Log::Error("configuration tables failed to load: " + s.initializeError);
        return false;
    }
    int stored = engine::SettingsStore::GetInt(kLanguageKey, -1);
    // Without a stored choice the game speaks English, whatever the device language.
    s.lan = stored == -1 ? kEnglish : stored;
    return true;
}

cfg::ByteBuf CfgMgr::LoadByteBuf(const std::string& file) {
    CfgMgrState& s = State();
    if (!s.loader) s.loader = ResMgrLoader();
    std::optional<std::vector<uint8_t>> bytes = s.loader(file);
    if (!bytes) throw std::runtime_error("no table file \"" + file + "\"");
    return cfg::ByteBuf(std::move(*bytes));
}

bool CfgMgr::HasTables() { return State().tables != nullptr; }
bool CfgMgr::BuiltEarly() { return State().tables && State().builtEarly; }

const cfg::Tables& CfgMgr::Tables() {
    CfgMgrState& s = State();
    if (s.tables) return *s.tables;
    // As every lookup of the game: logged, and nothing found (each table is empty).
    engine::Log::Error("CfgMgr::Tables() before the tables are built: every table is empty");
    if (!s.empty) s.empty = std::make_unique<cfg::Tables>([](const std::string&) {
        return cfg::ByteBuf(std::vector<uint8_t>{0});  // a record count of 0
    });
    return *s.empty;
}

int CfgMgr::Lan() { return State().lan; }

void CfgMgr::SetLan(int lan) {
    CfgMgrState& s = State();
    if (lan == s.lan) return;
    s.lan = lan;
    engine::SettingsStore::SetInt(kLanguageKey, lan);
}

std::optional<std::string> CfgMgr::GetLan(std::string_view key) {
    if (!HasTables()) {
        engine::Log::Error("CfgMgr::GetLan(\"" + std::string(key) + "\") before the tables are built");
        return std::nullopt;
    }
    const cfg::Language* record = Tables().TbLanguage().GetOrDefault(key);
    if (!record) {
        engine::Log::Error("不存在的多语言key：" + std::string(key) + "，请检查！");
        return std::nullopt;
    }
    const std::string column = GetLanShortStr(Lan());
    if (column != "Id") {
        if (const std::string* text = record->StringField(column)) return *text;
    }
    return record->En;
}

std::string CfgMgr::GetLanShortStr(int lan) {
    switch (lan) {
        case 6: return "Ch";
        case 14: return "Fr";
        case 15: return "De";
        case 20: return "Id";
        case 21: return "It";
        case 22: return "Ja";
        case 23: return "Ko";
        case 24: return "Lv";
        case 25: return "Lt";
        case 26: return "No";
        case 27: return "Pl";
        case 28: return "Pt";
        case 30: return "Ru";
        case 31: return "Sh";
        case 32: return "Sk";
        case 33: return "Sl";
        case 34: return "Es";
        case 35: return "Sv";
        case 36: return "Th";
        default: return "En";
    }
}

CfgMgr::Loader ResMgrLoader() {
    return [](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        std::shared_ptr<const engine::Bytes> bytes = ResMgr::GetLubanConfig(name);
        if (!bytes) return std::nullopt;
        return *bytes;
    };
}

CfgMgr::Loader TableFolderLoader(std::string folder) {
    return [folder = std::move(folder)](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        std::ifstream in(std::filesystem::path(folder) / name, std::ios::binary);
        if (!in) return std::nullopt;
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        return bytes;
    };
}

std::string DefaultTableFolder() { return BuildOutputFolder("tables"); }

}  // namespace content
