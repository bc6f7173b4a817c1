/*
 * Looks up display texts in the localisation table and keeps the language number in step with a
 * stored preference. The language, the hooks and the change handlers are static, so the whole
 * process shares them. Initialize settles the language on first use through the hooks. The text
 * lookups do not consult it, so setting a language only stores the number and runs the handlers.
 */
#include "game/specdata/Localize.hpp"

#include <map>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "platform/DeviceLanguage.hpp"

namespace game {

std::vector<Localize::LanguageEventHandler> Localize::OnLanguageChange;
bool Localize::_languageInited = false;
int Localize::_language = Localize::LANGUAGE_ENGLISH;

namespace {

// Without a world (tools), preferences live for the process.
std::map<std::string, int, std::less<>>& MemoryPreferences() {
    // The transparent comparator lets find take a string_view without building a string.
    static std::map<std::string, int, std::less<>> prefs;
    return prefs;
}

Localize::Hooks DefaultHooks() {
    Localize::Hooks h;
    h.readPreference = [](std::string_view key) -> std::optional<int> {
        // The world is looked up at each call, not when the hooks are made, so the same hooks keep
        // working as worlds come and go.
        if (auto* world = engine::World::CurrentOrNull())
            return world->Service<engine::PreferenceStore>().FindInt(key);
        auto& prefs = MemoryPreferences();
        auto it = prefs.find(key);
        if (it == prefs.end()) return std::nullopt;
        return it->second;
    };
    h.writePreference = [](std::string_view key, int value) {
        if (auto* world = engine::World::CurrentOrNull())
            world->Service<engine::PreferenceStore>().SetInt(key, value);
        else
            MemoryPreferences()[std::string(key)] = value;
    };
    h.systemLanguage = [] { return platform::SystemLanguage(); };
    return h;
}

Localize::Hooks& CurrentHooks() {
    static Localize::Hooks hooks = DefaultHooks();
    return hooks;
}

} // namespace

void Localize::SetHooks(Hooks hooks) {
    Hooks defaults = DefaultHooks();
    if (!hooks.readPreference) hooks.readPreference = defaults.readPreference;
    if (!hooks.writePreference) hooks.writePreference = defaults.writePreference;
    if (!hooks.systemLanguage) hooks.systemLanguage = defaults.systemLanguage;
    CurrentHooks() = std::move(hooks);
}

int Localize::Language() {
    Initialize();
    return _language;
}

void Localize::SetLanguage(int language) {
    _language = language;
    // Written before the handlers run: if nothing was initialised yet, a handler that asks for
    // Language() makes Initialize read the preference, which must already hold the new number.
    CurrentHooks().writePreference(LANGUAGE_KEY, language);
    RefreshLocalizeTexts();
}

void Localize::Initialize() {
    if (_languageInited) return;
    if (auto stored = CurrentHooks().readPreference(LANGUAGE_KEY)) {
        // A stored number is taken as it stands; only the device's language is narrowed to the two
        // known ones.
        _language = *stored;
    } else {
        const int system = CurrentHooks().systemLanguage();
        _language = system == LANGUAGE_KOREAN ? LANGUAGE_KOREAN : LANGUAGE_ENGLISH;
        CurrentHooks().writePreference(LANGUAGE_KEY, _language);
    }
    _languageInited = true;
}

std::string Localize::GetString(std::string_view key) {
    const SpecLocalize::Localize* row = nullptr;
    // Only a missing row falls back to the key; a row whose English text is empty gives the empty
    // text.
    if (SpecDataManager::TryGetLocalize(key, row)) return row->en;
    return std::string(key);
}

std::string Localize::FormatText(std::string_view key, const std::vector<engine::FormatArg>& args) {
    std::string text = GetString(key);
    try {
        return engine::FormatWith(text, args);
    } catch (const std::exception& e) {
        engine::Log::Error("[Localize] Text of key '" + std::string(key) + "' does not format with " +
                           std::to_string(args.size()) + " arguments: " + e.what());
        return text;
    }
}

void Localize::RefreshLocalizeTexts() {
    // The loop walks a copy, so a handler may add or remove handlers while it runs; the change
    // counts from the next refresh.
    auto handlers = OnLanguageChange;
    for (auto& handler : handlers)
        if (handler) handler();
}

void Localize::SetLocalizeText(engine::Text& label, std::string_view key) {
    label.SetText(GetString(key));
}

// Clears only the in-memory preferences. With a current world, the next Initialize still finds the
// language kept in that world's store.
void Localize::ResetForTests() {
    _languageInited = false;
    _language = LANGUAGE_ENGLISH;
    OnLanguageChange.clear();
    MemoryPreferences().clear();
    CurrentHooks() = DefaultHooks();
}

} // namespace game
