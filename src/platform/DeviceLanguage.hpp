#pragma once
// The device's system language, read from the process locale.
//
//   int language = platform::SystemLanguage();   // LANGUAGE_KOREAN under LANG=ko_KR.UTF-8
//
// Languages are numbered as the game stores them: English 10, Korean 23. A
// language the game does not tell apart, and a locale that names none ("C",
// "POSIX", unset), answer LANGUAGE_OTHER.
#include <string>
#include <string_view>

namespace platform {

inline constexpr int LANGUAGE_ENGLISH = 10;
inline constexpr int LANGUAGE_KOREAN = 23;
inline constexpr int LANGUAGE_OTHER = -1;

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, as the
// C library picks the locale for messages; empty when none is.
std::string ProcessLocale();
// The language part of a locale name, lower case: "ko" of "ko_KR.UTF-8".
std::string LocaleLanguage(std::string_view locale);
// The language number of a locale name.
int LanguageOfLocale(std::string_view locale);
// The language number of the process locale.
int SystemLanguage();

} // namespace platform
