// libcurl is loaded when the first HTTP request is made, not with the program: it and the TLS,
// Kerberos and directory libraries it brings (some thirty) cost every start about 6 ms of
// loading, and a start sends nothing. These are the libcurl functions the game calls; each
// forwards to the library, opened once. Without the library a request fails as curl's would
// (no handle, CURLE_FAILED_INIT), and that is logged once.
#define CURL_DISABLE_TYPECHECK  // the definitions below, not the checking macros
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstring>

#include "engine/Log.h"

namespace {

struct Curl {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    time_t (*getdate)(const char*, const time_t*) = nullptr;
};

template <class F>
bool Find(void* lib, const char* name, F& out) {
    void* symbol = dlsym(lib, name);
    if (symbol) std::memcpy(&out, &symbol, sizeof out);
    return symbol != nullptr;
}

const Curl& Lib() {
    static const Curl curl = [] {
        Curl c;
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        const char* why = lib ? nullptr : dlerror();
        if (lib && !(Find(lib, "curl_global_init", c.globalInit) && Find(lib, "curl_easy_init", c.easyInit) &&
                     Find(lib, "curl_easy_setopt", c.easySetopt) && Find(lib, "curl_easy_perform", c.easyPerform) &&
                     Find(lib, "curl_easy_cleanup", c.easyCleanup) && Find(lib, "curl_easy_getinfo", c.easyGetinfo) &&
                     Find(lib, "curl_easy_strerror", c.easyStrerror) && Find(lib, "curl_slist_append", c.slistAppend) &&
                     Find(lib, "curl_slist_free_all", c.slistFreeAll) && Find(lib, "curl_getdate", c.getdate))) {
            why = "a function is missing from it";
            c = Curl{};
        }
        if (why) engine::Log::Error(std::string("HTTP: libcurl cannot be loaded (") + why + "); no request can be made");
        return c;
    }();
    return curl;
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
    const Curl& c = Lib();
    return c.globalInit ? c.globalInit(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void) {
    const Curl& c = Lib();
    return c.easyInit ? c.easyInit() : nullptr;
}

// The option's number tells the type of its value, as in libcurl itself.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    const Curl& c = Lib();
    if (!c.easySetopt || !handle) return CURLE_BAD_FUNCTION_ARGUMENT;
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = c.easySetopt(handle, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        result = c.easySetopt(handle, option, va_arg(args, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        result = c.easySetopt(handle, option, va_arg(args, void (*)()));
    } else if (option < CURLOPTTYPE_BLOB) {
        result = c.easySetopt(handle, option, va_arg(args, curl_off_t));
    } else {
        result = c.easySetopt(handle, option, va_arg(args, void*));
    }
    va_end(args);
    return result;
}

CURLcode curl_easy_perform(CURL* handle) {
    const Curl& c = Lib();
    return c.easyPerform && handle ? c.easyPerform(handle) : CURLE_FAILED_INIT;
}

void curl_easy_cleanup(CURL* handle) {
    const Curl& c = Lib();
    if (c.easyCleanup && handle) c.easyCleanup(handle);
}

// Every piece of information is given back through a pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    const Curl& c = Lib();
    if (!c.easyGetinfo || !handle) return CURLE_BAD_FUNCTION_ARGUMENT;
    va_list args;
    va_start(args, info);
    void* out = va_arg(args, void*);
    va_end(args);
    return c.easyGetinfo(handle, info, out);
}

const char* curl_easy_strerror(CURLcode code) {
    const Curl& c = Lib();
    return c.easyStrerror ? c.easyStrerror(code) : "libcurl is not loaded";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    const Curl& c = Lib();
    return c.slistAppend ? c.slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
    const Curl& c = Lib();
    if (c.slistFreeAll) c.slistFreeAll(list);
}

time_t curl_getdate(const char* text, const time_t* unused) {
    const Curl& c = Lib();
    return c.getdate ? c.getdate(text, unused) : -1;
}

}  // extern "C"
