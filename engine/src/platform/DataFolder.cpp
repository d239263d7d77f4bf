/*
 * Holds the folder for the player's data, looked up on first use unless SetPath chose one before.
 * An empty path_ means that nothing is decided yet.
 */
#include "engine/platform/DataFolder.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <filesystem>
#include <system_error>

#include "engine/Context.h"
#include "engine/Log.h"

namespace engine::platform {

// The reference is to path_ itself, so a later SetPath changes what the caller sees.
const std::string& DataFolder::Path() {
    if (path_.empty()) {
        if (char* pref = SDL_GetPrefPath("Lamplight", "Lamplight")) {
            path_ = pref;
            SDL_free(pref);
        } else {
            path_ = "lamplight-data";
            Log::Warning(std::string("No per-user data folder; using ./") + path_);
        }
        while (path_.size() > 1 && (path_.back() == '/' || path_.back() == '\\')) path_.pop_back();
    }
    return path_;
}

// "/tmp/x//" is kept as "/tmp/x", while "/" stays whole. The path is taken even when the folder
// cannot be created; that is only logged.
void DataFolder::SetPath(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) Log::Error("Cannot create the data folder " + path + ": " + ec.message());
    path_ = std::move(path);
}

const std::string& PersistentDataPath() { return Context::Current().Get<DataFolder>().Path(); }

}  // namespace engine::platform
