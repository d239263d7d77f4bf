#pragma once
// What the game needs of an ad network serving rewarded video ads: start it, load a rewarded ad
// for a unit id, ask whether the ad can be shown, show it with a reward callback, and hear its
// opened / impression / clicked / paid / closed / failed-to-open events.
//
// Every callback of a network may come on a thread of the network, never on the caller's: the
// receiver posts its follow-up work to the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ads {

struct AdError {
    int code = 0;
    std::string message;
};

// How exact a paid event's value is.
enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
const char* PrecisionTypeName(PrecisionType type);

// The revenue of one paid impression, in millionths of the currency unit.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode = "USD";
    PrecisionType precision = PrecisionType::Unknown;
};

struct RewardItem {
    std::string type;
    int amount = 0;
};

// Who answered the request: the response id and the adapter that served the ad.
struct ResponseInfo {
    std::string responseId;
    std::string adapterClassName;
};

class RewardedAd {
public:
    // Each may be called on any thread.
    struct Events {
        std::function<void()> onOpened;
        std::function<void()> onImpression;
        std::function<void()> onClicked;
        std::function<void(const AdValue&)> onPaid;
        std::function<void()> onClosed;
        std::function<void(const AdError&)> onFailedToOpen;
    };

    virtual ~RewardedAd() = default;
    virtual void SetEvents(Events events) = 0;
    virtual bool CanShowAd() const = 0;
    // Shows the ad; onReward is called (on any thread) when the player has earned the reward.
    virtual void Show(std::function<void(const RewardItem&)> onReward) = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;
    // No event of this ad is delivered after Destroy returns.
    virtual void Destroy() = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    // Starts the network; done(true) when it reported its status, done(false) when it reported
    // none.
    virtual void Initialize(const std::string& appId, std::function<void(bool hasStatus)> done) = 0;
    using LoadDone = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;
    // Exactly one of ad and error is set.
    virtual void LoadRewarded(const std::string& unitId, LoadDone done) = 0;
};

}  // namespace ads
