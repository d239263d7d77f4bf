/*
 * Reports starts, custom events and ad revenue to the attribution service as JSON calls on one
 * channel. There are two ways to start: Init uses the platform developer key setting and first
 * names the customer, while StartAtGameEntry uses a separate entry key and first subscribes to the
 * response. Both end in Start, which counts the start, writes it and posts a response with status
 * 200 that is written as a further line. Events and revenue are built and delivered on the main
 * thread.
 */
#include "analytics/AttributionMgr.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "AnalyticsSettings.h"
#include "analytics/TDAMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "frame/BaseUtil.h"

namespace {

struct AttributionState {
    AttributionMgr::AttributionConfig config;
    analytics::ServiceChannel channel{AttributionMgr::kFileName};
    int starts = 0;
};

AttributionState& State() {
    return engine::Context::Current().Get<AttributionState>();
}

void Deliver(const analytics::Json& call) {
    State().channel.Deliver(call);
}

void LoadConfig() {
    AttributionMgr::AttributionConfig& c = State().config;
    c.devKeyIOS = analytics::Setting("attributionDevKeyIOS");
    c.devKeyAndroid = analytics::Setting("attributionDevKeyAndroid");
    c.appIdIOS = analytics::Setting("attributionAppIdIOS");
    c.appId = analytics::PackageName();
    c.entryDevKey = analytics::Setting("attributionEntryDevKey");
}

// The length is tested before the characters, so an empty key fails instead of passing all_of over
// nothing. The unsigned char parameter keeps bytes above 127 from reaching isalnum as negative
// values, which is undefined.
bool IsEntryKey(const std::string& key) {
    return key.size() == 22 &&
           std::all_of(key.begin(), key.end(), [](unsigned char ch) { return std::isalnum(ch) != 0; });
}

// The stand-in service answers each start with a response on a later frame.
void Start(bool debug, bool hasKey) {
    AttributionState& state = State();
    ++state.starts;
    // Only whether a key is present or well formed is written, not the key itself.
    Deliver({{"call", "start"}, {"appId", state.config.appId}, {"debug", debug}, {"keyed", hasKey}});
    engine::Context::Current().MainThread().Post([] { AttributionMgr::OnRequestResponse(200); });
}

}  // namespace

void AttributionMgr::Init() {
    analytics::MarkMainThread();
    LoadConfig();
    const AttributionConfig& c = State().config;
    if (c.devKeyAndroid.empty()) engine::Log::Warning("AttributionMgr: no developer key set");
    // Set before Start so that the id's line precedes the start line. The calling thread was
    // marked as the main one above, so the call is not postponed.
    SetCustomerUserId(TDAMgr::DistinctId());
    Start(frame::BaseUtil::IsDebug(), !c.devKeyAndroid.empty());
}

void AttributionMgr::StartAtGameEntry() {
    // An empty appId is taken to mean that Init has not loaded the configuration yet. With a
    // package name already loaded, the settings are not read again.
    if (State().config.appId.empty()) LoadConfig();
    const AttributionConfig& c = State().config;
    const bool keyed = IsEntryKey(c.entryDevKey);
    // A malformed key is only logged; the start below still goes out, with "keyed" false.
    if (!keyed) engine::Log::Error("AttributionMgr: the game entry key must be 22 letters and digits");
    Deliver({{"call", "subscribe_request_response"}});
    Start(false, keyed);
}

void AttributionMgr::OnRequestResponse(int statusCode) {
    // The service's own log: a line of its file, not the game's log.
    Deliver({{"call", "request_response"}, {"statusCode", statusCode}});
}

void AttributionMgr::SetCustomerUserId(const std::string& id) {
    analytics::OnMainThread([id] { Deliver({{"call", "set_customer_user_id"}, {"customerUserId", id}}); });
}

void AttributionMgr::SendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    analytics::OnMainThread([name, values] {
        analytics::Json v = analytics::Json::object();
        for (const auto& [key, value] : values) v[key] = value;
        Deliver({{"call", "event"}, {"event", name}, {"values", v}});
    });
}

void AttributionMgr::LogAdRevenue(const std::string& monetizationNetwork, const std::string& currency,
                                  double revenue, const std::map<std::string, std::string>& additional) {
    // Captures copies of the arguments, since an ad network thread may have returned from its
    // callback before the main thread runs this.
    analytics::OnMainThread([=] {
        analytics::Json extra = analytics::Json::object();
        for (const auto& [key, value] : additional) extra[key] = value;
        Deliver({{"call", "ad_revenue"},
                 {"monetizationNetwork", monetizationNetwork},
                 {"mediationNetwork", MediationNetworkCode(monetizationNetwork)},
                 {"currency", currency},
                 {"revenue", revenue},
                 {"additional", extra}});
    });
}

// Trims and lower-cases the name before the lookup, so " Direct " becomes "direct" and gives 2. A
// name not in the table gives kDefaultMediationCode.
int AttributionMgr::MediationNetworkCode(const std::string& networkName) {
    // The service's own enumeration of mediation networks, keyed by lower-case name.
    static const std::map<std::string, int> codes{
        {"custom", 1}, {"direct", 2}, {"mediation", 3}, {"rewarded-local", 4}, {"self", 5},
    };
    std::string key = networkName;
    // For a blank name the search returns npos and everything is erased; the next line then finds
    // npos, which plus 1 wraps to 0, and erases nothing more.
    key.erase(0, key.find_first_not_of(" \t\r\n"));
    key.erase(key.find_last_not_of(" \t\r\n") + 1);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return std::tolower(ch); });
    auto it = codes.find(key);
    return it == codes.end() ? kDefaultMediationCode : it->second;
}

int AttributionMgr::StartCount() {
    return State().starts;
}
const AttributionMgr::AttributionConfig& AttributionMgr::Config() {
    return State().config;
}
void AttributionMgr::SetTransport(std::unique_ptr<engine::platform::AnalyticsTransport> transport) {
    State().channel.SetTransport(std::move(transport));
}
