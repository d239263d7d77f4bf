/*
 * Drives PermissionMgr frame by frame and checks when its continuation runs and what each run
 * leaves in SettingsStore. A scripted prompt stands for the player: it counts the requests, and a
 * test sets its state to give the answer. A loopback HTTP server stands for the probe address and
 * counts what reaches it. A restart is played by ending one Game and opening another over the same
 * DataDir, so the stored keys carry over while the prompt and the probe address must be set again.
 */
#include "device/PermissionMgr.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "DeviceTestSupport.h"
#include "engine/Log.h"
#include "engine/platform/PermissionPrompt.h"
#include "engine/platform/SettingsStore.h"

using devicetest::DataDir;
using devicetest::Game;
using engine::SettingsStore;
using engine::platform::NotificationPermission;

namespace {

// The context owns the prompt; the reference is good for as long as the Game lives and no other
// prompt is installed. It has to be in place before Init, which asks at once.
engine::platform::ScriptedPermissionPrompt& InstallPrompt(Game& game) {
    auto prompt = std::make_unique<engine::platform::ScriptedPermissionPrompt>();
    auto& ref = *prompt;
    game.ctx.Get<engine::platform::PermissionPromptService>().Use(std::move(prompt));
    return ref;
}

// Whole lines are compared, which matters here: the text for a plain refusal is also the beginning
// of the one for a refusal that is not to be asked again.
int Count(const engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text == text;
    return n;
}

// A loopback server that counts the HEAD requests it is sent; each answer waits `delay`.
struct ProbeServer {
    httplib::Server server;
    // Atomic because the handler counts on the server's threads while the test reads the value on
    // its own.
    std::atomic<int> heads{0};
    std::thread thread;
    int port = 0;
    explicit ProbeServer(std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
        // The library sends HEAD requests to the GET handler too, so the method is checked before
        // counting.
        server.Get("/probe", [this, delay](const httplib::Request& req, httplib::Response& res) {
            if (req.method == "HEAD") ++heads;
            std::this_thread::sleep_for(delay);
            res.set_content("ok", "text/plain");
        });
        // Bound before the thread starts, so the port is known by the time Url() is called. The
        // system picks a free one.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ProbeServer() {
        // The thread sits in listen_after_bind until the server is stopped, so stopping must come
        // before the join.
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/probe"; }
};

// Runs frames until the probe is answered (the request runs on its own thread).
void AwaitProbe(Game& game) {
    // Frames run on the virtual clock and pass in no time, so each turn also sleeps for real to
    // let the request progress. The loop gives up after 1000 turns, at least five seconds, without
    // failing; the caller's checks must notice.
    for (int i = 0; i < 1000 && PermissionMgr::ProbeRunning(); ++i) {
        game.Frames();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

// Each answer, refusals included, lets start-up go on and is stored as asked. NotRequested has no
// line of its own in the log but completes just the same.
TEST(PermissionMgrTest, TheFirstRunAsksAndStartUpWaitsForTheAnswer) {
    struct Case {
        NotificationPermission answer;
        const char* logged;  // nullptr: nothing
    };
    const Case cases[] = {
        {NotificationPermission::Allowed, "通知授权成功"},
        {NotificationPermission::Denied, "用户拒绝通知授权"},
        {NotificationPermission::DeniedAndDontAskAgain, "用户拒绝通知授权并且不再提示"},
        {NotificationPermission::NotificationsBlockedForApp, "在设置中禁用了通知权限"},
        {NotificationPermission::NotRequested, nullptr},
    };
    for (const Case& c : cases) {
        DataDir dir;
        Game game(dir);
        auto& prompt = InstallPrompt(game);
        engine::LogCapture log;
        int completed = 0;
        PermissionMgr::Init([&] { ++completed; });
        // Asked inside Init, before any frame has run.
        EXPECT_EQ(prompt.requests, 1);
        game.Frames(30);  // the player takes their time
        EXPECT_EQ(completed, 0);
        // While the question is open nothing is stored, or a run that ended now would not ask
        // again.
        EXPECT_FALSE(SettingsStore::HasKey("RequestNotification"));
        prompt.state = c.answer;
        game.Frames(1);
        EXPECT_EQ(completed, 1) << "the frame after the answer";
        EXPECT_EQ(SettingsStore::GetString("RequestNotification"), "true");
        for (const char* text : {"通知授权成功", "用户拒绝通知授权", "用户拒绝通知授权并且不再提示", "在设置中禁用了通知权限"})
            EXPECT_EQ(Count(log, text), c.logged && std::string(c.logged) == text ? 1 : 0) << text;
        game.Frames(30);
        EXPECT_EQ(completed, 1) << "exactly once";
    }
}

TEST(PermissionMgrTest, LaterRunsGoOnAtOnceWithoutAsking) {
    DataDir dir;
    {
        Game game(dir);
        auto& first = InstallPrompt(game);
        int completed = 0;
        PermissionMgr::Init([&] { ++completed; });
        first.state = NotificationPermission::Allowed;
        game.Frames(2);
        EXPECT_EQ(completed, 1);
    }
    // A new context over the same folder: the continuation and the prompt are gone, the stored key
    // is not.
    Game game(dir);
    auto& prompt = InstallPrompt(game);
    int completed = 0;
    PermissionMgr::Init([&] { ++completed; });
    EXPECT_EQ(completed, 1) << "in the same frame as Init";
    EXPECT_EQ(prompt.requests, 0);
    game.Frames(10);
    EXPECT_EQ(completed, 1);
}

// The first run ends without an answer, so it leaves no key and the second has to ask anew and
// wait again.
TEST(PermissionMgrTest, ARunEndedWhileAskingAsksAgain) {
    DataDir dir;
    {
        Game game(dir);
        auto& prompt = InstallPrompt(game);
        PermissionMgr::Init([] {});
        game.Frames(5);
        EXPECT_EQ(prompt.requests, 1);
    }  // killed with the prompt open
    Game game(dir);
    auto& prompt = InstallPrompt(game);
    int completed = 0;
    PermissionMgr::Init([&] { ++completed; });
    EXPECT_EQ(prompt.requests, 1);
    EXPECT_EQ(completed, 0);
}

TEST(PermissionMgrTest, WithoutAPromptTheSettingAnswers) {
    DataDir dir;
    Game game(dir);
    engine::LogCapture log;
    int completed = 0;
    // With no prompt installed, the first request creates one that takes its answer from the build
    // settings.
    PermissionMgr::Init([&] { ++completed; });
    game.Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Count(log, "通知授权成功"), 1);  // the development settings allow
}

TEST(PermissionMgrTest, WithoutAProbeAddressNothingIsSent) {
    ProbeServer server;
    DataDir dir;
    Game game(dir);
    // Set, though empty, so the address in the build settings is not used either.
    PermissionMgr::SetProbeUrl("");
    engine::LogCapture log;
    PermissionMgr::Init([] {});
    EXPECT_FALSE(PermissionMgr::ProbeRunning());
    game.Frames(10);
    EXPECT_EQ(server.heads.load(), 0);
    EXPECT_FALSE(SettingsStore::HasKey("RequestNetwork")) << "a build with an address still probes once";
    EXPECT_EQ(Count(log, "network probe: no probe address is set; nothing is sent"), 1);
}

TEST(PermissionMgrTest, TheProbeIsSentOnceAndNeverHoldsUpStartUp) {
    // The delay holds the answer back for 300 ms, so the probe is still open when the checks right
    // after Init look at it.
    ProbeServer server(std::chrono::milliseconds(300));
    DataDir dir;
    {
        Game game(dir);
        // With this key present the notification routine completes within Init, which leaves the
        // probe as the one thing that could hold up the continuation.
        SettingsStore::SetString("RequestNotification", "true");  // asked on an earlier run
        PermissionMgr::SetProbeUrl(server.Url());
        int completed = 0;
        PermissionMgr::Init([&] { ++completed; });
        EXPECT_EQ(completed, 1) << "the continuation does not wait for the probe";
        EXPECT_TRUE(PermissionMgr::ProbeRunning());
        EXPECT_FALSE(SettingsStore::HasKey("RequestNetwork"));
        AwaitProbe(game);
        EXPECT_FALSE(PermissionMgr::ProbeRunning());
        EXPECT_EQ(server.heads.load(), 1);
        EXPECT_EQ(SettingsStore::GetString("RequestNetwork"), "true");
    }
    Game game(dir);
    // The address lives in the context and has to be given again; what stops the second probe is
    // the stored RequestNetwork key, not a missing address.
    PermissionMgr::SetProbeUrl(server.Url());
    PermissionMgr::Init([] {});
    EXPECT_FALSE(PermissionMgr::ProbeRunning());
    game.Frames(10);
    EXPECT_EQ(server.heads.load(), 1) << "never repeated";
}

TEST(PermissionMgrTest, AFailedProbeStillCountsAsMade) {
    // The port is borrowed from a server that is shut down again, so the request should be
    // refused. The query's callback ignores its result, and the key is stored as after an answer.
    int freePort = 0;
    {
        ProbeServer closed;  // a port nothing listens on once this server is gone
        freePort = closed.port;
    }
    DataDir dir;
    Game game(dir);
    SettingsStore::SetString("RequestNotification", "true");
    PermissionMgr::SetProbeUrl("http://127.0.0.1:" + std::to_string(freePort) + "/probe");
    PermissionMgr::Init([] {});
    AwaitProbe(game);
    EXPECT_EQ(SettingsStore::GetString("RequestNetwork"), "true");
}
