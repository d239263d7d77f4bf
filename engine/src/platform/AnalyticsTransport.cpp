#include "engine/platform/AnalyticsTransport.h"

#include <fstream>

#include "engine/Log.h"

namespace engine::platform {

void FileAnalyticsTransport::Deliver(const nlohmann::ordered_json& call) {
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    out << call.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out && !failed_) {
        failed_ = true;  // said once; analytics must never stop the game
        Log::Error("Cannot append to the analytics file " + path_);
    }
}

}  // namespace engine::platform
