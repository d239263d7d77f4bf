#pragma once
// A/B test switches. Every installation draws a fixed number 0…99 once ("user_test_random");
// a remote table maps test names to thresholds 0…100, and a test answers "B" when the number is
// below its threshold (a threshold of 30 puts 30 % of installations into B). Without a table,
// every test answers "A".
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "frame/EventCenter.h"

namespace debug {

class TestMgr {
public:
    struct InitializeData : frame::EventData {};

    static constexpr const char* kRandomKey = "user_test_random";
    static constexpr long kTimeoutMs = 3000;

    // The address of the test table: the "testConfigUrl" setting unless replaced.
    static std::string TestConfigURL();
    static void SetTestConfigURL(const std::string& url);

    // Draws the number if there is none, reports it, fetches the table (3 s) and, whatever the
    // answer, marks itself initialised, runs the callback and announces InitializeData. The
    // answer arrives on a later frame.
    static void Init(std::function<void()> initCallback);
    static bool IsInitialized();
    static frame::EventCenter& EventCenter();

    // "A" or "B".
    static std::string Test(const std::string& key);
    static std::string Test0() { return Test("test0"); }
    static std::string Test1() { return Test("test1"); }
    static std::string Test2() { return Test("test2"); }
    static std::string Test3() { return Test("test3"); }
    static std::string Test4() { return Test("test4"); }
    static std::string Test5() { return Test("test5"); }
    static std::string Test6() { return Test("test6"); }
    static std::string Test7() { return Test("test7"); }
    static std::string Test8() { return Test("test8"); }
    static std::string Test9() { return Test("test9"); }
    static bool IsTest0() { return Test0() == "B"; }
    static bool IsTest1() { return Test1() == "B"; }
    static bool IsTest2() { return Test2() == "B"; }
    static bool IsTest3() { return Test3() == "B"; }
    static bool IsTest4() { return Test4() == "B"; }
    static bool IsTest5() { return Test5() == "B"; }
    static bool IsTest6() { return Test6() == "B"; }
    static bool IsTest7() { return Test7() == "B"; }
    static bool IsTest8() { return Test8() == "B"; }
    static bool IsTest9() { return Test9() == "B"; }

    // The loaded table (empty until a good answer came).
    static const std::map<std::string, int>& TestConfig();

    // Reads a reply of the test-table address: the table when "code" is "000000" and "data" is
    // an object of whole numbers; none with the reason otherwise (never throws).
    static std::optional<std::map<std::string, int>> ParseReply(const std::string& body, std::string& code,
                                                                std::string& data, std::string& why);

private:
    static int UserRandom();
    static void Finish();
};

}  // namespace debug
