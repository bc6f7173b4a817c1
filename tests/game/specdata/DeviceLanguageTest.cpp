// The device language comes from the process locale, so that a first run on
// a Korean device starts in Korean.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/World.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "game/specdata/Localize.hpp"
#include "platform/DeviceLanguage.hpp"

using namespace game;

namespace {

// Sets the three locale variables for one test and puts them back after.
class LocaleEnvironment {
public:
    // The values are copied because the pointer from getenv may become invalid once setenv changes
    // the variable. A variable that is not set stays nullopt, which is kept apart from an empty
    // one.
    LocaleEnvironment() {
        for (int i = 0; i < 3; ++i)
            if (const char* v = std::getenv(kNames[i])) _saved[i] = v;
    }
    // A variable that was unset is removed again and not left empty. As a destructor this also
    // runs when an assertion leaves the test early.
    ~LocaleEnvironment() {
        for (int i = 0; i < 3; ++i)
            Set(kNames[i], _saved[i] ? _saved[i]->c_str() : nullptr);
    }
    // A null argument removes the variable, while an empty string sets it to nothing; the cases
    // below use both.
    void SetAll(const char* all, const char* messages, const char* lang) {
        Set("LC_ALL", all);
        Set("LC_MESSAGES", messages);
        Set("LANG", lang);
    }

private:
    static void Set(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> _saved[3];
};

} // namespace

TEST(DeviceLanguageTest, TheFirstSetLocaleVariableNamesTheLanguage) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        int expected;
    };
    // LC_ALL comes before LC_MESSAGES, and that before LANG: with en_GB, ko_KR and ko_KR the
    // answer is English.
    const Case cases[] = {
        {nullptr, nullptr, "ko_KR.UTF-8", platform::LANGUAGE_KOREAN},
        {nullptr, nullptr, "en_US.UTF-8", platform::LANGUAGE_ENGLISH},
        {nullptr, "ko_KR", "en_US.UTF-8", platform::LANGUAGE_KOREAN},
        {"en_GB", "ko_KR", "ko_KR", platform::LANGUAGE_ENGLISH},
        {"", "", "KO", platform::LANGUAGE_KOREAN}, // empty counts as unset; case does not matter
        {nullptr, nullptr, "ko@euro", platform::LANGUAGE_KOREAN},
        {nullptr, nullptr, "fr_FR.UTF-8", platform::LANGUAGE_OTHER},
        {nullptr, nullptr, "C.UTF-8", platform::LANGUAGE_OTHER},
        {nullptr, nullptr, "POSIX", platform::LANGUAGE_OTHER},
        {nullptr, nullptr, nullptr, platform::LANGUAGE_OTHER},
    };
    LocaleEnvironment env;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.all ? c.all : "-") + " / " + (c.messages ? c.messages : "-") + " / " +
                     (c.lang ? c.lang : "-"));
        env.SetAll(c.all, c.messages, c.lang);
        EXPECT_EQ(platform::SystemLanguage(), c.expected);
    }
}

TEST(DeviceLanguageTest, AFirstRunTakesAKoreanLocaleAndKeepsItsChoice) {
    LocaleEnvironment env;
    engine::World world;
    auto& prefs = world.Service<engine::PreferenceStore>();
    struct Case {
        const char* lang;
        int expected;
    };
    // A French device gets 10, the same choice as an English one; only the Korean locale leads to
    // 23.
    for (const Case c : {Case{"ko_KR.UTF-8", 23}, Case{"fr_FR.UTF-8", 10}, Case{"en_US.UTF-8", 10}}) {
        SCOPED_TRACE(c.lang);
        // The state in memory and the stored key must both go, or the next case would read back
        // the previous answer.
        Localize::ResetForTests();
        prefs.DeleteKey(Localize::LANGUAGE_KEY);
        env.SetAll(nullptr, nullptr, c.lang);
        EXPECT_EQ(Localize::Language(), c.expected);
        EXPECT_EQ(prefs.FindInt(Localize::LANGUAGE_KEY), c.expected);
    }
    // A later run reads the stored choice back, whatever the locale says now.
    Localize::ResetForTests();
    // The last case stored 10, so getting 10 under a Korean locale shows that the value came from
    // the store.
    env.SetAll(nullptr, nullptr, "ko_KR.UTF-8");
    EXPECT_EQ(Localize::Language(), 10);
    // Leaves no language state behind for tests that run later.
    Localize::ResetForTests();
}
