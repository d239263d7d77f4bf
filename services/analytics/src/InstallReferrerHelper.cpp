/*
 * Asks the platform once per install where the install came from and keeps the campaign parameters
 * as user properties. StartIfFirstRun sets a stored flag and opens the connection; the setup
 * callback reads the referrer, closes the connection and hands the text to CampaignProperties.
 * That parser keeps pairs that mention "utm" and do not collide with known properties, and a
 * non-empty result goes to TDAMgr::UserSet.
 */
#include "analytics/InstallReferrerHelper.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "analytics/TDAMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/InstallReferrer.h"
#include "engine/platform/SettingsStore.h"

namespace {

// Holds the client beyond StartConnection, because the setup callback reads the referrer from it.
struct ReferrerState {
    std::unique_ptr<engine::platform::InstallReferrerClient> client;
};

ReferrerState& State() {
    return engine::Context::Current().Get<ReferrerState>();
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return text;
}

int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Percent-decoding of a URL component; a '%' not followed by two hex digits stays as it is.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Needs two characters after the '%': in "%41" index 2 is still inside, and 4 * 16 + 1 =
        // 65 gives 'A'. A '%' at the end, as in "50%", is copied. A '+' is also copied, not turned
        // into a space.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

void OnSetupFinished(int code) {
    ReferrerState& state = State();
    if (code != engine::platform::InstallReferrerClient::kOk || !state.client) {
        engine::Log::Info("InstallReferrerHelper: setup finished with response code " + std::to_string(code));
        return;
    }
    // The text is copied out before the connection is closed.
    const std::string referrer = state.client->InstallReferrer();
    state.client->EndConnection();
    const analytics::Json properties = InstallReferrerHelper::CampaignProperties(referrer);
    engine::Log::Info("InstallReferrerHelper: " + std::to_string(properties.size()) + " campaign parameters");
    if (!properties.empty()) TDAMgr::UserSet(properties);
}

}  // namespace

void InstallReferrerHelper::StartIfFirstRun() {
    if (engine::SettingsStore::HasKey("install_referrer")) return;
    engine::Log::Info("InstallReferrerHelper: 开始监听安装来源");
    // Stored before the connection is tried, so a failed setup is not repeated at the next start.
    engine::SettingsStore::SetInt("install_referrer", 1);
    ReferrerState& state = State();
    state.client = engine::platform::CreateInstallReferrerClient();
    state.client->StartConnection(
        {[](int code) { OnSetupFinished(code); },
         [] { engine::Log::Info("InstallReferrerHelper: the install-referrer service disconnected"); }});
}

// Splits at '&' and at the first '='. For "utm_source=my%20ad&x=1" the result is {"utm_source":
// "my ad"}; x is dropped because neither its key nor its value contains "utm". Only values are
// percent-decoded.
analytics::Json InstallReferrerHelper::CampaignProperties(const std::string& referrer) {
    analytics::Json kept = analytics::Json::object();
    size_t start = 0;
    while (start <= referrer.size()) {
        size_t end = referrer.find('&', start);
        if (end == std::string::npos) end = referrer.size();
        const std::string pair = referrer.substr(start, end - start);
        // Steps past the '&', or to size + 1 after the last pair, which ends the loop. A trailing
        // '&' gives one empty pair, skipped below.
        start = end + 1;
        const size_t eq = pair.find('=');
        if (pair.empty() || eq == 0) continue;
        const std::string key = pair.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : Unescape(pair.substr(eq + 1));
        if (Lower(key).find("utm") == std::string::npos && Lower(value).find("utm") == std::string::npos) continue;
        // A referrer never replaces what the game itself reports under that name.
        if (TDAMgr::IsGameProperty(key) || TDAMgr::UserProperties().contains(key)) continue;
        // A key that occurs twice keeps its last value.
        kept[key] = value;
    }
    return kept;
}
