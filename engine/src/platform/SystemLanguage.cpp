/*
 * Finds the language to use, from an override if one is set and otherwise from the system's
 * preferred locales as SDL reports them. The language code is looked up in a fixed table, and
 * whatever has no entry there becomes Unknown.
 */
#include "engine/platform/SystemLanguage.h"

#include <SDL_locale.h>
#include <SDL_stdinc.h>

#include <cctype>
#include <string>
#include <utility>

namespace engine::platform {

// Matches the whole code without regard to case: "EN" gives English, while "en-US" gives Unknown,
// so callers pass the bare language part.
SystemLanguage LanguageFromCode(std::string_view code) {
    // Several codes may share a language: "no" and "nb" are both Norwegian, "sr" and "hr" both
    // SerboCroatian.
    static constexpr std::pair<const char*, SystemLanguage> kCodes[] = {
        {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
        {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
        {"zh", SystemLanguage::Chinese},   {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},
        {"nl", SystemLanguage::Dutch},     {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},
        {"fo", SystemLanguage::Faroese},   {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},
        {"hu", SystemLanguage::Hungarian}, {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian},   {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
        {"lv", SystemLanguage::Latvian},   {"lt", SystemLanguage::Lithuanian}, {"no", SystemLanguage::Norwegian},
        {"nb", SystemLanguage::Norwegian}, {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese},
        {"ro", SystemLanguage::Romanian},  {"ru", SystemLanguage::Russian},    {"sr", SystemLanguage::SerboCroatian},
        {"hr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak}, {"sl", SystemLanguage::Slovenian},
        {"es", SystemLanguage::Spanish},   {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},
        {"tr", SystemLanguage::Turkish},   {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
    };
    std::string lower;
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char c : code) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const auto& [iso, language] : kCodes)
        if (lower == iso) return language;
    return SystemLanguage::Unknown;
}

SystemLanguage DeviceLanguage::Get() {
    if (override_) return *override_;
    SystemLanguage result = SystemLanguage::Unknown;
    // SDL may return null, which leaves Unknown. Just the first, most preferred locale is
    // considered, even if its code is not in the table.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) result = LanguageFromCode(locales[0].language);
        // The list is ours to free, and its strings go with it, so the lookup has to come first.
        SDL_free(locales);
    }
    return result;
}

}  // namespace engine::platform
