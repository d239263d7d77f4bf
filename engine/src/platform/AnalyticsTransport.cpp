#include "engine/platform/AnalyticsTransport.h"

#include "engine/Context.h"
#include "engine/platform/AnalyticsJournal.h"

namespace engine::platform {

FileAnalyticsTransport::FileAnalyticsTransport(std::string path)
    : path_(std::move(path)), journal_(Context::Current().Get<AnalyticsJournals>().Open(path_)) {}

void FileAnalyticsTransport::Deliver(const nlohmann::ordered_json& call) {
    journal_->Append(call);  // a failure is logged once; analytics never stops the game
}

}  // namespace engine::platform
