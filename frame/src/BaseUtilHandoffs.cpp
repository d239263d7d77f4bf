// The device hand-offs of BaseUtil: store review, feedback mail, text sharing, layers.
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Handoffs.h"
#include "engine/scene/GameObject.h"
#include "frame/BaseUtil.h"
#include "frame/BuildSettings.h"

namespace frame {

namespace {

engine::platform::Handoffs& Handoffs() { return engine::Context::Current().Get<engine::platform::Handoffs>(); }

struct ShareTip {
    BaseUtil::ShareTipHook hook;
};

// Replaces each "{i}" with values[i], wherever and however often it occurs. The search goes on
// behind the inserted text, so a value that contains its own placeholder can't make the loop run
// forever.
std::string Fill(std::string text, const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        std::string key = "{" + std::to_string(i) + "}";
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + values[i].size()))
            text.replace(at, key.size(), values[i]);
    }
    return text;
}

}  // namespace

void BaseUtil::SetLayerRecursive(engine::GameObject& go, int layer) {
    go.SetLayer(layer);
    for (auto& child : go.Children()) SetLayerRecursive(*child, layer);
}

// Works in two steps: the review dialog is launched only from the callback of a successful
// request. That callback holds review by reference, so the object must outlive the pending
// request. Failures are only logged; the caller learns nothing of them.
void BaseUtil::StoreRate() {
    auto& review = Handoffs().Review(BuildSettings::GetString("storeUrl"));
    review.RequestReviewFlow([&review](bool ok, std::string code) {
        if (!ok) {
            engine::Log::Error("请求审核流程失败: " + code);
            return;
        }
        review.LaunchReviewFlow([](bool launched, std::string launchCode) {
            if (!launched) engine::Log::Error("启动评分弹窗失败: " + launchCode);
        });
    });
}

// Percent-encodes byte by byte, leaving only the unreserved URL characters as they are: a space
// becomes "%20", and a two-byte UTF-8 character becomes two escapes. The loop variable is unsigned
// because a negative char would give a negative index into hex.
std::string BaseUtil::EscapeDataString(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void BaseUtil::SendEmail(const std::string& email, const std::string& subject, const std::string& body) {
    // Subject and body are escaped so that an "&" or a line break in them stays part of the field
    // instead of ending it.
    std::string url = "mailto:" + email + "?subject=" + EscapeDataString(subject) + "&body=" + EscapeDataString(body);
    std::string error;
    if (!Handoffs().Urls().Open(url, error)) engine::Log::Warning("mail composer not opened: " + error);
}

// The values fill {0} to {3} by position, so their order must follow the text.
std::string BaseUtil::LowRateEmailBody() {
    return Fill("\r\n*******\r\nPlease don't delete the important info below!\r\nVersion:{0}\r\nPlatform:{1}\r\nPackageName:{2}\r\nSent from my {3}\r\n*******\r\n",
                {BuildSettings::GetString("appVersion"), engine::platform::EnginePlatformName(), BuildSettings::GetString("packageName"),
                 engine::platform::DeviceModel()});
}

void BaseUtil::LowRateSendEmail(const std::string& email) { SendEmail(email, "PLAYER_FEEDBACK", LowRateEmailBody()); }

void BaseUtil::SetShareTipHook(ShareTipHook hook) { engine::Context::Current().Get<ShareTip>().hook = std::move(hook); }

// The hook runs last, and only when the sheet reports success; both failure paths log and return
// before it. An unset hook is skipped.
void BaseUtil::ShareText(const std::string& text) {
    auto& sheet = Handoffs().Share();
    std::string error;
    if (!sheet.Available(error)) {
        // Nothing to share from (the desktop without a display).
        engine::Log::Warning("无法获取 Android Activity");
        return;
    }
    if (!sheet.ShareText(kShareTitle, text, error)) {
        engine::Log::Error("分享失败: " + error);
        return;
    }
    engine::Log::Info("分享文本调用成功: " + text);
    if (auto& hook = engine::Context::Current().Get<ShareTip>().hook) hook(kShareTitle, text);
}

}  // namespace frame
