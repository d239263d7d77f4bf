/*
 * Converts between a record's JSON values and one variant that holds null, bool, integer, double,
 * string, date-time or raw JSON. FromJson picks the alternative by JSON type and tries each string
 * as an ISO 8601 date-time first; ToJson writes a date-time back in local time with its offset. A
 * date text can thus return in another spelling than it was read. The other conversions give false
 * when the held value does not fit the wanted type.
 */
#include "frame/RecordValue.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/platform/Time.h"

namespace frame {
namespace {

using namespace std::chrono;

// Returns a view into the caller's text, which must outlive it. The casts matter, because isspace
// is undefined for a negative char, such as a byte of UTF-8 text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Wants exactly count digits, so signs and spaces fail. On failure out may already be changed. The
// callers ask for four digits at most, so the sum cannot overflow.
bool ParseDigits(std::string_view s, size_t pos, size_t count, int& out) {
    if (pos + count > s.size()) return false;
    out = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

std::string FormatIso8601(DateTime t) {
    // Rounds down rather than toward zero, so the fraction is not negative before 1970: -0.25 s
    // gives -1 s and a rest of 0.75 s, which is 7500000 ticks.
    auto whole = floor<seconds>(t);
    long long ticks = duration_cast<nanoseconds>(t - whole).count() / 100;  // 100 ns units
    std::tm local = engine::platform::ToLocal(system_clock::time_point(whole));
    long offset = engine::platform::UtcOffsetSeconds(t);
    char sign = offset < 0 ? '-' : '+';
    // The sign is printed apart, so the rest works on a positive number: -12600 s gives '-' and
    // 12600, printed as 03:30.
    int a = static_cast<int>((offset < 0 ? -offset : offset) % 86400);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, ticks, sign,
                  a / 3600, (a % 3600) / 60);
    return buf;
}

// Takes date, 'T' and time in fixed columns, then an optional fraction, then nothing, 'Z' or an
// offset such as +02:00. Any other text gives nullopt, which FromJson answers by keeping the
// string.
std::optional<DateTime> ParseIso8601(std::string_view s) {
    int y, mo, d, h, mi, sec;
    // The length test comes first, so the fixed indexes up to 18 stay inside the text.
    if (s.size() < 19 || !ParseDigits(s, 0, 4, y) || s[4] != '-' || !ParseDigits(s, 5, 2, mo) ||
        s[7] != '-' || !ParseDigits(s, 8, 2, d) || s[10] != 'T' || !ParseDigits(s, 11, 2, h) ||
        s[13] != ':' || !ParseDigits(s, 14, 2, mi) || s[16] != ':' || !ParseDigits(s, 17, 2, sec))
        return std::nullopt;
    year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // Only years a nanosecond clock can hold; other texts stay strings.
    if (y < 1700 || y > 2200 || !ymd.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    size_t pos = 19;
    nanoseconds fraction{0};
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        size_t start = pos;
        long long ns = 0;
        int digits = 0;
        while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
            // Nine digits fill a nanosecond count; further ones are passed over without rounding.
            if (digits < 9) {
                ns = ns * 10 + (s[pos] - '0');
                ++digits;
            }
            ++pos;
        }
        if (pos == start) return std::nullopt;
        // Scales a short fraction up: ".5" reads as 5 after one digit and becomes 500000000 ns.
        for (; digits < 9; ++digits) ns *= 10;
        fraction = nanoseconds(ns);
    }
    const auto wall = sys_days(ymd) + hours(h) + minutes(mi) + seconds(sec);
    if (pos == s.size()) {  // no offset: a local time
        std::tm local{};
        local.tm_year = y - 1900;
        local.tm_mon = mo - 1;
        local.tm_mday = d;
        local.tm_hour = h;
        local.tm_min = mi;
        local.tm_sec = sec;
        // A negative value is the C convention for not knowing whether daylight saving applies.
        local.tm_isdst = -1;
        auto moment = engine::platform::FromLocal(local);
        if (!moment) return std::nullopt;
        return *moment + duration_cast<system_clock::duration>(fraction);
    }
    int offset = 0;
    if (s[pos] == 'Z') {
        ++pos;
    } else if (s[pos] == '+' || s[pos] == '-') {
        int oh, om;
        // The test of the length stands before s[pos + 3] is read, and the || order keeps it that
        // way.
        if (!ParseDigits(s, pos + 1, 2, oh) || pos + 3 >= s.size() || s[pos + 3] != ':' ||
            !ParseDigits(s, pos + 4, 2, om) || oh > 14 || om > 59)
            return std::nullopt;
        offset = (oh * 3600 + om * 60) * (s[pos] == '-' ? -1 : 1);
        pos += 6;
    } else {
        return std::nullopt;
    }
    // Refuses trailing characters, so a sentence that merely begins with a date stays a string.
    if (pos != s.size()) return std::nullopt;
    // The offset is local minus UTC, so it is subtracted: 12:00 at +02:00 is 10:00 UTC.
    return time_point_cast<system_clock::duration>(wall - seconds(offset) + fraction);
}

// Not a number and the infinities are written as null, so they do not come back as doubles.
nlohmann::ordered_json RecordValue::ToJson() const {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::same_as<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::same_as<T, DateTime>) {
                return FormatIso8601(v);
            } else if constexpr (std::same_as<T, double>) {
                if (!std::isfinite(v)) return nullptr;  // JSON has no NaN or infinity
                return v;
            } else {
                return v;
            }
        },
        v_);
}

RecordValue RecordValue::FromJson(const nlohmann::ordered_json& j) {
    RecordValue r;
    switch (j.type()) {
        case nlohmann::ordered_json::value_t::null:
            break;
        case nlohmann::ordered_json::value_t::boolean:
            r.v_ = j.get<bool>();
            break;
        case nlohmann::ordered_json::value_t::number_integer:
            r.v_ = j.get<std::int64_t>();
            break;
        // The parser gives non-negative integers this type, so ordinary positive numbers pass
        // here. Those above INT64_MAX become doubles and may lose their last digits.
        case nlohmann::ordered_json::value_t::number_unsigned: {
            auto u = j.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(INT64_MAX))
                r.v_ = static_cast<std::int64_t>(u);
            else
                r.v_ = static_cast<double>(u);
            break;
        }
        case nlohmann::ordered_json::value_t::number_float:
            r.v_ = j.get<double>();
            break;
        case nlohmann::ordered_json::value_t::string: {
            const auto& s = j.get_ref<const std::string&>();
            if (auto t = ParseIso8601(s))
                r.v_ = *t;
            else
                r.v_ = s;
            break;
        }
        default:
            r.v_ = j;
            break;  // arrays and objects are kept as they are
    }
    return r;
}

// Read out only after true: the text "12x" sets it to 12 and still returns false. Dates, null and
// raw JSON do not convert.
bool RecordValue::ToInt64(std::int64_t& out) const {
    if (auto* b = std::get_if<bool>(&v_)) {
        out = *b ? 1 : 0;
        return true;
    }
    if (auto* i = std::get_if<int>(&v_)) {
        out = *i;
        return true;
    }
    if (auto* l = std::get_if<std::int64_t>(&v_)) {
        out = *l;
        return true;
    }
    if (auto* d = std::get_if<double>(&v_)) {
        if (!std::isfinite(*d)) return false;
        // So 2.5 gives 2 and 3.5 gives 4.
        double r = std::nearbyint(*d);  // default rounding: to nearest, ties to even
        // The bounds are -2^63 and 2^63, both exact as doubles. INT64_MAX is not, so the upper
        // test has to refuse 2^63 itself; casting it would be undefined.
        if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return false;
        out = static_cast<std::int64_t>(r);
        return true;
    }
    if (auto* s = std::get_if<std::string>(&v_)) {
        std::string_view t = Trim(*s);
        // from_chars takes a minus sign but no plus sign.
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        return ec == std::errc() && end == t.data() + t.size() && !t.empty();
    }
    return false;
}

// Text is parsed here and not through ToInt64, so "1.5" keeps its fraction. A bool gives 0 or 1,
// and integers beyond 2^53 may be rounded.
bool RecordValue::ToDouble(double& out) const {
    if (auto* d = std::get_if<double>(&v_)) {
        out = *d;
        return true;
    }
    if (auto* s = std::get_if<std::string>(&v_)) {
        std::string_view t = Trim(*s);
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        return ec == std::errc() && end == t.data() + t.size() && !t.empty();
    }
    std::int64_t n = 0;
    if (Is<std::string>() || !ToInt64(n)) return false;
    out = static_cast<double>(n);
    return true;
}

// Text counts only as "true" or "false", in any case and with outer white space; "1" is refused.
// Among numbers all but zero are true.
bool RecordValue::ToBool(bool& out) const {
    if (auto* b = std::get_if<bool>(&v_)) {
        out = *b;
        return true;
    }
    if (auto* s = std::get_if<std::string>(&v_)) {
        std::string t(Trim(*s));
        for (auto& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (t == "true" || t == "false") {
            out = t == "true";
            return true;
        }
        return false;
    }
    if (auto* d = std::get_if<double>(&v_)) {
        out = *d != 0;
        return true;
    }
    std::int64_t n = 0;
    if (!Is<int>() && !Is<std::int64_t>()) return false;
    // The result can be ignored, since an int or int64 always converts.
    ToInt64(n);
    out = n != 0;
    return true;
}

// Text is trimmed here but not in FromJson, so a date with spaces around it loads as a string and
// still converts.
bool RecordValue::ToDateTime(DateTime& out) const {
    if (auto* t = std::get_if<DateTime>(&v_)) {
        out = *t;
        return true;
    }
    if (auto* s = std::get_if<std::string>(&v_)) {
        auto t = ParseIso8601(Trim(*s));
        if (!t) return false;
        out = *t;
        return true;
    }
    return false;
}

}  // namespace frame
