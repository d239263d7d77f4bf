#pragma once
// Hand-offs to the operating system: opening a link or a mail composer, putting text where the
// player can share it, and the store's review flow. Desktop forms use SDL (SDL_OpenURL, the
// clipboard) and never open anything without a display; tests install the recording doubles.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False with `error` set when the link could not be handed over.
    virtual bool Open(const std::string& url, std::string& error) = 0;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // False when there is nothing to share from (no display); `error` says why.
    virtual bool Available(std::string& error) = 0;
    // Offers plain text under a title. False with `error` set when it failed.
    virtual bool ShareText(const std::string& title, const std::string& text, std::string& error) = 0;
};

class StoreReview {
public:
    virtual ~StoreReview() = default;
    // Asks for a review flow; `done(ok, errorCode)` runs on the main thread.
    virtual void RequestReviewFlow(std::function<void(bool ok, std::string errorCode)> done) = 0;
    // Shows the flow asked for before; `done(ok, errorCode)` when it is over.
    virtual void LaunchReviewFlow(std::function<void(bool ok, std::string errorCode)> done) = 0;
};

// Desktop: SDL_OpenURL, and only when a real display is up (headless runs open nothing).
class DesktopUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url, std::string& error) override;
};

// Desktop: the text goes to the clipboard (SDL).
class ClipboardShareSheet : public ShareSheet {
public:
    bool Available(std::string& error) override;
    bool ShareText(const std::string& title, const std::string& text, std::string& error) override;
};

// Desktop: the review flow is the store's page at `storeUrl`, opened through `opener`. An empty
// address is an error of the request ("NO_STORE_URL").
class UrlStoreReview : public StoreReview {
public:
    UrlStoreReview(std::string storeUrl, UrlOpener& opener) : url_(std::move(storeUrl)), opener_(opener) {}
    void RequestReviewFlow(std::function<void(bool, std::string)> done) override;
    void LaunchReviewFlow(std::function<void(bool, std::string)> done) override;

private:
    std::string url_;
    UrlOpener& opener_;
};

// The hand-offs of this process (a Context service): desktop forms unless replaced.
class Handoffs {
public:
    Handoffs();
    ~Handoffs();
    UrlOpener& Urls() { return *urls_; }
    ShareSheet& Share() { return *share_; }
    // The review flow over the store address (built on first use from `storeUrl`).
    StoreReview& Review(const std::string& storeUrl);
    void SetUrlOpener(std::unique_ptr<UrlOpener> u) { urls_ = std::move(u), review_.reset(); }
    void SetShareSheet(std::unique_ptr<ShareSheet> s) { share_ = std::move(s); }
    void SetStoreReview(std::unique_ptr<StoreReview> r) { review_ = std::move(r); }

private:
    std::unique_ptr<UrlOpener> urls_;
    std::unique_ptr<ShareSheet> share_;
    std::unique_ptr<StoreReview> review_;
};

// The name of the platform the engine runs on ("Linux", "Android", …).
std::string EnginePlatformName();

// ---- recording doubles for tests

class RecordingUrlOpener : public UrlOpener {
public:
    std::vector<std::string> opened;
    std::string failWith;  // non-empty: every Open fails with this error
    bool Open(const std::string& url, std::string& error) override;
};

class RecordingShareSheet : public ShareSheet {
public:
    struct Shared {
        std::string title, text;
    };
    std::vector<Shared> shared;
    bool available = true;
    std::string failWith;
    bool Available(std::string& error) override;
    bool ShareText(const std::string& title, const std::string& text, std::string& error) override;
};

class RecordingStoreReview : public StoreReview {
public:
    int requests = 0, launches = 0;
    std::string requestError, launchError;  // non-empty: that step fails with this code
    void RequestReviewFlow(std::function<void(bool, std::string)> done) override;
    void LaunchReviewFlow(std::function<void(bool, std::string)> done) override;
};

}  // namespace engine::platform
