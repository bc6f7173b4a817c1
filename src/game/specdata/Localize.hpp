#pragma once
// Display texts by key, and the player's language preference.
//
//   Localize::GetString("TOMATO")                       // the row's English text, or the key itself
//   Localize::GetStringFormat("QUEST_SELL", name, 20)    // the text used as a composite format
//
// Every language shows the English column; the language number (English 10,
// Korean 23) is still chosen once per device and kept under "Language" in the
// preference store. The store and the device language come through hooks,
// which default to the current world's preference store (an in-memory map
// when there is no world) and the language of the process locale.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Format.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class Localize {
public:
    static constexpr std::string_view LANGUAGE_KEY = "Language";
    static constexpr int LANGUAGE_ENGLISH = 10;
    static constexpr int LANGUAGE_KOREAN = 23;

    struct Hooks {
        // The integer stored under a preference key, or nothing.
        std::function<std::optional<int>(std::string_view key)> readPreference;
        std::function<void(std::string_view key, int value)> writePreference;
        // The device's system language as a language number.
        std::function<int()> systemLanguage;
    };
    // Replaces the hooks; missing ones keep their defaults.
    static void SetHooks(Hooks hooks);

    using LanguageEventHandler = std::function<void()>;
    // Called when the language is set or a refresh is asked for.
    static std::vector<LanguageEventHandler> OnLanguageChange;

    // Initialises on first use.
    static int Language();
    // Stores the language, writes it under "Language", calls the handlers.
    static void SetLanguage(int language);
    // Once per process: the stored language, else the device's (Korean kept,
    // anything else English), written back.
    static void Initialize();

    // The English text of the row with exactly this key, else the key itself.
    static std::string GetString(std::string_view key);
    // GetString of the key used as a composite format. A text whose
    // placeholders do not fit the arguments is logged and shown unformatted.
    template <class... Args> static std::string GetStringFormat(std::string_view key, const Args&... args) {
        return FormatText(key, std::vector<engine::FormatArg>{engine::FormatArg(args)...});
    }
    static std::string FormatText(std::string_view key, const std::vector<engine::FormatArg>& args);

    static void RefreshLocalizeTexts();

    // Sets a label to the text of a key, or to that text formatted with the
    // arguments.
    static void SetLocalizeText(engine::Text& label, std::string_view key);
    template <class... Args>
    static void SetLocalizeText(engine::Text& label, std::string_view key, const Args&... args) {
        label.SetText(GetStringFormat(key, args...));
    }

    // Test support: forget the language choice, the handlers and the hooks.
    static void ResetForTests();

private:
    static bool _languageInited;
    static int _language;
};

} // namespace game
