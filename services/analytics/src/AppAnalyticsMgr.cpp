/*
 * Passes named events to the app-analytics service channel, but only once its dependency check has
 * answered. Init marks the main thread and posts the answer for a later frame; until then events
 * collect in a waiting list. A positive answer writes a start call and then the waiting events in
 * their logged order, while a negative one discards them. Logging hops to the main thread first,
 * so the availability and the list need no lock.
 */
#include "analytics/AppAnalyticsMgr.h"

#include <exception>
#include <vector>

#include "engine/Context.h"
#include "engine/Log.h"

namespace {

enum class Availability { Unknown, Available, Unusable };

struct AppAnalyticsState {
    analytics::ServiceChannel channel{AppAnalyticsMgr::kFileName};
    Availability availability = Availability::Unknown;
    std::vector<analytics::Json> waiting;  // logged before the dependency check answered
};

AppAnalyticsState& State() {
    return engine::Context::Current().Get<AppAnalyticsState>();
}

// A failed delivery ends as an error in the log and does not reach the game code. It also lets the
// flush in OnDependencies go on with the next waiting call. The start call has no "event" field,
// so its error names an empty event.
void Send(const analytics::Json& call) {
    try {
        State().channel.Deliver(call);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("AppAnalyticsMgr.LogEvent: ") + e.what() + "\n  at AppAnalyticsMgr::LogEvent(" +
                           call.value("event", std::string()) + ")");
    }
}

void Log(std::string name, analytics::Json parameters) {
    // The name and parameters are moved into the closure because it may run a frame later, when
    // the caller's objects are gone.
    analytics::OnMainThread([name = std::move(name), parameters = std::move(parameters)] {
        analytics::Json call = {{"call", "log_event"}, {"event", name}, {"parameters", parameters}};
        AppAnalyticsState& state = State();
        switch (state.availability) {
            case Availability::Available: Send(call); break;
            case Availability::Unknown: state.waiting.push_back(std::move(call)); break;
            case Availability::Unusable: break;
        }
    });
}

}  // namespace

void AppAnalyticsMgr::Init() {
    analytics::MarkMainThread();
    // The stand-in's dependencies are always there; the answer comes on a later frame.
    engine::Context::Current().MainThread().Post([] { AppAnalyticsMgr::OnDependencies(true, "Available"); });
}

void AppAnalyticsMgr::OnDependencies(bool available, const std::string& status) {
    AppAnalyticsState& state = State();
    std::vector<analytics::Json> waiting;
    // Taking the list out first empties the kept one on both outcomes, so events logged before a
    // failed check are dropped and their memory is released.
    waiting.swap(state.waiting);
    if (!available) {
        state.availability = Availability::Unusable;
        engine::Log::Error("AppAnalyticsMgr: could not resolve all dependencies: " + status);
        return;
    }
    state.availability = Availability::Available;
    Send({{"call", "start"}, {"collectionEnabled", true}, {"uncaughtExceptionsFatal", true}});
    for (const analytics::Json& call : waiting) Send(call);
}

bool AppAnalyticsMgr::Available() {
    return State().availability == Availability::Available;
}

void AppAnalyticsMgr::LogEvent(const std::string& name) {
    Log(name, analytics::Json::object());
}

void AppAnalyticsMgr::LogEvent(const std::string& name, const analytics::Json& parameters) {
    // Anything but a JSON object, such as null or an array, is sent as an empty object.
    Log(name, parameters.is_object() ? parameters : analytics::Json::object());
}

void AppAnalyticsMgr::SetTransport(std::unique_ptr<engine::platform::AnalyticsTransport> transport) {
    State().channel.SetTransport(std::move(transport));
}
