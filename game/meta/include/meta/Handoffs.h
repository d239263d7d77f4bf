#pragma once
// What the home screens hand to the platform: the store's review sheet, a feedback mail, a web
// page in the browser, and quitting. The defaults go through BaseUtil's device hand-offs and quit
// through the window's own close event, so the program ends as it does when the window is
// closed; tests install recorders instead (the table lives in the Context, so each test starts
// with the defaults).
#include <functional>
#include <string>

namespace meta {

struct Handoffs {
    std::function<void()> storeRate;
    std::function<void(const std::string& to, const std::string& subject)> lowRateMail;
    std::function<void(const std::string& url)> openUrl;
    std::function<void()> quit;

    static Handoffs& Current();
    static void StoreRate();
    static void LowRateSendEmail(const std::string& to, const std::string& subject);
    static void OpenURL(const std::string& url);
    static void Quit();
};

}  // namespace meta
