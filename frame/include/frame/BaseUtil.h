#pragma once
// The shared toolbox: build flags, the global event center, the routine front, count-down
// text and list shuffling.
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/Routine.h"
#include "frame/EventCenter.h"

namespace engine {
class GameObject;
}

namespace frame {

class BaseUtil {
public:
    enum class Environment { Develop = 0, Beta = 1, PreRelease = 2, Release = 3 };
    enum class Platform { Android = 0, IOS = 1, WebGL = 2, Windows = 3, OSX = 4 };
    static const std::map<Platform, std::string> PlatformStrDic;

    struct ApplicationFocusData : EventData {
        bool focus = false;
    };
    struct ApplicationPauseData : EventData {
        bool pause = false;
    };
    struct ApplicationOnDestroy : EventData {};
    struct SDKCallbackData : EventData {
        std::string str;
    };
    // A record ("Role", "Bag") could not be written; broadcast once until it saves again.
    struct SaveFailedData : EventData {
        std::string record;
        bool diskFull = false;
    };

    // The global event center of application lifecycle events.
    static frame::EventCenter& EventCenter();

    static Environment CurEnv();
    static bool IsDebug() { return static_cast<int>(CurEnv()) < 2; }
    static int CurResMode();
    static bool IsEditor();
    static Platform CurPlatform() { return Platform::Android; }
    // Parses "Develop", "Beta", "PreRelease" or "Release"; false for anything else.
    static bool ParseEnvironment(const std::string& text, Environment& out);

    static engine::RoutineId StartCoroutine(engine::Routine routine);
    static void StopCoroutine(engine::RoutineId handle);

    // Count-down text: format letters d (only with toStr), H, M, S.
    static std::string GetRemainTime(long long time, const std::string& format, bool toStr, bool keepEmpty = true,
                                     int keepNum = 0);

    // The process's random source; tests seed it for repeatable draws.
    static std::mt19937& Random();
    static void SetRandomSeed(unsigned seed);

    // Fisher–Yates: for each i draw j in [i, n-1] and swap. Returns the same list.
    template <class T>
    static std::vector<T>& RandomList(std::vector<T>& list) {
        const size_t n = list.size();
        for (size_t i = 0; i + 1 < n; ++i) {
            std::uniform_int_distribution<size_t> pick(i, n - 1);
            std::swap(list[i], list[pick(Random())]);
        }
        return list;
    }
    // The integers min..max shuffled, first count of them (count must not exceed their number).
    static std::vector<int> GetRandomNumbers(int min, int max, int count);

    // A play function for the tweens the layout defines on `go` (all of them, or those of
    // `id`): each call restarts them from the beginning; the callback (the one given here, or
    // a new one passed to the play function) runs once when all of them have completed.
    // ---- device hand-offs (engine::platform::Handoffs; tests install its recording doubles)

    // Sets the drawing layer of `go` and of every object below it.
    static void SetLayerRecursive(engine::GameObject& go, int layer);
    // The store's review flow over the "storeUrl" build setting; failures are logged.
    static void StoreRate();
    // Opens the mail composer: "mailto:" + email + "?subject=" + escaped subject + "&body=" + escaped body.
    static void SendEmail(const std::string& email, const std::string& subject, const std::string& body);
    // The feedback mail with the version, platform, package and device filled in.
    static void LowRateSendEmail(const std::string& email);
    static std::string LowRateEmailBody();
    // Percent-encodes everything but letters, digits and "-._~" (UTF-8 bytes, upper-case hex).
    static std::string EscapeDataString(const std::string& text);
    // Offers the text to share ("Share To"); on the desktop it goes to the clipboard and the
    // share tip (installed by the common dialogs) tells the player so.
    static void ShareText(const std::string& text);
    static constexpr const char* kShareTitle = "Share To";
    using ShareTipHook = std::function<void(const std::string& title, const std::string& text)>;
    static void SetShareTipHook(ShareTipHook hook);

    using DoTwnFunc = std::function<void(std::function<void()> callback)>;
    static DoTwnFunc GetDoTwnFunc(engine::GameObject& go, std::function<void()> callback = nullptr,
                                  const std::string& id = "");
};

}  // namespace frame
