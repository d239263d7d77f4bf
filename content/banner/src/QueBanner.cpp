/*
 * Decides which picture archive to fetch ahead, then downloads and unpacks it in a coroutine.
 * Progress lives in persisted keys read and written through QueBannerSetup, so each run skips the
 * steps an earlier one finished. CheckDownloadAfterQueBanner is the trigger and starts
 * DownloadQueBanner, which waits for a DownloadTask, hands the archive to ZipWrapper and then
 * settles the keys according to the outcome.
 */
#include "banner/QueBanner.h"

#include <filesystem>
#include <system_error>

#include "engine/Context.h"
#include "engine/Log.h"

namespace content {

namespace fs = std::filesystem;

void UnzipFinishedCallback::OnFinished(bool result) {
    if (result && onFinished_) onFinished_();
}

std::string QueBanner::ZipKey(int idx) { return "QueBanner" + std::to_string(idx) + "Zip"; }
std::string QueBanner::UnzipKey(int idx) { return "QueBanner" + std::to_string(idx) + "Unzip"; }
std::string QueBanner::DroppedKey(int idx) { return "QueBanner" + std::to_string(idx) + "Dropped"; }

namespace {
// Without a clock the date is 0, which turns the one-day wait off.
int Today(const QueBannerSetup& setup) { return setup.today ? setup.today() : 0; }

// A broken archive was deleted today: it is not fetched again before tomorrow.
bool WaitsForTomorrow(int idx, const QueBannerSetup& setup) {
    // A download key of 1 means the archive is already recorded as downloaded, so unpacking may go
    // on whatever day is stored.
    const int today = Today(setup);
    return today != 0 && setup.getInt(QueBanner::ZipKey(idx)) != 1 && setup.getInt(QueBanner::DroppedKey(idx)) == today;
}
}  // namespace

std::string QueBanner::ArchiveUrl(const std::string& base, int idx) {
    std::string url = base;
    if (!url.empty() && url.back() != '/') url += '/';
    return url + "queBanner/" + std::to_string(idx) + ".zip";
}

std::string QueBanner::ArchivePath(const std::string& dataFolder, int idx) {
    return dataFolder + "/QueBanner" + std::to_string(idx) + ".zip";
}

std::string QueBanner::PictureFolder(const std::string& dataFolder) { return dataFolder + "/QueBanner/"; }

// Rounds the question up to its archive and adds one: 100 gives 199 / 100 + 1 = 2, and 101 gives
// 200 / 100 + 1 = 3. With 1000 questions, 900 still gives 10, while 99 and 901 give 0.
int QueBanner::NextArchiveFor(int quizId, int questionCount) {
    if (quizId < 100 || quizId > questionCount - 100) return 0;
    return (quizId + 99) / 100 + 1;
}

int QueBanner::CheckDownloadAfterQueBanner(int quizId, int questionCount, const QueBannerSetup& setup) {
    const int idx = NextArchiveFor(quizId, questionCount);
    if (idx == 0 || setup.getInt(UnzipKey(idx)) == 1 || WaitsForTomorrow(idx, setup)) return 0;
    engine::Context::Current().Routines().Start(DownloadQueBanner(idx, setup));
    return idx;
}

// The setup is taken by value because the coroutine lives on across frames after its caller has
// returned.
engine::Routine QueBanner::DownloadQueBanner(int idx, QueBannerSetup setup, std::function<void(bool)> done) {
    const std::string archive = ArchivePath(setup.dataFolder, idx);
    if (WaitsForTomorrow(idx, setup)) {
        engine::Log::Info("题目banner压缩包今天已因无法解压删除过, 明天再下载, idx=" + std::to_string(idx));
        if (done) done(false);
        co_return;
    }
    if (setup.getInt(ZipKey(idx)) != 1) {
        engine::Log::Info("开始流式下载远程题目banner图, idx=" + std::to_string(idx));
        auto task = std::make_unique<DownloadTask>(ArchiveUrl(setup.contentBaseUrl, idx), archive, setup.download);
        co_await engine::WaitUntil{[&task] { return task->Done(); }};
        // Copied because Result() refers into the task, which the next line destroys.
        const DownloadResult result = task->Result();
        task.reset();
        if (!result.ok) {
            engine::Log::Error("下载失败, idx=" + std::to_string(idx) + ": " + result.error);
            if (done) done(false);
            co_return;
        }
        // Set only once the file is in place, so an interrupted download starts over instead of
        // being taken for complete.
        setup.setInt(ZipKey(idx), 1);
        engine::Log::Info("下载成功并已直接写入磁盘: " + archive);
    }
    if (setup.getInt(UnzipKey(idx)) == 1) {
        if (done) done(true);
        co_return;
    }
    bool unpacked = false;
    // Capturing by reference works because these locals stay in the coroutine frame while it
    // awaits the unpacking. The key is stored before the archive is deleted, so a cut between the
    // two leaves a spare file rather than a lost result.
    auto callback = std::make_shared<UnzipFinishedCallback>([&] {
        unpacked = true;
        setup.setInt(UnzipKey(idx), 1);
        std::error_code ec;
        fs::remove(archive, ec);
        engine::Log::Info("解压成功, idx=" + std::to_string(idx));
    });
    auto failure = std::make_shared<UnzipFailure>();
    co_await ZipWrapper::UnzipFileAsync(archive, PictureFolder(setup.dataFolder), "", callback, setup.limits, failure);
    std::error_code ec;
    // A missing file is handled first: it needs a new download but is not a broken archive, so no
    // day is recorded and the next trigger may fetch it at once.
    if (!unpacked && !fs::exists(archive, ec)) {
        // The key says downloaded but the file is gone: only a new download can help.
        setup.setInt(ZipKey(idx), 0);
        engine::Log::Warning("题目banner压缩包不存在, 下次重新下载, idx=" + std::to_string(idx));
    } else if (!unpacked && failure->archiveAtFault) {
        // Unpacking it again can never succeed. The file goes and the next day fetches it anew;
        // a failure of this machine (a full disk) keeps the archive for the next trigger.
        fs::remove(archive, ec);
        setup.setInt(ZipKey(idx), 0);
        const int today = Today(setup);
        // The day is stored and logged once per date; the test for 0 keeps the warning when there
        // is no clock.
        if (setup.getInt(DroppedKey(idx)) != today || today == 0) {
            setup.setInt(DroppedKey(idx), today);
            engine::Log::Warning("题目banner压缩包无法解压, 已删除, 明天重新下载, idx=" + std::to_string(idx) + ": " +
                                 failure->reason);
        }
    }
    if (done) done(unpacked);
}

}  // namespace content
