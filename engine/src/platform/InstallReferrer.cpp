/*
 * Chooses the client that reports the install referrer: one from the maker set in the current
 * Context, otherwise a fixed one that answers "not supported".
 */
#include "engine/platform/InstallReferrer.h"

#include "engine/Context.h"

namespace engine::platform {
namespace {

struct InstallReferrerSetup {
    InstallReferrerMaker maker;
};

}  // namespace

std::unique_ptr<InstallReferrerClient> CreateInstallReferrerClient() {
    if (auto* setup = Context::Current().Find<InstallReferrerSetup>(); setup && setup->maker) return setup->maker();
    return std::make_unique<FixedInstallReferrerClient>(InstallReferrerClient::kFeatureNotSupported, "");
}

void SetInstallReferrerMaker(InstallReferrerMaker maker) {
    Context::Current().Get<InstallReferrerSetup>().maker = std::move(maker);
}

void FixedInstallReferrerClient::StartConnection(Listener listener) {
    // The posted task holds copies and a weak pointer instead of this, so it can find out that the
    // client is gone without touching it.
    std::weak_ptr<bool> alive = alive_;
    Context::Current().MainThread().Post([alive, listener = std::move(listener), code = code_, disconnect = disconnect_] {
        if (alive.expired()) return;  // the client went before its answer
        // A disconnect replaces the setup answer, so the listener hears one or the other.
        if (disconnect) {
            if (listener.onDisconnected) listener.onDisconnected();
            return;
        }
        if (listener.onSetupFinished) listener.onSetupFinished(code);
    });
}

}  // namespace engine::platform
