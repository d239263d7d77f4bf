// The device hand-offs over recording doubles: the feedback mail's address, the review flow's
// logs, text sharing with its tip, and layers set down a tree. Nothing opens for real here.
#include <gtest/gtest.h>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Handoffs.h"
#include "engine/scene/World.h"
#include "frame/BaseUtil.h"
#include "frame/BuildSettings.h"

namespace {

using engine::platform::Handoffs;
using frame::BaseUtil;

// Gives each test a fresh context whose link opener and share sheet record calls instead of
// acting. The Handoffs object in ctx owns the recorders, so the raw pointers are good while ctx
// lives and the recorders are not replaced.
struct Doubles {
    engine::Context ctx;
    engine::LogCapture log;
    engine::platform::RecordingUrlOpener* urls;
    engine::platform::RecordingShareSheet* share;
    Doubles() {
        auto u = std::make_unique<engine::platform::RecordingUrlOpener>();
        auto s = std::make_unique<engine::platform::RecordingShareSheet>();
        // The raw pointers must be taken before the moves below, which leave u and s empty.
        urls = u.get(), share = s.get();
        ctx.Get<Handoffs>().SetUrlOpener(std::move(u));
        ctx.Get<Handoffs>().SetShareSheet(std::move(s));
    }
};

// Undoes the escaping, to check that the body survives the trip.
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // The length test keeps a '%' near the end from being read as a full escape; it is copied
        // as it is.
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            // Steps over the two hex digits; the loop's own step passes the '%'.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Letters and the marks -._~ stay as they are; the rest of the cases turn into upper-case hex,
// byte by byte in UTF-8. A space must become %20 and not '+', and é takes two escapes because it
// is two bytes.
TEST(BaseUtilHandoffs, EscapesAsUriData) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (Case c : {Case{"PLAYER_FEEDBACK", "PLAYER_FEEDBACK"}, Case{"a b", "a%20b"}, Case{"-._~", "-._~"},
                   Case{"&?=/+#%", "%26%3F%3D%2F%2B%23%25"}, Case{"\r\n", "%0D%0A"}, Case{"é", "%C3%A9"},
                   Case{"don't", "don%27t"}, Case{"", ""}}) {
        EXPECT_EQ(BaseUtil::EscapeDataString(c.in), c.out) << c.in;
    }
}

TEST(BaseUtilHandoffs, TheFeedbackMailOpensTheComposerWithTheInfoBlock) {
    Doubles d;
    BaseUtil::LowRateSendEmail("help@example.org");
    // Stops the test here if nothing was opened, since the next line reads the first entry.
    ASSERT_EQ(d.urls->opened.size(), 1u);
    const std::string& url = d.urls->opened[0];
    const std::string head = "mailto:help@example.org?subject=PLAYER_FEEDBACK&body=";
    // rfind from position 0 can match just at the start, so this tests that the link begins with
    // head. The cut below depends on it.
    ASSERT_EQ(url.rfind(head, 0), 0u) << url;
    // This copy also matters later: the next mail can make the opened list grow and move the
    // string that url refers to.
    std::string body = url.substr(head.size());
    // A raw '&' would end the body field early and cut the mail short.
    EXPECT_EQ(body.find_first_of(" \r\n&?"), std::string::npos);  // all escaped
    std::string expected = "\r\n*******\r\nPlease don't delete the important info below!\r\nVersion:" +
                           frame::BuildSettings::GetString("appVersion") + "\r\nPlatform:" + engine::platform::EnginePlatformName() +
                           "\r\nPackageName:" + frame::BuildSettings::GetString("packageName") + "\r\nSent from my " +
                           engine::platform::DeviceModel() + "\r\n*******\r\n";
    // Undoing the escapes must give the exact block, line ends included, so nothing was escaped
    // twice or lost.
    EXPECT_EQ(Unescape(body), expected);
    EXPECT_EQ(BaseUtil::LowRateEmailBody(), expected);

    // The '&' in the subject and the '+' and '=' in the body would change the link's meaning if
    // left raw.
    BaseUtil::SendEmail("a@b.c", "Hi & bye", "1+1=2");
    EXPECT_EQ(d.urls->opened.back(), "mailto:a@b.c?subject=Hi%20%26%20bye&body=1%2B1%3D2");
    // A composer that cannot open is told in the log, and nothing else happens.
    d.urls->failWith = "no mail client";
    BaseUtil::SendEmail("a@b.c", "s", "b");
    EXPECT_TRUE(d.log.Contains("no mail client"));
}

// A failed request must end the flow before the launch, so that case expects 0 launches. A failed
// launch still counts as one, because it was tried.
TEST(BaseUtilHandoffs, TheReviewFlowLogsWhereItFailed) {
    struct Case {
        std::string requestError, launchError;
        int launches;
        std::string logged;  // empty: no error
    };
    const Case cases[] = {
        {"", "", 1, ""},
        {"-2", "", 0, "请求审核流程失败: -2"},
        {"", "-100", 1, "启动评分弹窗失败: -100"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so log lines of an earlier case cannot satisfy a later check.
        Doubles d;
        auto review = std::make_unique<engine::platform::RecordingStoreReview>();
        // Taken before the move hands the recorder to Handoffs; the checks below read it through
        // this pointer.
        auto* r = review.get();
        r->requestError = c.requestError, r->launchError = c.launchError;
        d.ctx.Get<Handoffs>().SetStoreReview(std::move(review));
        BaseUtil::StoreRate();
        EXPECT_EQ(r->requests, 1);
        EXPECT_EQ(r->launches, c.launches);
        if (c.logged.empty()) {
            // Both failure messages contain this word, so its absence shows that neither was
            // logged.
            EXPECT_FALSE(d.log.Contains(engine::LogLevel::Error, "失败"));
        } else {
            EXPECT_TRUE(d.log.Contains(engine::LogLevel::Error, c.logged)) << c.logged;
        }
    }
}

// The results are read right after each call, so the desktop form has to call back before it
// returns. With no store address the request itself fails, with a code and not an empty reason.
TEST(BaseUtilHandoffs, TheDesktopReviewIsTheStorePage) {
    engine::platform::RecordingUrlOpener urls;
    std::vector<std::pair<bool, std::string>> results;
    auto note = [&](bool ok, std::string code) { results.emplace_back(ok, code); };
    engine::platform::UrlStoreReview none("", urls);
    none.RequestReviewFlow(note);
    EXPECT_EQ(results.back(), std::make_pair(false, std::string("NO_STORE_URL")));
    engine::platform::UrlStoreReview store("https://store.example/app", urls);
    store.RequestReviewFlow(note);
    EXPECT_TRUE(results.back().first);
    store.LaunchReviewFlow(note);
    EXPECT_TRUE(results.back().first);
    // One entry shows that the launch opened the page and the request before it did not.
    EXPECT_EQ(urls.opened, std::vector<std::string>{"https://store.example/app"});
    urls.failWith = "refused";
    // An opener's failure text is passed on as the result code, so the caller can log the cause.
    store.LaunchReviewFlow(note);
    EXPECT_EQ(results.back(), std::make_pair(false, std::string("refused")));
}

// Goes through three states in turn on one set of recorders: a share that works, one that fails,
// and a share sheet that is not available. The counts of shares and tips therefore add up from
// step to step.
TEST(BaseUtilHandoffs, SharingPutsTheTextOutAndTheTipSaysSo) {
    Doubles d;
    std::vector<std::string> tips;
    BaseUtil::SetShareTipHook([&](const std::string& title, const std::string& text) { tips.push_back(title + "|" + text); });
    BaseUtil::ShareText("I walked to Bethlehem");
    // Guards the reads of the first entry below.
    ASSERT_EQ(d.share->shared.size(), 1u);
    EXPECT_EQ(d.share->shared[0].title, "Share To");
    EXPECT_EQ(d.share->shared[0].text, "I walked to Bethlehem");
    EXPECT_EQ(tips, std::vector<std::string>{"Share To|I walked to Bethlehem"});
    EXPECT_TRUE(d.log.Contains("分享文本调用成功: I walked to Bethlehem"));

    d.share->failWith = "clipboard busy";
    BaseUtil::ShareText("again");
    EXPECT_TRUE(d.log.Contains(engine::LogLevel::Error, "分享失败: clipboard busy"));
    EXPECT_EQ(tips.size(), 1u);  // no tip for a failed share

    d.share->available = false;
    BaseUtil::ShareText("nowhere");
    EXPECT_TRUE(d.log.Contains("无法获取 Android Activity"));
    // Two and not three: the recorder also notes the failed "again", while "nowhere" was stopped
    // by the availability check and did not reach it.
    EXPECT_EQ(d.share->shared.size(), 2u);
    EXPECT_EQ(tips.size(), 1u);
}

// No recorders are set here, so the context's default forms answer.
TEST(BaseUtilHandoffs, DesktopFormsOpenNothingWithoutADisplay) {
    engine::Context ctx;
    std::string error;
    // Tests run with no video subsystem (or the headless one): neither form hands anything over.
    EXPECT_FALSE(ctx.Get<Handoffs>().Urls().Open("https://example.org", error));
    // The reason is checked too, so that a refusal for another cause does not pass for this one.
    EXPECT_EQ(error, "no display");
    EXPECT_FALSE(ctx.Get<Handoffs>().Share().Available(error));
}

// The tree has a grandchild, b under a, and a second branch, c, so a walk that stops after one
// level or one branch fails.
TEST(BaseUtilHandoffs, SetLayerRecursiveReachesEveryObjectBelow) {
    engine::Context ctx;
    auto& root = ctx.Get<engine::World>().Create("root");
    auto& a = root.CreateChild("a");
    auto& b = a.CreateChild("b");
    auto& c = root.CreateChild("c");
    // A second root beside the tree shows that the change stays below the object it was given.
    auto& outside = ctx.Get<engine::World>().Create("outside");
    BaseUtil::SetLayerRecursive(root, 8);
    for (engine::GameObject* o : {&root, &a, &b, &c}) EXPECT_EQ(o->Layer(), 8) << o->Name();
    // New objects start on layer 5 here, so 5 means untouched, and 8 above can come only from the
    // call.
    EXPECT_EQ(outside.Layer(), 5);
}

}  // namespace
