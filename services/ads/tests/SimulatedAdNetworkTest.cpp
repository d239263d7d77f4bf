// The simulated desktop network by mode, on the virtual clock, with a recording card.
#include <atomic>
#include <mutex>
#include <thread>

#include "AdsFixture.h"
#include "ads/SimulatedAdNetwork.h"
#include "frame/GameManager.h"

namespace {

using ads::SimMode;

// Writes down what the network asks of the ad card and keeps the close callback, which a test
// calls in place of the player's tap.
class RecordingCard : public ads::AdCardPresenter {
public:
    void Open(int seconds, std::function<void()> c) override {
        shown.push_back("open " + std::to_string(seconds));
        close = std::move(c);
    }
    void Countdown(int left) override { shown.push_back(std::to_string(left)); }
    void Shut() override { shown.push_back("shut"); }
    std::vector<std::string> shown;
    std::function<void()> close;
};

// Callbacks arrive on the network's own thread while the test reads on the main one, so they write
// heard, offThread and ad under the mutex. The order is Make, Load, Listen, Show, with frames in
// between to move the virtual clock.
class SimulatedAdNetworkTest : public AdsFixture {
protected:
    // Every callback records its name and whether it came on the network's thread.
    void Note(const std::string& what) {
        std::lock_guard lock(mutex);
        heard.push_back(what);
        if (std::this_thread::get_id() != network->EventThread()) offThread.push_back(what);
    }
    std::vector<std::string> Heard() {
        std::lock_guard lock(mutex);
        return heard;
    }
    void Make(SimMode mode, bool withCard = true) {
        ads::SimSettings s;
        s.mode = mode;
        if (withCard) {
            card = std::make_shared<RecordingCard>();
            ads::SetAdCardPresenter(card);
        }
        network = std::make_unique<ads::SimulatedAdNetwork>(s);
    }
    // Loads one ad and waits for the answer.
    void Load(double seconds) {
        network->LoadRewarded("unit", [this](std::shared_ptr<ads::RewardedAd> a, std::optional<ads::AdError> e) {
            // Note locks the mutex itself, and a std::mutex must not be locked twice by one
            // thread, so this call has to finish before the lock below is taken.
            Note(a ? "loaded" : "load failed: " + e->message);
            std::lock_guard lock(mutex);
            ad = a;
        });
        // When seconds is shorter than the load, this returns without an answer. The callback
        // captures only the fixture, so the answer can still arrive during later frames.
        Seconds(seconds);
    }
    // Needs a loaded ad and has to come before Show, or the first events would find no callbacks.
    void Listen() {
        ads::RewardedAd::Events e;
        e.onOpened = [this] { Note("opened"); };
        e.onImpression = [this] { Note("impression"); };
        e.onPaid = [this](const ads::AdValue& v) { Note("paid " + std::to_string(v.valueMicros)); };
        e.onClosed = [this] { Note("closed"); };
        e.onFailedToOpen = [this](const ads::AdError&) { Note("failed to open"); };
        ad->SetEvents(e);
    }
    void Show() {
        ad->Show([this](const ads::RewardItem&) { Note("reward"); });
    }

    std::unique_ptr<ads::SimulatedAdNetwork> network;
    std::shared_ptr<RecordingCard> card;
    std::shared_ptr<ads::RewardedAd> ad;
    std::mutex mutex;
    std::vector<std::string> heard, offThread;
};

TEST_F(SimulatedAdNetworkTest, AFilledAdRunsItsCardAndReportsFromItsOwnThread) {
    Make(SimMode::Fill);
    bool started = false;
    network->Initialize("app", [&](bool status) { started = status; });
    Seconds(0.4);
    EXPECT_FALSE(started);
    Seconds(0.2);
    EXPECT_TRUE(started);
    Load(1.9);
    EXPECT_TRUE(Heard().empty());  // a load takes 2 s
    Seconds(0.2);
    ASSERT_EQ(Heard(), (std::vector<std::string>{"loaded"}));
    ASSERT_TRUE(ad && ad->CanShowAd());
    Listen();
    Show();
    EXPECT_FALSE(ad->CanShowAd());
    Frames(1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"loaded", "opened", "impression", "paid 15000"}));
    // Still just under five seconds since the show, so the last number is 1 and no reward has
    // come; the next 0.2 s crosses the end.
    Seconds(4.9);
    EXPECT_EQ(card->shown, (std::vector<std::string>{"open 5", "4", "3", "2", "1"}));
    Seconds(0.2);
    EXPECT_EQ(card->shown.back(), "0");
    EXPECT_EQ(Heard().back(), "reward");
    // The card waits for the player.
    Seconds(10);
    EXPECT_EQ(Heard().back(), "reward");
    ASSERT_TRUE(card->close);
    card->close();
    card->close();  // a second tap closes nothing more
    Frames(1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"loaded", "opened", "impression", "paid 15000", "reward", "closed"}));
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(offThread.empty()) << offThread.front();
}

TEST_F(SimulatedAdNetworkTest, EachModeBehavesAsItsName) {
    struct Case {
        SimMode mode;
        double loadWait;
        std::vector<std::string> heard;  // after the show and 10 s more (the card closed at once when allowed)
        std::vector<std::string> card;
    };
    // NoFill ends at the load and Fail at the show, so neither opens a card. Skip shuts the card
    // itself after the 3, which is why its closed comes without a reward.
    const Case cases[] = {
        {SimMode::NoFill, 2.1, {"load failed: No fill."}, {}},
        {SimMode::Fail, 2.1, {"loaded", "failed to open"}, {}},
        {SimMode::Slow, 45.1, {"loaded", "opened", "impression", "paid 15000", "reward", "closed"},
         {"open 5", "4", "3", "2", "1", "0"}},
        {SimMode::Skip, 2.1, {"loaded", "opened", "impression", "paid 15000", "closed"}, {"open 5", "4", "3", "shut"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(ads::SimModeName(k.mode));
        {
            std::lock_guard lock(mutex);
            heard.clear();
            // Clears the previous case's ad, so a load that never answered cannot pass for a
            // filled one. The block releases the mutex before the new load's callback needs it.
            ad.reset();
        }
        Make(k.mode);
        if (k.mode == SimMode::Slow) {
            Load(31);  // past the adapter's retry time, and still loading
            EXPECT_TRUE(Heard().empty());
            Seconds(k.loadWait - 31);
        } else {
            Load(k.loadWait);
        }
        if (ad) {
            Listen();
            Show();
            // 600 frames are 10 s, twice the countdown. A full run of the card leaves six entries,
            // so a seventh would be an unexpected one. After the 0, close is called again on each
            // frame, yet only one closed may be heard.
            for (int i = 0; i < 600 && card->shown.size() < 7; ++i) {
                Frames(1);
                if (!card->shown.empty() && card->shown.back() == "0" && card->close) card->close();
            }
            Seconds(1);
        }
        EXPECT_EQ(Heard(), k.heard);
        EXPECT_EQ(card->shown, k.card);
        network.reset();
    }
}

TEST_F(SimulatedAdNetworkTest, TheCountdownHoldsWhileTheGameIsPaused) {
    Make(SimMode::Fill);
    Load(2.1);
    ASSERT_TRUE(ad);
    Listen();
    Show();
    // Two of the five seconds have passed, so the card shows 3.
    Seconds(2.05);
    EXPECT_EQ(card->shown.back(), "3");
    frame::GameManager::Instance().OnApplicationPause(true);
    Seconds(30);
    EXPECT_EQ(card->shown.back(), "3");
    frame::GameManager::Instance().OnApplicationPause(false);
    // 2.05 s before the pause and 3.1 s after it make 5.15 s, enough for the whole countdown only
    // if the 30 s in between did not count.
    Seconds(3.1);
    EXPECT_EQ(card->shown.back(), "0");
    EXPECT_EQ(Heard().back(), "reward");
}

TEST_F(SimulatedAdNetworkTest, WithoutACardTheAdClosesItselfAndADestroyedAdIsSilent) {
    Make(SimMode::Fill, false);
    Load(2.1);
    ASSERT_TRUE(ad);
    Listen();
    Show();
    // With no presenter set there is nobody to tap, so closed has to follow the reward without a
    // call from the test.
    Seconds(5.1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"loaded", "opened", "impression", "paid 15000", "reward", "closed"}));
    // A shown ad cannot be shown again.
    Show();
    Frames(1);
    EXPECT_EQ(Heard().back(), "failed to open");
    // A destroyed ad reports nothing, even what was already due.
    {
        std::lock_guard lock(mutex);
        heard.clear();
    }
    Load(2.1);
    ASSERT_TRUE(ad);
    Listen();
    Show();
    // Destroyed before a frame has run, when the opening events are already due; the 6 s below
    // cover the whole countdown as well.
    ad->Destroy();
    Seconds(6);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"loaded"}));
}

TEST_F(SimulatedAdNetworkTest, ModesByName) {
    for (SimMode m : {SimMode::Fill, SimMode::NoFill, SimMode::Fail, SimMode::Slow, SimMode::Skip})
        EXPECT_EQ(ads::ParseSimMode(ads::SimModeName(m)), m);
    // Names are matched by exact case, so a capital letter makes this one unknown.
    EXPECT_EQ(ads::ParseSimMode("Fill"), std::nullopt);
    EXPECT_EQ(ads::ParseSimMode(""), std::nullopt);
    // A mode set for the run has to show up in the settings that FromBuildSettings returns.
    ads::SetRunMode(SimMode::Skip);
    EXPECT_EQ(ads::SimSettings::FromBuildSettings().mode, SimMode::Skip);
}

}  // namespace
