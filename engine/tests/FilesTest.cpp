/*
 * Checks whole-file reads and atomic replacement against a real temporary directory. The fixture
 * gives each test a fresh directory and a path in it where nothing exists yet, then removes the
 * whole tree. Replacement is watched through its temporary, the target name plus ".tmp": it must
 * be gone after a success or a write cut short, and the target must keep its old text after a
 * failure.
 */
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/Context.h"

namespace fs = std::filesystem;
namespace platform = engine::platform;

namespace {

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lamplight-files-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        path = (dir / "Bag").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void; after a failed
    // read the text is still returned and compared.
    std::string Read() {
        std::string text, error;
        EXPECT_EQ(platform::ReadWholeFile(path, text, error), platform::ReadStatus::Ok) << error;
        return text;
    }
    engine::Context ctx;
    fs::path dir;
    std::string path;
};

TEST_F(FilesTest, AtomicWriteReplacesAndLeavesNoTemporary) {
    std::string error;
    ASSERT_TRUE(platform::WriteFileAtomic(path, "old", error)) << error;
    ASSERT_TRUE(platform::WriteFileAtomic(path, std::string(100000, 'n'), error)) << error;
    EXPECT_EQ(Read(), std::string(100000, 'n'));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(FilesTest, FailedWritesKeepTheOldFile) {
    std::string error;
    ASSERT_TRUE(platform::WriteFileAtomic(path, "old", error));

    platform::SetWriteLimitForTests(2);  // the disk fills up in the middle of the new text
    EXPECT_FALSE(platform::WriteFileAtomic(path, "new text", error));
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    EXPECT_EQ(Read(), "old");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // Lifted so that the next failure comes from the blocked temporary and not from the limit.
    platform::SetWriteLimitForTests(std::nullopt);

    fs::create_directories(path + ".tmp");  // the temporary cannot even be created
    // The first failure left its message here, which would satisfy the check below by itself.
    error.clear();
    EXPECT_FALSE(platform::WriteFileAtomic(path, "new text", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read(), "old");
}

TEST_F(FilesTest, ReadTellsMissingFromUnreadable) {
    std::string text, error;
    EXPECT_EQ(platform::ReadWholeFile(path, text, error), platform::ReadStatus::Missing);
    fs::create_directories(path);  // exists, but is no file
    EXPECT_EQ(platform::ReadWholeFile(path, text, error), platform::ReadStatus::Failed);
    EXPECT_FALSE(error.empty());
}

}  // namespace
