#pragma once
// The persistent data folder of the player (records, settings store, downloads). The app
// sets it from --data-dir, otherwise it is SDL's per-user preference folder.
#include <string>

namespace engine::platform {

class DataFolder {
public:
    // Absolute or relative path without a trailing slash; created when missing.
    const std::string& Path();
    void SetPath(std::string path);

private:
    std::string path_;
};

// Short for Context::Current().Get<DataFolder>().Path().
const std::string& PersistentDataPath();

}  // namespace engine::platform
