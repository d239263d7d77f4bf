#pragma once
// The device's language, as the engine's language number (the numbers the settings store keeps
// under "_LanguageIdx"). On desktop it comes from SDL's preferred locales; tests can set it.
#include <optional>
#include <string_view>

namespace engine::platform {

enum class SystemLanguage : int {
    Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6,
    Czech = 7, Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13,
    French = 14, German = 15, Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19, Indonesian = 20,
    Italian = 21, Japanese = 22, Korean = 23, Latvian = 24, Lithuanian = 25, Norwegian = 26, Polish = 27,
    Portuguese = 28, Romanian = 29, Russian = 30, SerboCroatian = 31, Slovak = 32, Slovenian = 33,
    Spanish = 34, Swedish = 35, Thai = 36, Turkish = 37, Ukrainian = 38, Vietnamese = 39,
    ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42,
};

// The language of an ISO 639-1 code ("en", "zh", case-insensitive); Unknown for others.
SystemLanguage LanguageFromCode(std::string_view code);

// A context service: the device's first preferred language.
class DeviceLanguage {
public:
    SystemLanguage Get();
    void Set(SystemLanguage language) { override_ = language; }

private:
    std::optional<SystemLanguage> override_;
};

}  // namespace engine::platform
