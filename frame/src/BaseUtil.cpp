/*
 * Offers game code a set of shared helpers: the event center and random generator, the build
 * settings, coroutine control, count-down text and random number lists. The event center and the
 * generator sit in one state object fetched from the current engine::Context, while environment,
 * resource mode and editor flag are read from GameManager at each call, so a change there shows at
 * once. Coroutines are handed on to the same context's routine runner.
 */
#include "frame/BaseUtil.h"

#include <cstdio>
#include <numeric>

#include "engine/Context.h"
#include "frame/GameManager.h"

namespace frame {
namespace {
struct BaseUtilState {
    frame::EventCenter eventCenter;
    std::mt19937 random{std::random_device{}()};
};
BaseUtilState& State() { return engine::Context::Current().Get<BaseUtilState>(); }
}  // namespace

const std::map<BaseUtil::Platform, std::string> BaseUtil::PlatformStrDic = {
    {Platform::Android, "Android"}, {Platform::IOS, "IOS"}, {Platform::WebGL, "WebGL"},
    {Platform::Windows, "Windows"}, {Platform::OSX, "OSX"},
};

EventCenter& BaseUtil::EventCenter() { return State().eventCenter; }

BaseUtil::Environment BaseUtil::CurEnv() { return GameManager::Instance().env; }
int BaseUtil::CurResMode() { return GameManager::Instance().resMode; }
bool BaseUtil::IsEditor() { return GameManager::Instance().editor; }

// Matches the whole name including case: "Beta" sets out and gives true, while "beta" gives false
// and leaves out as the caller had it.
bool BaseUtil::ParseEnvironment(const std::string& text, Environment& out) {
    static const std::pair<const char*, Environment> kNames[] = {
        {"Develop", Environment::Develop}, {"Beta", Environment::Beta},
        {"PreRelease", Environment::PreRelease}, {"Release", Environment::Release}};
    for (const auto& [name, env] : kNames)
        if (text == name) {
            out = env;
            return true;
        }
    return false;
}

engine::RoutineId BaseUtil::StartCoroutine(engine::Routine routine) {
    return engine::Context::Current().Routines().Start(std::move(routine));
}

void BaseUtil::StopCoroutine(engine::RoutineId handle) { engine::Context::Current().Routines().Stop(handle); }

std::string BaseUtil::GetRemainTime(long long time, const std::string& format, bool toStr, bool keepEmpty,
                                    int keepNum) {
    if (time < 0) time = 0;  // a count-down that has run out (or a clock set forward) shows nothing left
    struct Unit {
        char letter;
        long long seconds;
        const char* suffix;
    };
    static constexpr Unit kUnits[] = {{'d', 86400, "d"}, {'H', 3600, "h"}, {'M', 60, "m"}, {'S', 1, "s"}};
    // Without unit suffixes days are never a part, even if the format asks for them, so the hours
    // take them in: 90000 seconds as "dHMS" give "25:00:00".
    auto present = [&](const Unit& u) {
        if (u.letter == 'd' && !toStr) return false;
        return format.find(u.letter) != std::string::npos;
    };

    struct Part {
        int unit;
        long long value;
    };
    std::vector<Part> parts;
    for (int i = 0; i < 4; ++i) {
        if (!present(kUnits[i])) continue;
        parts.push_back({i, time / kUnits[i].seconds});
        time %= kUnits[i].seconds;
    }
    // Only zeros in front go; one between other units stays, as in "1h 0m 5s" for 3605. A time of
    // 0 leaves no parts.
    if (!keepEmpty) {
        size_t lead = 0;
        while (lead < parts.size() && parts[lead].value == 0) ++lead;
        parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(lead));
    }
    if (keepNum > 0) {
        // Pad with higher units at 0 in front, then drop lower units from the end.
        int top = parts.empty() ? 4 : parts.front().unit;
        // Padding ignores the format and stops at days with suffixes, at hours without. Once
        // leading zeros are gone, 45 seconds with keepNum 2 become "00:45".
        while (static_cast<int>(parts.size()) < keepNum && top > (toStr ? 0 : 1)) {
            --top;
            parts.insert(parts.begin(), Part{top, 0});
        }
        while (static_cast<int>(parts.size()) > keepNum) parts.pop_back();
    }

    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += toStr ? " " : ":";
        if (toStr) {
            out += std::to_string(parts[i].value) + kUnits[parts[i].unit].suffix;
        } else {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%02lld", parts[i].value);
            out += buf;
        }
    }
    return out;
}

std::mt19937& BaseUtil::Random() { return State().random; }
void BaseUtil::SetRandomSeed(unsigned seed) { State().random.seed(seed); }

// The list holds each value from min to max once before RandomList gets it, and is cut to count
// only afterwards. A max below min or a negative count gives an empty list.
std::vector<int> BaseUtil::GetRandomNumbers(int min, int max, int count) {
    std::vector<int> all;
    if (max >= min) {
        all.resize(static_cast<size_t>(max - min + 1));
        std::iota(all.begin(), all.end(), min);
    }
    RandomList(all);
    if (count < 0) count = 0;
    if (static_cast<size_t>(count) < all.size()) all.resize(static_cast<size_t>(count));
    return all;
}

}  // namespace frame
