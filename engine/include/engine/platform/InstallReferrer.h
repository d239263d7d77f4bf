#pragma once
// The app store's install-referrer service: where the install came from, as a query string
// ("utm_source=…&utm_medium=…"). A client connects, is told the outcome of its setup, and then
// reads the referrer. The answers arrive on the main thread on a later frame.
#include <functional>
#include <memory>
#include <string>

namespace engine::platform {

class InstallReferrerClient {
  public:
    // Setup outcomes, as the store reports them.
    static constexpr int kOk = 0;
    static constexpr int kServiceUnavailable = 1;
    static constexpr int kFeatureNotSupported = 2;
    static constexpr int kDeveloperError = 3;

    struct Listener {
        std::function<void(int responseCode)> onSetupFinished;
        std::function<void()> onDisconnected;
    };

    virtual ~InstallReferrerClient() = default;
    virtual void StartConnection(Listener listener) = 0;
    // The referrer string; meaningful after a setup that finished with kOk.
    virtual std::string InstallReferrer() = 0;
    virtual void EndConnection() = 0;
};

// The platform's client. A desktop has no app store: its setup answers kFeatureNotSupported.
// A test (or a port) installs its own maker with SetInstallReferrerMaker.
std::unique_ptr<InstallReferrerClient> CreateInstallReferrerClient();
using InstallReferrerMaker = std::function<std::unique_ptr<InstallReferrerClient>()>;
void SetInstallReferrerMaker(InstallReferrerMaker maker);  // kept in the current context

// A client with a fixed answer, given on a later frame: for tests and for trying referrers out.
class FixedInstallReferrerClient final : public InstallReferrerClient {
  public:
    FixedInstallReferrerClient(int responseCode, std::string referrer, bool disconnect = false)
        : code_(responseCode), referrer_(std::move(referrer)), disconnect_(disconnect) {}
    void StartConnection(Listener listener) override;
    std::string InstallReferrer() override { return referrer_; }
    void EndConnection() override { ended_ = true; }
    bool Ended() const { return ended_; }

  private:
    int code_;
    std::string referrer_;
    bool disconnect_;
    bool ended_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine::platform
