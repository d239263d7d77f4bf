// The services' events travel from their files in the data folder to a real collector on
// loopback, through failures, stalls and a killed process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "LoopbackCollector.h"
#include "analytics/AppAnalyticsMgr.h"
#include "analytics/AttributionMgr.h"
#include "analytics/LogMgr.h"
#include "analytics/SEMgr.h"
#include "analytics/TDAMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/AnalyticsJournal.h"
#include "engine/platform/AnalyticsUploader.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/DataFolder.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using engine::platform::AnalyticsJournal;
using engine::platform::AnalyticsJournals;
using engine::platform::AnalyticsUploader;
using engine::platform::AnalyticsUploadOptions;

namespace {

// Each test gets a random temporary folder, logs events through the static managers or appends
// them to a journal directly, and in the upload tests lets an uploader deliver them to a collector
// inside the test process. Results are read from two sides: what the collector received, and what
// the journal counts as acknowledged. The collector is declared before the uploader that posts to
// it, so the uploader is destroyed first. Three tests use a journal alone, to check its size cap
// and how its sequence numbers survive damage and restarts.
fs::path NewDir() {
    return fs::temp_directory_path() /
           ("lamplight-upload-" + std::to_string(std::random_device{}()) + std::to_string(std::random_device{}()));
}

class UploadTest : public ::testing::Test {
  protected:
    // The folder is set before anything is logged, so no event lands outside it. The balance is
    // fixed at 250 coins and 3 gems, the numbers the pop_click check expects.
    UploadTest() : dir(NewDir()) {
        ctx.Get<engine::platform::DataFolder>().SetPath(dir.string());
        LogMgr::SetBalanceSource([] { return std::pair<int, int>{250, 3}; });
    }
    // The error_code overload reports a failed removal instead of throwing, which in a destructor
    // would end the test program.
    ~UploadTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    AnalyticsUploadOptions Fast(const std::string& url) {
        AnalyticsUploadOptions o;
        o.url = url;
        o.token = "test-token-7c1";
        o.flushSeconds = 0.05;
        // Generous: a loaded machine must not turn a good answer into a retry.
        o.timeoutMs = 15000;
        o.connectTimeoutMs = 15000;
        o.firstRetrySeconds = 0.05;
        o.maxRetrySeconds = 0.2;
        return o;
    }
    AnalyticsJournals& Journals() { return ctx.Get<AnalyticsJournals>(); }
    // Opened through the context's own registry, the one the uploaders are given, and by the path
    // of the TDA file, so a test can follow the acknowledgements while an uploader runs.
    std::shared_ptr<AnalyticsJournal> TdaJournal() { return Journals().Open(dir.string() + "/" + TDAMgr::kFileName); }

    // Keeps the order of arrival. An entry without an "event" key reads as an empty name and so
    // matches no real one.
    static std::vector<Json> OfEvent(const std::vector<Json>& events, const std::string& name) {
        std::vector<Json> out;
        for (const Json& e : events)
            if (e.value("event", std::string()) == name) out.push_back(e);
        return out;
    }

    engine::Context ctx;
    fs::path dir;
};

TEST_F(UploadTest, BatchesArriveWithTheEventNamesAndProperties) {
    LoopbackCollector collector;
    LogMgr::PopShow(LogTypes::kPopLevel);
    LogMgr::PopClick(LogTypes::kClickQuizStart);
    LogMgr::LoadSuccess(false);
    AppAnalyticsMgr::OnDependencies(true, "Available");
    LogMgr::LevelStart("9");
    AnalyticsUploader uploader(Journals(), Fast(collector.Url()));

    ASSERT_TRUE(collector.WaitUntil([&] { return collector.Events().size() >= 7; }));
    const auto events = collector.Events();
    ASSERT_EQ(OfEvent(events, "pop_click").size(), 1u);
    // Comparing the dumped text checks the order of the properties as well as their values, since
    // ordered_json keeps the order of insertion.
    EXPECT_EQ(OfEvent(events, "pop_click")[0]["properties"].dump(), R"({"type":"quizstart","coin_num":250,"gem_num":3})");
    EXPECT_EQ(OfEvent(events, "pop_show")[0]["properties"].dump(), R"({"type":"游戏进入"})");
    EXPECT_EQ(OfEvent(events, "load_success")[0]["properties"].dump(), R"({"is_first":false})");
    // level_start of the level events: one each to marketing, attribution and app analytics.
    std::set<std::string> streams;
    // Collected in a set because the three streams may arrive in any order.
    for (const Json& e : OfEvent(events, "level_start")) streams.insert(e["stream"].get<std::string>());
    EXPECT_EQ(streams, (std::set<std::string>{"attribution", "app", "marketing"}));

    std::set<std::string> ids;
    for (const auto& batch : collector.Batches()) {
        EXPECT_EQ(batch.authorization, "Bearer test-token-7c1");
        // The token belongs in the Authorization header alone; it must not leak into the stored or
        // posted events.
        EXPECT_EQ(batch.body.find("test-token-7c1"), std::string::npos);
        for (const Json& e : batch.events) {
            EXPECT_EQ(e["stream"], batch.stream);
            EXPECT_EQ(e["id"].get<std::string>().size(), 32u);
            ids.insert(e["id"].get<std::string>());
        }
    }
    EXPECT_EQ(ids.size(), events.size());  // no duplicates when nothing failed
}

TEST_F(UploadTest, ManyEventsGoInBatchesOfAFewHundredAndAreAcknowledged) {
    LoopbackCollector collector;
    for (int i = 0; i < 700; ++i) LogMgr::PrayPass(i);
    AnalyticsUploader uploader(Journals(), Fast(collector.Url()));
    // Waits for the acknowledgement and not just for arrival, so the third batch has been answered
    // and recorded before the batches are counted.
    ASSERT_TRUE(collector.WaitUntil([&] { return TdaJournal()->Acknowledged() == 700; }));
    const auto batches = collector.Batches();
    ASSERT_EQ(batches.size(), 3u);
    // 700 events at no more than 300 a batch give 300, 300 and 100.
    EXPECT_EQ(batches[0].events.size(), 300u);
    EXPECT_EQ(batches[1].events.size(), 300u);
    EXPECT_EQ(batches[2].events.size(), 100u);
    int expected = 0;
    // PrayPass was called with 0 to 699, so a counter running across all three batches shows that
    // nothing was lost, repeated or reordered.
    for (const Json& e : collector.Events()) EXPECT_EQ(e["properties"]["id"], expected++);
    EXPECT_EQ(TdaJournal()->Pending(10).count, 0u);
    // The acknowledged sequence number is kept as plain text in a file beside the journal, which
    // is how it outlives the process.
    std::ifstream ack(dir / (std::string(TDAMgr::kFileName) + ".ack"));
    std::string text;
    std::getline(ack, text);
    EXPECT_EQ(text, "700");
}

// One way for the first try to go wrong: arrange prepares the collector before the uploader
// starts, and timeoutMs is the request time-out for that case.
struct FailureCase {
    const char* what;
    std::function<void(LoopbackCollector&)> arrange;
    long timeoutMs;
};

TEST_F(UploadTest, AFailedOrStalledBatchIsSentAgainWithTheSameIds) {
    const std::vector<FailureCase> cases = {
        {"server error", [](LoopbackCollector& c) { c.FailWith({500}); }, 15000},
        {"two errors", [](LoopbackCollector& c) { c.FailWith({503, 500}); }, 15000},
        {"not found", [](LoopbackCollector& c) { c.FailWith({404}); }, 15000},
        // No answer within the time-out: given up and sent again.
        {"stalled server", [](LoopbackCollector& c) { c.Stall(1, 30.0); }, 300},
    };
    // Runs on across the cases because they share one folder and so one journal: the acknowledged
    // count must reach 5, then 10, 15 and 20, though each case has a collector of its own.
    int sent = 0;
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackCollector collector;
        c.arrange(collector);
        for (int i = 0; i < 5; ++i) LogMgr::PrayPass(sent + i);
        sent += 5;
        AnalyticsUploadOptions options = Fast(collector.Url());
        // Only the stalled case uses a short limit, 300 ms. The others keep 15 seconds, so that
        // the error answer causes the retry and not the clock.
        options.timeoutMs = c.timeoutMs;
        AnalyticsUploader uploader(Journals(), options);
        ASSERT_TRUE(collector.WaitUntil([&] { return TdaJournal()->Acknowledged() == static_cast<std::uint64_t>(sent); }));
        const auto batches = collector.Batches();
        // At least two, not an exact number: the case with two errors needs a third try.
        ASSERT_GE(batches.size(), 2u);
        EXPECT_NE(batches.front().answered, 200);
        EXPECT_EQ(batches.back().answered, 200);
        // Every try carried the very same events.
        for (const auto& b : batches) EXPECT_EQ(b.body, batches.front().body);
        EXPECT_GE(uploader.Failures(), 1u);
        collector.Release();
    }
}

TEST_F(UploadTest, TheEndOfARunSendsWhatIsWaitingUnlessTheCollectorFails) {
    LoopbackCollector collector;
    AnalyticsUploadOptions options = Fast(collector.Url());
    options.flushSeconds = 600;  // only the drain can send in time
    {
        // The inner block ends this uploader before the collector is told to fail, so the two
        // never compete for the same journal.
        AnalyticsUploader uploader(Journals(), options);
        LogMgr::InsightTime(1.5f);
        uploader.Drain(20);
        EXPECT_EQ(TdaJournal()->Unacknowledged(), 0u);
    }
    EXPECT_EQ(OfEvent(collector.Events(), "insight_time").size(), 1u);

    // Far more failures than the drain could use up, so a retry cannot succeed by chance and hide
    // a drain that keeps trying.
    collector.FailWith(std::vector<int>(1000, 500));
    AnalyticsUploader uploader(Journals(), options);
    LogMgr::InsightTime(2.5f);
    uploader.Drain(600);  // gives up at the first failure instead of holding the exit
    // The first event was acknowledged above, so the one left is the 2.5 event, still in the
    // journal for a later start.
    EXPECT_EQ(TdaJournal()->Unacknowledged(), 1u);
}

TEST_F(UploadTest, AnEmptyAddressSendsNothing) {
    LoopbackCollector collector;
    LogMgr::PrayFail();
    AnalyticsUploadOptions options = Fast("");
    AnalyticsUploader uploader(Journals(), options);
    EXPECT_FALSE(uploader.Running());
    // Flush must do nothing harmful on an uploader that never started; the event has to stay in
    // the journal unacknowledged.
    uploader.Flush();
    // A running uploader would have sent within a few flush periods.
    EXPECT_FALSE(collector.WaitUntil([&] { return !collector.Batches().empty(); }, 0.5));
    EXPECT_EQ(TdaJournal()->Unacknowledged(), 1u);
}

TEST_F(UploadTest, TheFileStaysUnderItsCapDroppingAcknowledgedEventsFirst) {
    const std::string path = (dir / "analytics-cap.jsonl").string();
    fs::create_directories(dir);
    // The cap is 16384 bytes, so about 80 lines means roughly 200 bytes a line.
    AnalyticsJournal journal(path, "cap", 16 * 1024);
    const Json event = {{"call", "track"}, {"event", "pray_pass"}, {"properties", {{"pad", std::string(100, 'x')}}}};
    // Roughly 80 lines fill the cap: 60 acknowledged, then more until a trim must happen.
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(journal.Append(event));
    // Marks sequence numbers 1 to 60 as sent, which makes them the first that a trim may remove.
    ASSERT_TRUE(journal.Acknowledge(60));
    engine::LogCapture log;
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(journal.Append(event));
        // Checked after every append, so the trim has to happen within the append itself; a later
        // clean-up would fail here.
        ASSERT_LE(fs::file_size(path), journal.MaxBytes());
    }
    // Only acknowledged events went: all 60 unsent ones are still there, oldest first.
    EXPECT_FALSE(log.Contains("dropped"));
    auto batch = journal.Pending(1000);
    EXPECT_EQ(batch.count, 60u);
    // The second 60 appends took numbers 61 to 120, and trimming does not renumber what stays.
    EXPECT_EQ(batch.lastSeq, 120u);
    // The comma closes the number, so 61 cannot match the start of a longer one.
    EXPECT_NE(batch.body.find("\"seq\":61,"), std::string::npos);

    // Offline for long: unsent events go too, the oldest first, and it is said.
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(journal.Append(event));
        ASSERT_LE(fs::file_size(path), journal.MaxBytes());
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "dropped"));
    batch = journal.Pending(1000);
    // 120 and 400 more make 520: dropped events still use up their numbers.
    EXPECT_EQ(batch.lastSeq, 520u);
    // A trim makes room but must not empty the file; a good part of the newest events has to
    // survive it.
    EXPECT_GT(batch.count, 50u);
    EXPECT_EQ(batch.body.find("\"seq\":61,"), std::string::npos);
}

TEST_F(UploadTest, ATornLastLineIsSkippedAndTheSequenceGoesOn) {
    const std::string path = (dir / "analytics-torn.jsonl").string();
    {
        AnalyticsJournal first(path, "torn");
        ASSERT_TRUE(first.Append({{"event", "a"}}));
        ASSERT_TRUE(first.Append({{"event", "b"}}));
    }
    // The temporary stream is closed at the end of this statement, so the fragment is on disk
    // before the journal is opened again. It has no line break, so the next append must not simply
    // continue the same line.
    std::ofstream(path, std::ios::app) << R"({"id":"0000","seq":3,"stream":"torn","ev)";  // killed mid-write
    AnalyticsJournal again(path, "torn");
    ASSERT_TRUE(again.Append({{"event", "c"}}));
    auto batch = again.Pending(10);
    ASSERT_EQ(batch.count, 3u);
    // The fragment claims seq 3, yet the number goes to "c", because only complete lines count.
    EXPECT_EQ(batch.lastSeq, 3u);  // the fragment never counted
    std::vector<std::string> names;
    std::stringstream body(batch.body);
    // Parsing every line also proves that the fragment is not in the body: it would make the
    // parser throw.
    for (std::string line; std::getline(body, line);) names.push_back(Json::parse(line)["event"]);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
}

// A start reads a long journal's tail for its last seq; a tail without one (a damaged stretch
// longer than the tail) sends it back to the whole file. Either way the sequence goes on.
TEST_F(UploadTest, TheSequenceGoesOnAfterARestartOfALongJournal) {
    const std::string path = (dir / "analytics-long.jsonl").string();
    fs::create_directories(dir);
    const Json event = {{"call", "track"}, {"event", "level_end"}, {"properties", {{"pad", std::string(80, 'x')}}}};
    {
        AnalyticsJournal first(path, "long");
        for (int i = 0; i < 2000; ++i) ASSERT_TRUE(first.Append(event));  // ~300 KB
    }
    // Reads the file afresh at each call, so it sees what the journal really wrote and not what it
    // holds in memory.
    auto lastLine = [&] {
        std::ifstream in(path);
        std::string line, last;
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        return last;
    };
    {
        AnalyticsJournal again(path, "long");
        ASSERT_TRUE(again.Append(event));
        EXPECT_EQ(Json::parse(lastLine())["seq"], 2001);
        // Nothing has been acknowledged yet, so the count covers the 2000 lines of the first
        // journal and the new one.
        EXPECT_EQ(again.Unacknowledged(), 2001u);
        // Leaves 1991 to 2001 unsent, which is eleven lines.
        ASSERT_TRUE(again.Acknowledge(1990));
    }
    {
        // What is still to send starts within the tail: exactly the eleven unacknowledged lines.
        AnalyticsJournal reopened(path, "long");
        const auto batch = reopened.Pending(100);
        EXPECT_EQ(batch.count, 11u);
        EXPECT_EQ(batch.lastSeq, 2001u);
        // rfind at position 0 is a starts-with test: the body must begin at the start of a line,
        // not in the middle of one where a tail read happened to land.
        EXPECT_EQ(batch.body.rfind("{\"id\"", 0), 0u);
        EXPECT_NE(batch.body.find("\"seq\":1991,"), std::string::npos);
        EXPECT_EQ(batch.body.find("\"seq\":1990,"), std::string::npos);
    }
    // One line of 102400 characters, closed by a line break so that the next event starts on a
    // line of its own.
    std::ofstream(path, std::ios::app) << std::string(100 * 1024, '#') << "\n";  // no seq in the whole tail
    AnalyticsJournal third(path, "long");
    ASSERT_TRUE(third.Append(event));
    // The damaged line uses no number, so the event after 2001 gets 2002.
    EXPECT_EQ(Json::parse(lastLine())["seq"], 2002);
}

// A process killed while its batch is on the wire loses nothing: the next start sends the
// batch again, with the same ids.
TEST_F(UploadTest, AKilledUploadIsSentAgainOnTheNextStart) {
    constexpr int kEvents = 40;
    std::vector<std::string> killedBatchIds;
    {
        LoopbackCollector stalling;
        stalling.Stall(100, 60);
        engine::platform::ChildProcess child;
        std::string error;
        // The program's path is passed as the first argument too, which makes the four that the
        // child's argc check demands.
        ASSERT_TRUE(child.Start(ANALYTICS_UPLOAD_CHILD, {ANALYTICS_UPLOAD_CHILD, dir.string(), stalling.Url(),
                                                         std::to_string(kEvents)},
                                error))
            << error;
        std::string line;
        ASSERT_TRUE(child.ReadLine(line));
        EXPECT_EQ(line, "ready");
        // Kills only once a batch has reached the collector. As that batch is stalled, the child
        // has had no answer and cannot have acknowledged it.
        ASSERT_TRUE(stalling.WaitUntil([&] { return !stalling.Batches().empty(); }));
        child.KillHard();
        // Waits until the process is gone, so it no longer writes to the folder when this process
        // opens it.
        child.Wait();
        const auto batches = stalling.Batches();
        for (const Json& e : batches.front().events) killedBatchIds.push_back(e["id"]);
    }
    ASSERT_FALSE(killedBatchIds.empty());

    LoopbackCollector collector;
    // This context has logged nothing itself, so the journals the child left behind must be opened
    // from the folder for the uploader to find them.
    Journals().OpenFolder(dir.string());
    AnalyticsUploader uploader(Journals(), Fast(collector.Url()));
    ASSERT_TRUE(collector.WaitUntil([&] { return TdaJournal()->Acknowledged() == kEvents; }));
    std::map<std::string, int> seen;
    // Counts by id at the second collector only. The killed batch reached the first one under the
    // same ids, which is what lets a receiver recognise the repeat.
    for (const Json& e : collector.Events()) ++seen[e["id"].get<std::string>()];
    EXPECT_EQ(seen.size(), static_cast<size_t>(kEvents));
    for (const std::string& id : killedBatchIds) EXPECT_EQ(seen.count(id), 1u) << id;
    for (const auto& [id, count] : seen) EXPECT_EQ(count, 1) << id;
}

}  // namespace
