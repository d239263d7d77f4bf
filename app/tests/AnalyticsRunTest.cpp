// The game run with a collector address sends its events there.
#include <httplib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/ChildProcess.h"
#include "frame/BuildSettings.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// A loopback HTTP server that records what is posted to it. Requests are handled on the server's
// threads while the test reads from its own, so the containers are guarded by mutex_ and the
// accessors return copies.
class Collector {
  public:
    Collector() {
        server_.Post("/", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            authorizations_.insert(req.get_header_value("Authorization"));
            bodies_.push_back(req.body);
            std::stringstream lines(req.body);
            // A body holds one JSON object per line, so a post of three lines adds one entry to
            // bodies_ and three to events_.
            for (std::string line; std::getline(lines, line);)
                if (!line.empty()) events_.push_back(Json::parse(line));
            res.set_content("ok", "text/plain");
        });
        // Binding happens before the thread starts, so port_ is fixed by the time Url() can be
        // called. The wait that follows keeps the constructor from returning before the server
        // accepts requests.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Collector() {
        // Stopping makes the listen call return; only then can the join finish. Destroying a
        // thread that is still joinable would terminate the test program.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::vector<Json> Events() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<std::string> Bodies() {
        std::lock_guard lock(mutex_);
        return bodies_;
    }
    std::set<std::string> Authorizations() {
        std::lock_guard lock(mutex_);
        return authorizations_;
    }
    std::vector<std::string> Tracked(const std::string& stream) {
        std::vector<std::string> names;
        // Events() takes the lock itself, so this method must not hold it: the mutex is not
        // recursive. Entries without an "event" key are passed over.
        for (const Json& e : Events())
            if (e["stream"] == stream && e.contains("event")) names.push_back(e["event"]);
        return names;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Json> events_;
    std::vector<std::string> bodies_;
    std::set<std::string> authorizations_;
};

int RunGame(const fs::path& dir, const std::string& url) {
    engine::platform::ChildProcess game;
    std::string error;
    std::vector<std::string> args{LAMPLIGHT_BIN, "--headless", "--frames", "240", "--data-dir", dir.string()};
    if (!url.empty()) args.insert(args.end(), {"--analytics-url", url});
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
    // returning int.
    EXPECT_TRUE(game.Start(LAMPLIGHT_BIN, args, error)) << error;
    // The output is read to its end before the wait, so the child cannot hang on a full pipe.
    game.ReadRest();
    return game.Wait();
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(AnalyticsRunTest, ARunDeliversItsEventsToTheCollectorGivenOnTheCommandLine) {
    const fs::path dir = fs::temp_directory_path() / ("lamplight-analytics-run-" + std::to_string(std::random_device{}()));
    Collector collector;
    ASSERT_EQ(RunGame(dir, collector.Url()), 0);
    auto tracked = collector.Tracked("tda");
    EXPECT_TRUE(Has(tracked, "register"));
    EXPECT_TRUE(Has(tracked, "app_start"));
    EXPECT_TRUE(Has(tracked, "app_end"));  // sent at the end of the run, not left for the next
    // `from` is an index into everything received so far, which lets the same check look at the
    // second run alone. The properties are compared as dumped text, so key order and extra keys
    // count.
    auto loaded = [&collector](size_t from) {
        std::vector<std::string> firsts;
        auto all = collector.Events();
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].value("event", std::string()) == "load_success") firsts.push_back(all[i]["properties"].dump());
        return firsts;
    };
    EXPECT_EQ(loaded(0), (std::vector<std::string>{R"({"is_first":true})"}));
    std::set<std::string> streams;
    for (const Json& e : collector.Events()) streams.insert(e["stream"]);
    // Comparing whole sets fails on a missing stream as well as on an unexpected one.
    EXPECT_EQ(streams, (std::set<std::string>{"tda", "attribution", "marketing", "app", "social"}));
    // The collector's token travels as a header only.
    const std::string token = frame::BuildSettings::GetString("analyticsToken");
    // A request without the header would add an empty string to the set and fail this.
    EXPECT_EQ(collector.Authorizations(), (std::set<std::string>{"Bearer " + token}));
    for (const std::string& body : collector.Bodies()) EXPECT_EQ(body.find(token), std::string::npos);

    // A second start: no register, and nothing of the first run again.
    const size_t firstRun = collector.Events().size();
    // The same data folder makes this a later start, and the same collector keeps the first run's
    // events in front of the new ones.
    ASSERT_EQ(RunGame(dir, collector.Url()), 0);
    auto all = collector.Events();
    std::set<std::string> ids;
    // insert() gives false for an id already seen, so an event delivered twice, within a run or
    // across both, fails here.
    for (const Json& e : all) EXPECT_TRUE(ids.insert(e["id"]).second) << e.dump();
    std::vector<std::string> second;
    for (size_t i = firstRun; i < all.size(); ++i)
        if (all[i]["stream"] == "tda" && all[i].contains("event")) second.push_back(all[i]["event"]);
    EXPECT_FALSE(Has(second, "register"));
    EXPECT_TRUE(Has(second, "app_start"));
    EXPECT_EQ(loaded(firstRun), (std::vector<std::string>{R"({"is_first":false})"}));
    fs::remove_all(dir);
}

}  // namespace
