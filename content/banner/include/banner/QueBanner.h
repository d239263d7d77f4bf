#pragma once
// Question-banner archives: archive k holds the pictures of questions (k-1)*100+1 .. k*100. The
// level screen asks for the next archive ahead of time; it is downloaded into the persistent data
// folder as "QueBanner{k}.zip" and unpacked into "QueBanner/k/<id>.png". Two persisted int keys
// record progress, so a run cut off between download and unpack resumes from where it was.
// An archive that can never unpack (no ZIP, over the caps, a bad checksum, a link entry) is
// deleted and its download key cleared, and the day of that is kept in a third key: the archive
// is fetched again on a later day, never twice in one day, so a broken server file costs at most
// one download a day and a mended one arrives by the next day.
#include <functional>
#include <memory>
#include <string>

#include "banner/Download.h"
#include "banner/ZipWrapper.h"
#include "engine/Routine.h"

namespace content {

// Where the archives come from and where their progress is kept. The game fills this from the
// settings store and the build settings; tests fill it with their own.
struct QueBannerSetup {
    std::string dataFolder;      // the persistent data folder
    std::string contentBaseUrl;  // the archive k is at <base>queBanner/<k>.zip
    std::function<int(const std::string&)> getInt;
    std::function<void(const std::string&, int)> setInt;
    std::function<int()> today;  // the local date as yyyyMMdd
    DownloadOptions download;
    UnzipLimits limits;
};

// Runs onFinished when an unpacking run succeeds.
class UnzipFinishedCallback : public ZipWrapper::UnzipCallback {
public:
    explicit UnzipFinishedCallback(std::function<void()> onFinished) : onFinished_(std::move(onFinished)) {}
    void OnFinished(bool result) override;

private:
    std::function<void()> onFinished_;
};

class QueBanner {
public:
    static std::string ZipKey(int idx);    // "QueBanner{k}Zip"
    static std::string UnzipKey(int idx);  // "QueBanner{k}Unzip"
    static std::string DroppedKey(int idx);  // "QueBanner{k}Dropped": the day a broken archive was deleted
    static std::string ArchiveUrl(const std::string& base, int idx);
    static std::string ArchivePath(const std::string& dataFolder, int idx);  // <data>/QueBanner{k}.zip
    static std::string PictureFolder(const std::string& dataFolder);         // <data>/QueBanner/

    // The archive to fetch ahead for a question, or 0 when none is needed (the first archives
    // ship with the game; the last ones have no successor).
    static int NextArchiveFor(int quizId, int questionCount);

    // Starts DownloadQueBanner for the archive after quizId's when it is not unpacked yet (and
    // was not deleted as broken today). Returns that archive's number, or 0 when nothing was
    // started.
    static int CheckDownloadAfterQueBanner(int quizId, int questionCount, const QueBannerSetup& setup);

    // Downloads archive idx if needed, then unpacks it if needed. `done` (optional) is told
    // whether the archive ended up unpacked.
    static engine::Routine DownloadQueBanner(int idx, QueBannerSetup setup, std::function<void(bool)> done = {});
};

}  // namespace content
