/*
 * Checks how banner archives are chosen, downloaded, unpacked and recorded, with real HTTP on
 * loopback and real files in a scratch folder. BannerServer offers one good archive and several
 * broken answers; QueBannerRun supplies the setup, an in-memory key store and a settable day, and
 * runs frames until a download reports back. The tests then compare three things that must agree:
 * files on disk, stored keys and the number of requests. A key that is absent and a key that is 0
 * are told apart in places, so count() and [] are not interchangeable here.
 */
#include "banner/QueBanner.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <map>

#include "ZipFixtures.h"
#include "engine/Log.h"

namespace content {
namespace {

using namespace content::testing;
namespace fs = std::filesystem;

TEST(QueBannerTest, WhichArchiveALevelAsksFor) {
    // The nonzero results are the quiz number divided by 100, rounded up, plus one: 101 to 200
    // give 3, and 201 gives 4. Numbers below 100 give 0, and so does 901, whose 11 would lie past
    // 1000 / 100 = 10.
    const std::pair<int, int> cases[] = {{99, 0},  {100, 2}, {101, 3}, {150, 3}, {200, 3},
                                         {201, 4}, {900, 10}, {901, 0}, {1, 0}};
    for (const auto& [quizId, idx] : cases) EXPECT_EQ(QueBanner::NextArchiveFor(quizId, 1000), idx) << quizId;
    EXPECT_EQ(QueBanner::ZipKey(7), "QueBanner7Zip");
    EXPECT_EQ(QueBanner::UnzipKey(7), "QueBanner7Unzip");
    EXPECT_EQ(QueBanner::ArchiveUrl("http://h/app", 3), "http://h/app/queBanner/3.zip");
    // A base address with or without its final slash must give the same URL.
    EXPECT_EQ(QueBanner::ArchiveUrl("http://h/app/", 3), "http://h/app/queBanner/3.zip");
}

// A content server on loopback with archives, an error page, a stalling route and a truncated one.
class BannerServer {
public:
    BannerServer() {
        // Needed only while the archive is built; the folder goes when the constructor ends and
        // the routes serve the bytes from good_.
        ScratchFolder tmp;
        good_ = MakeZip(tmp / "2.zip", {{"2/", ""}, {"2/101.png", "png-101"}, {"2/102.png", "png-102"}});
        server_.Get("/app/queBanner/2.zip", [this](const httplib::Request&, httplib::Response& res) {
            // Only this route counts, so Hits() says nothing about requests for the other
            // archives.
            ++hits_;
            res.set_content(good_, "application/zip");
        });
        server_.Get("/app/queBanner/3.zip", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<html>not here</html>", "text/html");
        });
        // Sends part of the body, then nothing until the client gives up.
        server_.Get("/app/queBanner/4.zip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(good_.size(), "application/zip",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         // Ten bytes go out, then up to 500 waits of 10 ms. Those
                                         // five seconds outlast the one-second stall limit in
                                         // Setup(), so the client is the one to give up.
                                         if (offset == 0) sink.write(good_.data(), 10);
                                         for (int i = 0; i < 500 && !stop_; ++i) {
                                             if (!sink.is_writable()) return false;
                                             std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                         }
                                         return false;
                                     });
        });
        // Promises the whole archive, sends half, closes.
        server_.Get("/app/queBanner/6.zip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(good_.size(), "application/zip",
                                     [this](size_t, size_t, httplib::DataSink& sink) {
                                         // The response announces the full length, so ending after
                                         // half of it must be noticed as a short body and not
                                         // taken for a complete file.
                                         sink.write(good_.data(), good_.size() / 2);
                                         return false;
                                     });
        });
        // Bound before the thread starts, so port_ is known and no longer changes when Base()
        // reads it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits at most about a second, so that requests and the destructor normally meet a server
        // that is already running.
        for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~BannerServer() {
        // Set first to release a handler still in the stalling loop; otherwise join() could wait
        // for that loop to run out.
        stop_ = true;
        server_.stop();
        thread_.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/app/"; }
    int Hits() const { return hits_; }
    const std::string& Good() const { return good_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::string good_;
    // Handlers run on the server's threads while the test thread reads the count and sets stop_,
    // hence the atomics.
    std::atomic<int> hits_{0};
    std::atomic<bool> stop_{false};
};

// The setups made here share keys and today through this, so a second Setup() sees what the first
// run stored, and changing today reaches a setup that already exists.
class QueBannerRun : public ::testing::Test {
protected:
    QueBannerSetup Setup(std::string base) {
        QueBannerSetup s;
        s.dataFolder = data.Path();
        s.contentBaseUrl = std::move(base);
        // Looks before indexing, because keys[k] would insert the key and spoil the later checks
        // that it was never set.
        s.getInt = [this](const std::string& k) { return keys.count(k) ? keys[k] : 0; };
        s.setInt = [this](const std::string& k, int v) { keys[k] = v; };
        s.today = [this] { return today; };
        s.download.timeoutMs = 5000;
        s.download.connectTimeoutMs = 2000;
        s.download.stallSeconds = 1;
        // 1048576 bytes, small enough that a modest test archive can exceed it.
        s.limits.maxUnpackedBytes = 1 << 20;
        return s;
    }
    // Runs DownloadQueBanner(idx) to its end; returns what it reported.
    bool Download(int idx, const QueBannerSetup& setup) {
        // -1 means nothing reported yet. If the callback never comes, the frame limit ends the
        // wait, the expectation fails and the result is false.
        int result = -1;
        ctx.Routines().Start(QueBanner::DownloadQueBanner(idx, setup, [&](bool ok) { result = ok ? 1 : 0; }));
        EXPECT_TRUE(RunFramesUntil(ctx, [&] { return result != -1; }));
        return result == 1;
    }
    // Nothing of archive idx is left in the data folder, and no key is set.
    void ExpectNothingFor(int idx) {
        EXPECT_FALSE(fs::exists(QueBanner::ArchivePath(data.Path(), idx))) << idx;
        for (const auto& e : fs::directory_iterator(data.Path())) {
            EXPECT_NE(e.path().extension(), ".part") << e.path();
        }
        // Uses count() because even a stored 0 would mean that the failed download had touched the
        // key.
        EXPECT_EQ(keys.count(QueBanner::ZipKey(idx)), 0u) << idx;
        EXPECT_EQ(keys.count(QueBanner::UnzipKey(idx)), 0u) << idx;
    }
    engine::Context ctx;
    ScratchFolder data;
    std::map<std::string, int> keys;
    int today = 20261230;
};

TEST_F(QueBannerRun, DownloadsUnpacksRecordsAndDeletesTheArchive) {
    BannerServer server;
    engine::LogCapture log;
    ASSERT_TRUE(Download(2, Setup(server.Base())));
    EXPECT_EQ(keys[QueBanner::ZipKey(2)], 1);
    EXPECT_EQ(keys[QueBanner::UnzipKey(2)], 1);
    EXPECT_EQ(ReadFile(data / "QueBanner/2/101.png"), "png-101");
    EXPECT_EQ(ReadFile(data / "QueBanner/2/102.png"), "png-102");
    EXPECT_FALSE(fs::exists(data / "QueBanner2.zip"));
    EXPECT_TRUE(log.Contains("开始流式下载远程题目banner图, idx=2"));
    EXPECT_TRUE(log.Contains("下载成功并已直接写入磁盘: " + (data / "QueBanner2.zip")));
    EXPECT_TRUE(log.Contains("解压成功, idx=2"));

    // Unpacked already: no second download, even with the archive file gone.
    EXPECT_TRUE(Download(2, Setup(server.Base())));
    EXPECT_EQ(server.Hits(), 1);
    // Question 100 asks for archive 2, so the 0 here means it is already unpacked, not that the
    // question has no archive.
    EXPECT_EQ(QueBanner::CheckDownloadAfterQueBanner(100, 1000, Setup(server.Base())), 0);
}

TEST_F(QueBannerRun, FailedDownloadsLeaveNoFileAndNoKey) {
    BannerServer server;
    // A port nothing listens on: bind one, then let it go.
    int closedPort = 0;
    {
        // The probe releases the port at the end of this block, so a connection to it should be
        // refused.
        httplib::Server probe;
        closedPort = probe.bind_to_any_port("127.0.0.1");
    }
    struct Case {
        const char* name;
        int idx;
        std::string base;
        const char* logged;
    };
    // Only the 404 row fixes the reason text; the others check the message up to the index, as the
    // rest depends on how the transfer broke.
    const Case cases[] = {
        {"404", 3, server.Base(), "下载失败, idx=3: HTTP 404"},
        {"stall", 4, server.Base(), "下载失败, idx=4: "},
        {"truncated", 6, server.Base(), "下载失败, idx=6: "},
        {"refused", 2, "http://127.0.0.1:" + std::to_string(closedPort) + "/app/", "下载失败, idx=2: "},
        {"missing file", 2, "file://" + (data / "nowhere") + "/", "下载失败, idx=2: "},
    };
    for (const Case& c : cases) {
        // A fresh capture per case, so a message from an earlier row can't satisfy this one.
        engine::LogCapture log;
        EXPECT_FALSE(Download(c.idx, Setup(c.base))) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.name;
        ExpectNothingFor(c.idx);
    }
}

TEST_F(QueBannerRun, TwoTriggersForOneArchiveBothEndWithIntactPictures) {
    BannerServer server;
    int ends = 0, successes = 0;
    // Both routines are started before the test runs any frames, so they overlap. Whether they
    // share a download is left open: the request count is not checked, only that both succeed with
    // whole files and no partial file remains.
    for (int i = 0; i < 2; ++i) {
        ctx.Routines().Start(QueBanner::DownloadQueBanner(2, Setup(server.Base()), [&](bool ok) {
            ++ends;
            successes += ok ? 1 : 0;
        }));
    }
    EXPECT_TRUE(RunFramesUntil(ctx, [&] { return ends == 2; }));
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(ReadFile(data / "QueBanner/2/101.png"), "png-101");
    EXPECT_EQ(keys[QueBanner::UnzipKey(2)], 1);
    for (const auto& e : fs::directory_iterator(data.Path())) EXPECT_NE(e.path().extension(), ".part");
}

TEST_F(QueBannerRun, FileBaseAddressWorksOffline) {
    ScratchFolder content;
    // MakeZip() does not create folders, so this one has to exist before the archive is written.
    fs::create_directories(content / "queBanner");
    MakeZip(content / "queBanner/7.zip", {{"7/601.png", "png-601"}});
    ASSERT_TRUE(Download(7, Setup("file://" + content.Path())));
    EXPECT_EQ(ReadFile(data / "QueBanner/7/601.png"), "png-601");
    EXPECT_EQ(keys[QueBanner::UnzipKey(7)], 1);
}

TEST_F(QueBannerRun, AnUnpackFailureOfThisMachineKeepsTheArchiveAndTheNextTriggerOnlyUnpacks) {
    // A folder where the picture goes stands for a disk that refuses the write: the archive is
    // fine, so it stays, and what was written before the failure is gone.
    BannerServer server;
    auto setup = Setup(server.Base());
    // The entries unpack in order, so 101.png is written before opening 102.png fails on this
    // folder. That makes the check for a missing 101.png a test of the cleanup.
    fs::create_directories(data / "QueBanner/2/102.png");
    EXPECT_FALSE(Download(2, setup));
    // The download stays recorded while neither the unpacked nor the dropped key exists; that
    // combination lets the next trigger go straight to unpacking.
    EXPECT_EQ(keys[QueBanner::ZipKey(2)], 1);
    EXPECT_EQ(keys.count(QueBanner::UnzipKey(2)), 0u);
    EXPECT_EQ(keys.count(QueBanner::DroppedKey(2)), 0u);
    EXPECT_TRUE(fs::exists(data / "QueBanner2.zip"));
    EXPECT_FALSE(fs::exists(data / "QueBanner/2/101.png"));
    EXPECT_EQ(server.Hits(), 1);

    fs::remove(data / "QueBanner/2/102.png");
    EXPECT_TRUE(Download(2, setup));
    EXPECT_EQ(server.Hits(), 1);  // not downloaded again
    EXPECT_EQ(ReadFile(data / "QueBanner/2/101.png"), "png-101");
    EXPECT_EQ(keys[QueBanner::UnzipKey(2)], 1);
}

// Archives that can never unpack: each is deleted with its key cleared and the reason logged,
// nothing it wrote stays, it is not fetched again that day, and the next day fetches it anew
// (here the server has mended it by then).
TEST_F(QueBannerRun, AnArchiveThatCanNeverUnpackIsDroppedAtMostOnceADay) {
    ScratchFolder tmp;
    // Must appear verbatim in the archive for WithDamagedEntry() to find it, which is why its
    // entry is stored uncompressed.
    const std::string stored = "stored picture bytes, checked by CRC-32";
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The bomb and the link are refused in the counting pass, before any write. The bad checksum
    // shows only while 702 is read, after 701 was written, so it tests removal too. The HTML page
    // has 24 bytes, enough to pass the 22-byte minimum, so its refusal comes from opening it as a
    // ZIP.
    const Case cases[] = {
        {"zip bomb", MakeZip(tmp / "a.zip", {{"8/701.png", "png-701"}, {"8/702.png", std::string(4 << 20, '\0')}}),
         "more than 1048576 bytes"},
        {"bad checksum",
         WithDamagedEntry(MakeZip(tmp / "b.zip", {{"8/701.png", "png-701"}, {"8/702.png", stored, false, true}}), stored),
         "8/702.png"},
        {"link entry", MakeZip(tmp / "c.zip", {{"8/701.png", "png-701"}, {"8/702.png", "/etc/passwd", true}}),
         "symbolic link"},
        {"no ZIP at all", "<html>maintenance</html>", "not a readable ZIP archive"},
    };
    const std::string mended = MakeZip(tmp / "m.zip", {{"8/701.png", "png-701"}, {"8/702.png", "png-702"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases all use archive 8, so keys and pictures left by the previous one would hide a
        // failure.
        keys.clear();
        fs::remove_all(data / "QueBanner");
        std::atomic<int> hits{0};
        std::atomic<bool> fixed{false};
        httplib::Server server;
        server.Get("/app/queBanner/8.zip", [&](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(fixed ? mended : c.bytes, "application/zip");
        });
        const int port = server.bind_to_any_port("127.0.0.1");
        std::thread thread([&] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto setup = Setup("http://127.0.0.1:" + std::to_string(port) + "/app/");
        // The previous case ended on the following day.
        today = 20261230;
        {
            engine::LogCapture log;
            EXPECT_FALSE(Download(8, setup));
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "题目banner压缩包无法解压, 已删除, 明天重新下载, idx=8: "));
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.reason));
        }
        EXPECT_EQ(hits, 1);
        EXPECT_FALSE(fs::exists(data / "QueBanner8.zip"));
        EXPECT_NE(keys[QueBanner::ZipKey(8)], 1);
        EXPECT_EQ(keys[QueBanner::DroppedKey(8)], 20261230);
        EXPECT_EQ(keys.count(QueBanner::UnzipKey(8)), 0u);
        // Counts regular files only; an empty folder may remain.
        EXPECT_EQ(FilesUnder(data / "QueBanner"), std::vector<std::string>{});

        // Later the same day: no download, no unpack, nothing written.
        fixed = true;
        {
            engine::LogCapture log;
            EXPECT_FALSE(Download(8, setup));
            EXPECT_TRUE(log.Contains("明天再下载, idx=8"));
            EXPECT_FALSE(log.Contains("无法解压, 已删除"));
        }
        // 650 rounds up to 7 hundreds, plus one is archive 8, the one dropped today.
        EXPECT_EQ(QueBanner::CheckDownloadAfterQueBanner(650, 1000, setup), 0);
        EXPECT_EQ(hits, 1);

        // The next day it is fetched again.
        today = 20261231;
        EXPECT_TRUE(Download(8, setup));
        EXPECT_EQ(hits, 2);
        EXPECT_EQ(ReadFile(data / "QueBanner/8/702.png"), "png-702");
        EXPECT_EQ(keys[QueBanner::UnzipKey(8)], 1);
        // Must be reached in every round, since destroying a joinable thread ends the program. The
        // checks in this loop are EXPECT and not ASSERT, which would return early.
        server.stop();
        thread.join();
    }
}

TEST_F(QueBannerRun, ARunCutOffAfterTheDownloadResumesFromTheStoredKeys) {
    // As if the process ended between download and unpack: the key and the archive are there.
    BannerServer server;
    {
        // The inner block closes the stream, so the whole archive is on disk before the check
        // looks for it.
        std::ofstream f(data / "QueBanner3.zip", std::ios::binary);
        f << server.Good();
    }
    keys[QueBanner::ZipKey(3)] = 1;
    // Question 150 asks for the archive after its own, 3.
    ASSERT_EQ(QueBanner::CheckDownloadAfterQueBanner(150, 1000, Setup(server.Base())), 3);
    // No completion callback is passed to the check, so the unpacked key serves as the signal that
    // the work is finished.
    EXPECT_TRUE(RunFramesUntil(ctx, [&] { return keys.count(QueBanner::UnzipKey(3)) == 1; }));
    // This counter covers only archive 2. A download of archive 3 would have met the 404 route,
    // and the unpacked key would not have appeared.
    EXPECT_EQ(server.Hits(), 0);
    EXPECT_EQ(ReadFile(data / "QueBanner/2/101.png"), "png-101");  // the test archive holds folder 2
    // Looked at right after the frame in which the key appeared, so the archive must be deleted by
    // the end of that frame.
    EXPECT_FALSE(fs::exists(data / "QueBanner3.zip"));
}

}  // namespace
}  // namespace content
