#include "frame/RecordValue.h"

#include <gtest/gtest.h>

#include <cstdlib>

using frame::DateTime;
using frame::RecordValue;
using namespace std::chrono;

namespace {

class RecordValueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "Asia/Shanghai", 1);  // UTC+8 all year
        tzset();
    }
};

DateTime Utc(int y, unsigned m, unsigned d, int h, int mi, int s, long long ns = 0) {
    return time_point_cast<system_clock::duration>(sys_days(year(y) / month(m) / day(d)) + hours(h) +
                                                   minutes(mi) + seconds(s) + nanoseconds(ns));
}

TEST_F(RecordValueTest, DatesAreWrittenAsLocalTimeWithFractionAndOffset) {
    EXPECT_EQ(frame::FormatIso8601(Utc(2026, 12, 29, 0, 30, 15, 123456700)),
              "2026-12-29T08:30:15.1234567+08:00");
    EXPECT_EQ(frame::FormatIso8601(Utc(2026, 12, 31, 16, 0, 0)), "2027-01-01T00:00:00.0000000+08:00");
}

TEST_F(RecordValueTest, IsoTextsParseToTheSameMoment) {
    struct Case {
        const char* text;
        std::optional<DateTime> moment;
    } cases[] = {
        {"2026-12-29T08:30:15.1234567+08:00", Utc(2026, 12, 29, 0, 30, 15, 123456700)},
        {"2026-12-29T00:30:15Z", Utc(2026, 12, 29, 0, 30, 15)},
        {"2026-12-29T00:30:15.5-05:30", Utc(2026, 12, 29, 6, 0, 15, 500000000)},
        {"2026-12-29T08:30:15", Utc(2026, 12, 29, 0, 30, 15)},  // no offset: local time
        {"2028-02-29T00:00:00Z", Utc(2028, 2, 29, 0, 0, 0)},
        {"2026-02-29T00:00:00Z", std::nullopt},
        {"2026-12-29 08:30:15", std::nullopt},
        {"2026-12-29T24:00:00Z", std::nullopt},
        {"2026-12-29T08:30:15+08", std::nullopt},
        {"2026-12-29T08:30:15Zjunk", std::nullopt},
        {"2026-12-29T08:30:15.", std::nullopt},
        {"0001-01-01T00:00:00Z", std::nullopt},  // outside what the clock holds: stays a string
        {"20261229", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(frame::ParseIso8601(c.text), c.moment) << c.text;
}

TEST_F(RecordValueTest, JsonReadsNumbersAsWideTypesAndIsoStringsAsDates) {
    auto j = nlohmann::ordered_json::parse(
        R"({"i":5,"neg":-7,"huge":18446744073709551615,"f":0.5,"s":"abc","d":"2026-12-29T00:30:15Z","b":true,"n":null,"a":[1,2]})");
    EXPECT_TRUE(RecordValue::FromJson(j["i"]).Is<std::int64_t>());
    EXPECT_TRUE(RecordValue::FromJson(j["neg"]).Is<std::int64_t>());
    EXPECT_TRUE(RecordValue::FromJson(j["huge"]).Is<double>());
    EXPECT_TRUE(RecordValue::FromJson(j["f"]).Is<double>());
    EXPECT_TRUE(RecordValue::FromJson(j["s"]).Is<std::string>());
    EXPECT_EQ(RecordValue::FromJson(j["d"]), RecordValue(Utc(2026, 12, 29, 0, 30, 15)));
    EXPECT_TRUE(RecordValue::FromJson(j["b"]).Is<bool>());
    EXPECT_TRUE(RecordValue::FromJson(j["n"]).IsNull());
    EXPECT_EQ(RecordValue::FromJson(j["a"]).ToJson().dump(), "[1,2]");
    EXPECT_EQ(RecordValue(std::nan("")).ToJson(), nullptr);
}

enum class Level { Low = 0, Medium = 1, High = 2 };

TEST_F(RecordValueTest, ConversionsSucceedOrFailAsTheStandardOnes) {
    struct IntCase {
        RecordValue value;
        bool ok;
        int result;
    } ints[] = {
        {RecordValue(std::int64_t{5}), true, 5},
        {RecordValue(std::int64_t{3000000000}), false, 0},
        {RecordValue(std::int64_t{-2147483648LL}), true, -2147483648},
        {RecordValue("12"), true, 12},
        {RecordValue(" -3 "), true, -3},
        {RecordValue("abc"), false, 0},
        {RecordValue("1.5"), false, 0},
        {RecordValue(""), false, 0},
        {RecordValue(2.5), true, 2},  // to nearest, ties to even
        {RecordValue(3.5), true, 4},
        {RecordValue(1e12), false, 0},
        {RecordValue(true), true, 1},
        {RecordValue(), false, 0},
        {RecordValue(Utc(2026, 1, 1, 0, 0, 0)), false, 0},
    };
    for (const auto& c : ints) {
        int out = -99;
        EXPECT_EQ(c.value.ConvertTo(out), c.ok) << c.value.ToJson().dump();
        if (c.ok) {
            EXPECT_EQ(out, c.result) << c.value.ToJson().dump();
        }
    }

    bool b = false;
    EXPECT_TRUE(RecordValue(" True ").ConvertTo(b) && b);
    EXPECT_TRUE(RecordValue(std::int64_t{0}).ConvertTo(b) && !b);
    EXPECT_FALSE(RecordValue("yes").ConvertTo(b));

    double d = 0;
    EXPECT_TRUE(RecordValue("0.25").ConvertTo(d) && d == 0.25);
    float f = 0;
    EXPECT_FALSE(RecordValue(1e300).ConvertTo(f));

    DateTime t;
    EXPECT_TRUE(RecordValue("2026-12-29T00:30:15Z").ConvertTo(t) && t == Utc(2026, 12, 29, 0, 30, 15));
    EXPECT_FALSE(RecordValue("yesterday").ConvertTo(t));

    Level level = Level::Low;
    EXPECT_TRUE(RecordValue(std::int64_t{2}).ConvertTo(level) && level == Level::High);
    EXPECT_FALSE(RecordValue("2").ConvertTo(level));
    EXPECT_FALSE(RecordValue(std::int64_t{1} << 40).ConvertTo(level));
}

}  // namespace
