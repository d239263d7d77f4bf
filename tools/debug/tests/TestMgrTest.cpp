// The A/B switches against a test-table server on loopback: good tables, the switch edges,
// replies that are not tables (never a throw, always the error path), and no server at all.
#include "debug/TestMgr.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include "analytics/LogMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using debug::TestMgr;
using Store = engine::SettingsStore;

// Answers GET / with the status and body it was given, and keeps the request's content type.
class TableServer {
public:
    TableServer() {
        server_.Get("/", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread while the test thread changes the reply, so the
            // shared fields are used under the lock.
            std::lock_guard lock(mutex_);
            contentType_ = req.get_header_value("Content-Type");
            res.status = status_;
            res.set_content(body_, "application/json");
        });
        // The port is bound before the listening thread starts, so port_ is fixed by the time
        // Url() can be called. The loop below then waits until the server is running.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TableServer() {
        // Stopping makes listen_after_bind return; the join would otherwise wait forever.
        server_.stop();
        thread_.join();
    }
    void Answer(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Returns a copy made under the lock, as the next request may overwrite the field.
    std::string ContentType() {
        std::lock_guard lock(mutex_);
        return contentType_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    int port_ = 0;
    int status_ = 200;
    std::string body_, contentType_;
};

class TestMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random part of the name gives each test its own data folder, so a number stored by
        // one test is not found by the next.
        dir = fs::temp_directory_path() / ("lamplight-testmgr-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        ctx.Get<engine::platform::DataFolder>().SetPath(dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }

    // Init against the server, then the main thread's part until the answer has been handled.
    bool InitAndWait(const std::string& url) {
        TestMgr::SetTestConfigURL(url);
        // The listener is added before Init, so the announcement cannot be missed. It counts
        // separately from the callback, which lets a test check that each came once.
        TestMgr::EventCenter().AddListener<TestMgr::InitializeData>(
            frame::EventCallback<TestMgr::InitializeData>::Keyed(this, [this](const TestMgr::InitializeData&) { ++announced; }));
        TestMgr::Init([this] { ++called; });
        // The answer is handled only when the main thread's queue is drained, so waiting alone
        // would never finish. 800 rounds of 5 ms make at least 4 seconds, longer than the
        // request's limit of 3.
        for (int i = 0; i < 800 && !TestMgr::IsInitialized(); ++i) {
            ctx.MainThread().Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ctx.MainThread().Drain();  // the analytics record's own posts
        return TestMgr::IsInitialized();
    }

    // Declared first and so destroyed last, after the server and the log capture.
    engine::Context ctx;
    engine::LogCapture log;
    fs::path dir;
    TableServer server;
    int called = 0, announced = 0;
};

TEST_F(TestMgrTest, ATableFromTheServerPutsInstallationsBelowTheThresholdIntoB) {
    server.Answer(200, R"({"code":"000000","data":{"test0":30,"test3":100,"test5":0}})");
    struct Case {
        int stored;
        const char* test0;
        const char* test3;
    };
    // Runs the four numbers before Init: without a table even 0, which is below any positive
    // threshold, gives "A".
    for (const Case& c : {Case{29, "B", "B"}, Case{30, "A", "B"}, Case{0, "B", "B"}, Case{99, "A", "B"}}) {
        Store::SetInt(TestMgr::kRandomKey, c.stored);
        EXPECT_EQ(TestMgr::Test0(), "A") << "no table loaded yet";
    }
    // Storing a number beforehand keeps UserRandom from drawing one, so the values reported below
    // are fixed.
    Store::SetInt(TestMgr::kRandomKey, 29);
    ASSERT_TRUE(InitAndWait(server.Url()));
    EXPECT_EQ(server.ContentType(), "application/json");
    EXPECT_EQ(called, 1);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(TestMgr::TestConfig(), (std::map<std::string, int>{{"test0", 30}, {"test3", 100}, {"test5", 0}}));
    EXPECT_TRUE(log.Contains("TestMgr: LoadAdTestConfig, url=" + server.Url()));
    EXPECT_TRUE(log.Contains(R"(TestMgr: LoadAdTestConfig, code=000000, value={"test0":30,"test3":100,"test5":0})"));
    EXPECT_TRUE(log.Contains(R"(TestMgr: LoadAdTestConfig, _testConfig={"test0":30,"test3":100,"test5":0})"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
    // The record was made while handling the reply: 29 is below 30, so test0 is "B", and test1 is
    // not in the table, so it is "A".
    EXPECT_EQ(LogMgr::Get("test0"), "B");
    EXPECT_EQ(LogMgr::Get("test1"), "A");
    EXPECT_EQ(LogMgr::Get("userRand"), "29");
    // Only the stored number changes here; the loaded table stays. 29 is below 30 and gives "B",
    // while 30 is not and gives "A". For test3 even 99 is below 100, so every number gives "B".
    for (const Case& c : {Case{29, "B", "B"}, Case{30, "A", "B"}, Case{0, "B", "B"}, Case{99, "A", "B"}}) {
        Store::SetInt(TestMgr::kRandomKey, c.stored);
        EXPECT_EQ(TestMgr::Test0(), c.test0) << c.stored;
        EXPECT_EQ(TestMgr::Test3(), c.test3) << c.stored;
        EXPECT_EQ(TestMgr::Test5(), "A") << "a threshold of 0 puts no one in B";
        EXPECT_EQ(TestMgr::Test9(), "A") << "a test the table does not name";
        EXPECT_EQ(TestMgr::IsTest0(), std::string(c.test0) == "B");
    }
}

TEST_F(TestMgrTest, AReplyThatIsNotATableTakesTheErrorPathAndEverySwitchAnswersA) {
    struct Case {
        int status;
        const char* body;
        const char* logged;  // part of the error line
    };
    // The first and last replies carry a usable threshold of 100 but are refused for their code
    // and their HTTP status. The others fail on the form of the JSON, on "data", or on a value
    // that is text, a fraction or too large for int.
    const Case cases[] = {
        {200, R"({"code":"100001","data":{"test0":100}})", R"(error: {"code":"100001")"},
        {200, "<html>busy</html>", "error: <html>busy</html>"},
        {200, "", "error: "},
        {200, R"({"code":"000000"})", R"(error: {"code":"000000"})"},
        {200, R"({"code":"000000","data":null})", "error: "},
        {200, R"({"code":"000000","data":[30,40]})", "error: "},
        {200, R"({"code":"000000","data":{"test0":"30"}})", "error: "},
        {200, R"({"code":"000000","data":{"test0":30.5}})", "error: "},
        {200, R"({"code":"000000","data":{"test0":99999999999}})", "error: "},
        {200, R"(["code","000000"])", "error: "},
        {500, R"({"code":"000000","data":{"test0":100}})", "error: HTTP 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // State belongs to the Context, so a fresh one starts uninitialised with an empty table,
        // and no case can pass on the result of the one before.
        engine::Context fresh;  // a new installation state each time
        fresh.Get<engine::platform::DataFolder>().SetPath(dir.string());
        engine::LogCapture lines;
        server.Answer(c.status, c.body);
        // 0 is below every positive threshold, so a table accepted by mistake with test0 at 100
        // would show up as "B".
        Store::SetInt(TestMgr::kRandomKey, 0);
        TestMgr::SetTestConfigURL(server.Url());
        int done = 0;
        TestMgr::Init([&done] { ++done; });
        for (int i = 0; i < 800 && !TestMgr::IsInitialized(); ++i) {
            fresh.MainThread().Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(TestMgr::IsInitialized());
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(TestMgr::TestConfig().empty());
        EXPECT_EQ(TestMgr::Test0(), "A");
        EXPECT_TRUE(lines.Contains(engine::LogLevel::Error, std::string("TestMgr: LoadAdTestConfig ") + c.logged));
        // That line is written only after a table was accepted, so its absence shows the reply was
        // refused.
        EXPECT_FALSE(lines.Contains("_testConfig="));
    }
}

TEST_F(TestMgrTest, NoServerOrNoAddressStillFinishesInitialisation) {
    // The two addresses fail at different points: the first inside libcurl, the empty one before
    // any request is made. Both come back through the same posted answer, so the loop below has to
    // drain the queue for both.
    for (const std::string& url : {std::string("http://127.0.0.1:1/"), std::string()}) {
        SCOPED_TRACE(url);
        // Reset for each address, so the check for exactly one call holds in the second round too.
        called = announced = 0;
        engine::Context fresh;
        fresh.Get<engine::platform::DataFolder>().SetPath(dir.string());
        engine::LogCapture lines;
        TestMgr::SetTestConfigURL(url);
        TestMgr::Init([this] { ++called; });
        for (int i = 0; i < 800 && !TestMgr::IsInitialized(); ++i) {
            fresh.MainThread().Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(TestMgr::IsInitialized());
        EXPECT_EQ(called, 1);
        // Checks only the common start of the line, since the reason after it differs between the
        // two addresses.
        EXPECT_TRUE(lines.Contains(engine::LogLevel::Error, "TestMgr: LoadAdTestConfig error: "));
        EXPECT_EQ(TestMgr::Test0(), "A");
    }
}

TEST_F(TestMgrTest, TheInstallationNumberIsDrawnOnceFromZeroToNinetyNine) {
    ASSERT_FALSE(Store::HasKey(TestMgr::kRandomKey));
    // No table is loaded, so the answer is "A", yet this first call still draws the number and
    // stores it.
    EXPECT_EQ(TestMgr::Test4(), "A");
    ASSERT_TRUE(Store::HasKey(TestMgr::kRandomKey));
    // The fallback of -1 lies outside 0 to 99, so a number that was not stored would fail the
    // range check below.
    const int drawn = Store::GetInt(TestMgr::kRandomKey, -1);
    EXPECT_GE(drawn, 0);
    EXPECT_LE(drawn, 99);
    // Asks for five other test names, "0" to "4". The number belongs to the installation and not
    // to a test, so none of these calls may draw it again.
    for (int i = 0; i < 5; ++i) TestMgr::Test(std::to_string(i));
    EXPECT_EQ(Store::GetInt(TestMgr::kRandomKey, -1), drawn);
}

}  // namespace
