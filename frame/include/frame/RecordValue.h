#pragma once
// A value of a mixed-type record (the profile): null, bool, int, 64-bit int, double, string,
// date-time, or nested JSON. Written in the JSON serialiser's default form; read back with
// numbers as 64-bit ints or doubles and ISO 8601 strings as date-times.
#include <chrono>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

namespace frame {

using DateTime = std::chrono::system_clock::time_point;

// A moment cut to the 100 ns ticks that the record files hold, so that a stored date-time reads
// back equal after a restart.
inline DateTime ToFileTicks(DateTime t) {
    return std::chrono::time_point_cast<DateTime::duration>(
        std::chrono::floor<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(t));
}

// "2026-12-29T23:54:38.1234567+01:00": local time, seven fraction digits, the local offset.
std::string FormatIso8601(DateTime t);
// ISO 8601 date and time with optional fraction and optional offset ("Z" or ±HH:MM; none means
// local time). nullopt for anything else, including impossible dates.
std::optional<DateTime> ParseIso8601(std::string_view text);

class RecordValue {
  public:
    using Variant = std::variant<std::monostate, bool, int, std::int64_t, double, std::string, DateTime,
                                 nlohmann::ordered_json>;

    RecordValue() = default;
    RecordValue(bool v) : v_(v) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) RecordValue(T v) {
        if constexpr (std::is_signed_v<T> ? sizeof(T) <= sizeof(int) : sizeof(T) < sizeof(int)) {
            v_ = static_cast<int>(v);
        } else if constexpr (std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t)) {
            v_ = static_cast<std::int64_t>(v);
        } else if (v <= static_cast<T>(INT64_MAX)) {
            v_ = static_cast<std::int64_t>(v);
        } else {
            v_ = static_cast<double>(v);
        }
    }
    template <class E>
    requires std::is_enum_v<E> RecordValue(E v) : RecordValue(static_cast<std::underlying_type_t<E>>(v)) {}
    RecordValue(double v) : v_(v) {}
    RecordValue(float v) : v_(static_cast<double>(v)) {}
    RecordValue(const char* v) : v_(std::string(v)) {}
    RecordValue(std::string v) : v_(std::move(v)) {}
    RecordValue(DateTime v) : v_(ToFileTicks(v)) {}

    const Variant& Get() const { return v_; }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(v_);
    }
    bool IsNull() const { return Is<std::monostate>(); }

    // The value as T by the standard conversions: numbers between each other (rounding to the
    // nearest, ties to even; false on overflow), bool from and to numbers, numbers, bools and
    // date-times parsed from strings, enumerations from integers. false when the conversion is
    // invalid, badly formatted or overflows.
    template <class T>
    bool ConvertTo(T& out) const;

    bool operator==(const RecordValue& other) const { return v_ == other.v_; }

    nlohmann::ordered_json ToJson() const;
    static RecordValue FromJson(const nlohmann::ordered_json& j);

  private:
    bool ToInt64(std::int64_t& out) const;
    bool ToDouble(double& out) const;
    bool ToBool(bool& out) const;
    bool ToDateTime(DateTime& out) const;
    Variant v_;
};

template <class T>
bool RecordValue::ConvertTo(T& out) const {
    if constexpr (std::same_as<T, bool>) {
        return ToBool(out);
    } else if constexpr (std::is_enum_v<T>) {
        std::int64_t n = 0;
        if (!Is<int>() && !Is<std::int64_t>()) return false;
        if (!ToInt64(n)) return false;
        using U = std::underlying_type_t<T>;
        if constexpr (std::is_signed_v<U>) {
            if (n < std::numeric_limits<U>::min() || n > std::numeric_limits<U>::max()) return false;
        } else {
            if (n < 0 || static_cast<std::uint64_t>(n) > std::numeric_limits<U>::max()) return false;
        }
        out = static_cast<T>(static_cast<U>(n));
        return true;
    } else if constexpr (std::integral<T>) {
        std::int64_t n = 0;
        if (!ToInt64(n)) return false;
        if constexpr (std::is_signed_v<T>) {
            if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) return false;
        } else {
            if (n < 0 || static_cast<std::uint64_t>(n) > std::numeric_limits<T>::max()) return false;
        }
        out = static_cast<T>(n);
        return true;
    } else if constexpr (std::floating_point<T>) {
        double d = 0;
        if (!ToDouble(d)) return false;
        if constexpr (std::same_as<T, float>) {
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return false;
        }
        out = static_cast<T>(d);
        return true;
    } else if constexpr (std::same_as<T, DateTime>) {
        return ToDateTime(out);
    } else {
        static_assert(sizeof(T) == 0, "no conversion to this type");
    }
}

}  // namespace frame
