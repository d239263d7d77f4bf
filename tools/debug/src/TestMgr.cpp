/*
 * Fetches the A/B table over HTTP and answers the tests from it. Init starts a TableRequest, whose
 * worker thread downloads the reply and posts it to the main thread; there ParseReply checks it,
 * the table is stored and Finish tells the waiting code. The worker does not touch State, which
 * belongs to the current Context. Test reads the stored number and the table at each call, so an
 * answer can change from "A" to "B" once the table arrives.
 */
#include "debug/TestMgr.h"

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "analytics/LogMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/SettingsStore.h"
#include "frame/BuildSettings.h"

namespace debug {
namespace {

using Store = engine::SettingsStore;

// One GET of the test table on a worker thread; the answer is posted whole to the main thread.
class TableRequest {
public:
    struct Answer {
        bool ok = false;
        std::string body, error;
    };
    TableRequest(const std::string& url, std::function<void(const Answer&)> done) {
        // Looked up before the thread starts, so the worker need not ask for the current Context.
        engine::MainThreadDispatcher* main = &engine::Context::Current().MainThread();
        thread_ = std::thread([this, url, done = std::move(done), main] {
            Answer a = Get(url);
            if (cancel_.load()) return;
            // The posted work holds copies of the callback and the answer and no pointer to this
            // request, so it can still run after the request is destroyed.
            main->Post([done, a] { done(a); });
        });
    }
    // The flag goes up first so that Progress can abort a running transfer; the join then ends
    // soon. The worker uses members of this object, so it must finish before they are destroyed.
    ~TableRequest() {
        cancel_.store(true);
        if (thread_.joinable()) thread_.join();
    }

private:
    static size_t Write(char* data, size_t size, size_t n, void* user) {
        auto* body = static_cast<std::string*>(user);
        // Returning fewer bytes than were offered makes libcurl fail the transfer. With 60000
        // bytes held, a chunk of 6000 would pass the 65536 limit and is refused.
        if (body->size() + size * n > kMaxBody) return 0;
        body->append(data, size * n);
        return size * n;
    }
    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        // A nonzero result tells libcurl to abort.
        return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
    }
    Answer Get(const std::string& url) {
        Answer a;
        if (url.empty()) {
            a.error = "no address";
            return a;
        }
        static std::once_flag once;
        // The global set-up must run once even if two requests start on different threads.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
        if (!curl) {
            a.error = "cannot start an HTTP request";
            return a;
        }
        // libcurl keeps only the pointer to this list, so the list has to live until the transfer
        // is over.
        std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(
            curl_slist_append(nullptr, "Content-Type: application/json"), curl_slist_free_all);
        char errorText[CURL_ERROR_SIZE] = {0};
        curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, TestMgr::kTimeoutMs);
        curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, TestMgr::kTimeoutMs);
        // Keeps libcurl from using signals for its timeouts, which is needed off the main thread.
        curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Write);
        curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &a.body);
        // Progress is called only when this option is 0; without it a cancel would wait for the
        // timeout.
        curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &cancel_);
        const CURLcode rc = curl_easy_perform(curl.get());
        if (rc != CURLE_OK) {
            // The buffer can stay empty on failure, and then the general text for the code is
            // used.
            a.error = errorText[0] ? errorText : curl_easy_strerror(rc);
            return a;
        }
        long status = 0;
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
        // A transfer that ends with a status like 500 is still CURLE_OK, so the status needs its
        // own check.
        if (status < 200 || status >= 300) {
            a.error = "HTTP " + std::to_string(status);
            return a;
        }
        a.ok = true;
        return a;
    }
    static constexpr size_t kMaxBody = 64 * 1024;  // a table of a few tests; more is not one
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};

struct State {
    std::optional<std::string> url;
    std::map<std::string, int> testConfig;
    std::function<void()> initCallback;
    bool initialized = false;
    frame::EventCenter events;
    std::unique_ptr<TableRequest> request;
};

State& S() { return engine::Context::Current().Get<State>(); }

// A string comes back without its JSON quotes, so the code can be compared directly; other values
// come back as JSON text.
std::string Text(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

}  // namespace

std::string TestMgr::TestConfigURL() {
    State& s = S();
    // An address set to empty text still counts as set and does not fall back to the setting; the
    // request then fails with "no address".
    return s.url ? *s.url : frame::BuildSettings::GetString("testConfigUrl");
}

void TestMgr::SetTestConfigURL(const std::string& url) { S().url = url; }

bool TestMgr::IsInitialized() { return S().initialized; }
frame::EventCenter& TestMgr::EventCenter() { return S().events; }
const std::map<std::string, int>& TestMgr::TestConfig() { return S().testConfig; }

int TestMgr::UserRandom() {
    if (!Store::HasKey(kRandomKey)) {
        std::random_device device;
        Store::SetInt(kRandomKey, static_cast<int>(std::uniform_int_distribution<int>(0, 99)(device)));
    }
    return Store::GetInt(kRandomKey, 0);
}

std::string TestMgr::Test(const std::string& key) {
    // Read before the lookup, so the first call draws and stores the number even when no table is
    // loaded.
    const int number = UserRandom();
    const auto& table = S().testConfig;
    auto it = table.find(key);
    return it != table.end() && number < it->second ? "B" : "A";
}

std::optional<std::map<std::string, int>> TestMgr::ParseReply(const std::string& body, std::string& code,
                                                             std::string& data, std::string& why) {
    // Both outputs are filled before the reply is judged, so the caller can log them for a refused
    // reply too.
    code.clear();
    data.clear();
    // With exceptions switched off, bad JSON gives a discarded value instead of a throw.
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    if (auto c = reply.find("code"); c != reply.end()) code = Text(*c);
    auto d = reply.find("data");
    if (d != reply.end()) data = Text(*d);
    if (d == reply.end() || d->is_null() || code != "000000") {
        why = "no table in the answer";
        return std::nullopt;
    }
    if (!d->is_object()) {
        why = "\"data\" is not an object";
        return std::nullopt;
    }
    std::map<std::string, int> table;
    for (const auto& [name, value] : d->items()) {
        // The range is tested as long long before the value is read as int: 99999999999 is
        // refused, not cut down. One bad entry refuses the whole table.
        if (!value.is_number_integer() || value.get<long long>() < INT32_MIN || value.get<long long>() > INT32_MAX) {
            why = "\"" + name + "\" is not a whole number";
            return std::nullopt;
        }
        table[name] = value.get<int>();
    }
    return table;
}

void TestMgr::Init(std::function<void()> initCallback) {
    State& s = S();
    s.initCallback = std::move(initCallback);
    LogMgr::SetTestContent({{"userRand", std::to_string(UserRandom())}});
    const std::string url = TestConfigURL();
    engine::Log::Info("TestMgr: LoadAdTestConfig, url=" + url);
    // Assigning the new request destroys an earlier one, which cancels it and waits for its
    // thread.
    s.request = std::make_unique<TableRequest>(url, [](const TableRequest::Answer& a) {
        State& st = S();
        if (!a.ok) {
            engine::Log::Error("TestMgr: LoadAdTestConfig error: " + a.error);
        } else {
            std::string code, data, why;
            auto table = ParseReply(a.body, code, data, why);
            if (!code.empty() || !data.empty())
                engine::Log::Info("TestMgr: LoadAdTestConfig, code=" + code + ", value=" + data);
            if (table) {
                // Stored before the loop below, because Test reads the table from State. The loop
                // reports all ten names, and those the table lacks go out as "A".
                st.testConfig = *table;
                engine::Log::Info("TestMgr: LoadAdTestConfig, _testConfig=" + nlohmann::json(st.testConfig).dump());
                LogMgr::LogContent content;
                for (int i = 0; i < 10; ++i) content["test" + std::to_string(i)] = Test("test" + std::to_string(i));
                LogMgr::SetTestContent(content);
            } else {
                engine::Log::Error("TestMgr: LoadAdTestConfig error: " + a.body);
            }
        }
        // Stands after both branches, so a failed request completes the initialisation as well.
        Finish();
    });
}

void TestMgr::Finish() {
    State& s = S();
    // Set before the callback and the broadcast, so code run by either already sees
    // IsInitialized() as true.
    s.initialized = true;
    // The request's thread has posted its last work; it is joined on the next Init or at exit.
    if (auto cb = s.initCallback) cb();
    s.events.Broadcast(InitializeData{});
}

}  // namespace debug
