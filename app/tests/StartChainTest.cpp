// The start-up chain's order and its stop at a failed step.
#include "StartChain.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"

using app::StartChain;

namespace {

// How a test step behaves: reports at once, later (by the test), or never.
enum class Mode { DoneAtOnce, FailAtOnce, Later, Never };

// The steps added here are scripted: each notes its name in ran when it begins, and a Later step
// leaves its report callback in waiting, in running order, so a test can answer it by index. The
// callbacks capture this, so a harness must not be copied or moved once Add has been called.
struct Harness {
    StartChain chain;
    std::vector<std::string> ran;
    std::vector<StartChain::Report> waiting;
    int finished = 0;
    std::vector<std::string> failures;

    void Add(const std::string& name, Mode mode) {
        chain.Add(name, [this, name, mode](StartChain::Report report) {
            ran.push_back(name);
            // A report made here reaches the chain while the step's own function is still running.
            // Never matches none of the three checks, so its callback is simply dropped.
            if (mode == Mode::DoneAtOnce) report(StartChain::Result::Done());
            if (mode == Mode::FailAtOnce) report(StartChain::Result::Failed(name + " broke"));
            if (mode == Mode::Later) waiting.push_back(report);
        });
    }
    void Start() {
        chain.Start([this] { ++finished; },
                    [this](const StartChain::Step& s) { failures.push_back(s.name + ": " + s.reason); });
    }
};

TEST(StartChainTest, StepsRunInOrderEachAfterTheOneBeforeReports) {
    struct Case {
        const char* name;
        std::vector<Mode> modes;  // steps a, b, c, d
        // The names expected right after Start. This test answers no waiting report, so a Later
        // step holds the chain for the whole case.
        std::vector<std::string> ranBeforeReports;
        bool finished;
        std::vector<std::string> failures;
    };
    const Case cases[] = {
        {"all at once", {Mode::DoneAtOnce, Mode::DoneAtOnce, Mode::DoneAtOnce, Mode::DoneAtOnce},
         {"a", "b", "c", "d"}, true, {}},
        {"a waiting step holds the rest", {Mode::DoneAtOnce, Mode::Later, Mode::DoneAtOnce, Mode::DoneAtOnce},
         {"a", "b"}, false, {}},
        {"a failed step ends the chain there", {Mode::DoneAtOnce, Mode::FailAtOnce, Mode::DoneAtOnce, Mode::DoneAtOnce},
         {"a", "b"}, false, {"b: b broke"}},
        {"a step that never reports stops it", {Mode::Never, Mode::DoneAtOnce, Mode::DoneAtOnce, Mode::DoneAtOnce},
         {"a"}, false, {}},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        Harness h;
        const char* names[] = {"a", "b", "c", "d"};
        for (size_t i = 0; i < c.modes.size(); ++i) h.Add(names[i], c.modes[i]);
        h.Start();
        EXPECT_EQ(h.ran, c.ranBeforeReports) << c.name;
        EXPECT_EQ(h.finished, c.finished ? 1 : 0) << c.name;
        // The text is the step's name joined to its reason: step b fails with "b broke", which
        // gives "b: b broke".
        EXPECT_EQ(h.failures, c.failures) << c.name;
    }
}

TEST(StartChainTest, ALaterReportGoesOnAndASecondReportIsIgnored) {
    engine::LogCapture log;
    Harness h;
    h.Add("permissions", Mode::Later);
    h.Add("asset packages", Mode::Later);
    h.Add("game entry", Mode::DoneAtOnce);
    h.Start();
    // One waiting report means the second step's function has not been called yet, though it was
    // added before the start.
    ASSERT_EQ(h.waiting.size(), 1u);
    EXPECT_EQ(h.chain.Running()->name, "permissions");
    h.waiting[0](StartChain::Result::Done());
    ASSERT_EQ(h.waiting.size(), 2u);
    h.waiting[0](StartChain::Result::Done());  // the same step again: no second run of the next
    // Two names rule out both mistakes a repeated report could cause: running "asset packages"
    // again, or taking the report as that step's own and going on to "game entry".
    EXPECT_EQ(h.ran, (std::vector<std::string>{"permissions", "asset packages"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "reported twice: permissions"));
    h.waiting[1](StartChain::Result::Done());
    EXPECT_EQ(h.ran, (std::vector<std::string>{"permissions", "asset packages", "game entry"}));
    EXPECT_EQ(h.finished, 1);
    EXPECT_TRUE(h.chain.Finished());
    for (const StartChain::Step& s : h.chain.Steps()) EXPECT_EQ(s.state, StartChain::State::Done) << s.name;
}

TEST(StartChainTest, ALaterFailureKeepsItsReasonAndNothingAfterRuns) {
    engine::LogCapture log;
    Harness h;
    h.Add("asset packages", Mode::Later);
    h.Add("tables", Mode::DoneAtOnce);
    h.Start();
    h.waiting[0](StartChain::Result::Failed("manifest unreadable"));
    // "tables" would report at once if it were called, so its absence shows that the chain never
    // reached it.
    EXPECT_EQ(h.ran, std::vector<std::string>{"asset packages"});
    // An assertion rather than an expectation, because the next line dereferences the pointer.
    ASSERT_NE(h.chain.FailedStep(), nullptr);
    EXPECT_EQ(h.chain.FailedStep()->reason, "manifest unreadable");
    // A step behind the failed one stays Pending; it is not marked as failed along with it.
    EXPECT_EQ(h.chain.Steps()[1].state, StartChain::State::Pending);
    EXPECT_EQ(h.failures, std::vector<std::string>{"asset packages: manifest unreadable"});
    EXPECT_EQ(h.finished, 0);
}

TEST(StartChainTest, StepsAreAddedInPlaceAndOnlyOnce) {
    engine::LogCapture log;
    StartChain chain;
    // The steps have no function, since this test is about names and positions. Add returns the
    // chain, so calls can be strung together.
    chain.Add("asset packages", nullptr).Add("tables", nullptr).Add("game entry", nullptr);
    chain.InsertBefore("asset packages", "permissions", nullptr);
    chain.InsertBefore("game entry", "reminders", nullptr);
    // A name to insert before that is not in the list puts the step at the end: "last" is expected
    // after "game entry".
    chain.InsertBefore("no such step", "last", nullptr);
    // Adding a name again leaves the list as it was and logs an error; "tables" keeps its one
    // place.
    chain.Add("tables", nullptr);
    EXPECT_EQ(chain.Names(),
              (std::vector<std::string>{"permissions", "asset packages", "tables", "reminders", "game entry", "last"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "listed twice: tables"));
    chain.Start(nullptr, nullptr);  // steps without a run count as done
    EXPECT_TRUE(chain.Finished());
}

}  // namespace
