// The operator's banner prefetch: `lamplight --download-banner K` fetches archive K from the
// build's own content folder or from a real HTTP server on loopback, unpacks it into the data
// folder and exits 0; an archive the server does not have exits 1 and leaves nothing behind.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <random>
#include <thread>

#include "engine/platform/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

fs::path ScratchFolder(const char* what) {
    return fs::temp_directory_path() / (std::string("lamplight-") + what + "-" + std::to_string(std::random_device{}()));
}

int Download(int archive, const fs::path& dir, const std::string& url = {}) {
    std::vector<std::string> args{LAMPLIGHT_BIN, "--download-banner", std::to_string(archive), "--data-dir", dir.string()};
    if (!url.empty()) args.insert(args.end(), {"--content-url", url});
    engine::platform::ChildProcess game;
    std::string error;
    EXPECT_TRUE(game.Start(LAMPLIGHT_BIN, args, error)) << error;
    game.ReadRest();
    return game.Wait();
}

// Serves the build's content folder ("queBanner/<k>.zip") on a free loopback port.
class ContentServer {
public:
    ContentServer() {
        server_.set_mount_point("/", LAMPLIGHT_CONTENT_DIR);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) engine::platform::SleepMicroseconds(1000);
    }
    ~ContentServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST(DownloadBannerTest, FetchesAndUnpacksFromALoopbackServer) {
    ContentServer server;
    const fs::path dir = ScratchFolder("banner-http");
    ASSERT_EQ(Download(3, dir, server.Url()), 0);
    EXPECT_TRUE(fs::is_regular_file(dir / "QueBanner" / "3" / "201.png"));
    EXPECT_TRUE(fs::is_regular_file(dir / "QueBanner" / "3" / "300.png"));
    EXPECT_FALSE(fs::exists(dir / "QueBanner3.zip"));  // removed once unpacked
    // Already unpacked: done at once, even with the pictures' archive gone from the server.
    EXPECT_EQ(Download(3, dir, "http://127.0.0.1:1/"), 0);

    EXPECT_EQ(Download(40, dir, server.Url()), 1);  // the server answers 404
    EXPECT_FALSE(fs::exists(dir / "QueBanner40.zip"));
    EXPECT_FALSE(fs::exists(dir / "QueBanner" / "40"));
    fs::remove_all(dir);
}

TEST(DownloadBannerTest, TheBuildsOwnContentFolderIsTheDefaultServer) {
    const fs::path dir = ScratchFolder("banner-file");
    ASSERT_EQ(Download(2, dir), 0);
    EXPECT_TRUE(fs::is_regular_file(dir / "QueBanner" / "2" / "101.png"));
    fs::remove_all(dir);
}

TEST(DownloadBannerTest, RefusedConnectionFails) {
    const fs::path dir = ScratchFolder("banner-refused");
    EXPECT_EQ(Download(3, dir, "http://127.0.0.1:1/"), 1);
    EXPECT_FALSE(fs::exists(dir / "QueBanner" / "3"));
    fs::remove_all(dir);
}

}  // namespace
