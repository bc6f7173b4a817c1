/*
 * Reduces the process's locale variables to one of the game's language numbers.
 */
#include "platform/DeviceLanguage.hpp"

#include <cstdlib>

namespace platform {

std::string ProcessLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string is passed over like an unset one.
        if (value && *value) return value;
    }
    return {};
}

std::string LocaleLanguage(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const size_t end = locale.find_first_of("_.@");
    // Without a separator end is npos and the whole name is kept, so "C" becomes "c" and matches
    // no language.
    std::string language(locale.substr(0, end));
    for (char& c : language)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return language;
}

int LanguageOfLocale(std::string_view locale) {
    const std::string language = LocaleLanguage(locale);
    if (language == "ko") return LANGUAGE_KOREAN;
    if (language == "en") return LANGUAGE_ENGLISH;
    return LANGUAGE_OTHER;
}

int SystemLanguage() {
    return LanguageOfLocale(ProcessLocale());
}

} // namespace platform
