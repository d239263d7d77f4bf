#include "analytics/TDAMgr.h"

#include "engine/Context.h"
#include "engine/platform/DataFolder.h"
#include "frame/BaseUtil.h"
#include "frame/RecordValue.h"

namespace {

struct TDAState {
    TDAMgr::Properties superProperties = TDAMgr::Properties::object();
    TDAMgr::Properties userProperties = TDAMgr::Properties::object();
    TDAMgr::TDAConfig config;
    std::unique_ptr<engine::platform::AnalyticsTransport> transport;
};

TDAState& State() {
    return engine::Context::Current().Get<TDAState>();
}

bool Active() {
    return !frame::BaseUtil::IsEditor() || State().config.tdaInEditor;
}

void Merge(TDAMgr::Properties& kept, const TDAMgr::Properties& map) {
    if (!map.is_object()) return;
    for (const auto& [key, value] : map.items()) kept[key] = value;
}

void Deliver(TDAMgr::Properties call) {
    TDAState& state = State();
    if (!state.transport)
        state.transport = std::make_unique<engine::platform::FileAnalyticsTransport>(
            engine::platform::PersistentDataPath() + "/" + TDAMgr::kFileName);
    TDAMgr::Properties line = TDAMgr::Properties::object();
    line["time"] = frame::FormatIso8601(engine::Context::Current().GetClock().Now());
    for (auto& [key, value] : call.items()) line[key] = std::move(value);
    state.transport->Deliver(line);
}

}  // namespace

void TDAMgr::Track(const std::string& eventName, const Properties& properties) {
    if (!Active()) return;
    Deliver({{"call", "track"},
             {"event", eventName},
             {"properties", properties.is_object() ? properties : Properties::object()},
             {"superProperties", State().superProperties}});
}

void TDAMgr::SetSuperProperties(const Properties& map) {
    if (!Active()) return;
    Merge(State().superProperties, map);
    Deliver({{"call", "set_super_properties"}, {"superProperties", State().superProperties}});
}

void TDAMgr::UserSet(const Properties& map) {
    if (!Active()) return;
    Merge(State().userProperties, map);
    Deliver({{"call", "user_set"}, {"userProperties", State().userProperties}});
}

const TDAMgr::Properties& TDAMgr::SuperProperties() {
    return State().superProperties;
}
const TDAMgr::Properties& TDAMgr::UserProperties() {
    return State().userProperties;
}
const TDAMgr::TDAConfig& TDAMgr::Config() {
    return State().config;
}
void TDAMgr::SetConfig(TDAConfig config) {
    State().config = std::move(config);
}
void TDAMgr::SetTransport(std::unique_ptr<engine::platform::AnalyticsTransport> transport) {
    State().transport = std::move(transport);
}
