/*
 * Swaps a label's authored key for its localised text and keeps the key, so that the text can be
 * looked up again later.
 */
#include "game/specdata/LocalizeText.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"
#include "game/specdata/Localize.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(LocalizeText);

void LocalizeText::SetLocalize() {
    _txt = GetComponent<engine::Text>();
    if (!_txt) {
        // A scene mistake: say where instead of failing later.
        engine::Log::Warning("[LocalizeText] " + GetObject()->Path() + " has no Text label to localise");
        return;
    }
    // The key must be saved before SetText overwrites it. Another SetLocalize would take the shown
    // text as the key.
    _localizeKey = _txt->GetText();
    _txt->SetText(Localize::GetString(_localizeKey));
}

void LocalizeText::SetLocalizeText() {
    if (!_txt) return;
    _txt->SetText(Localize::GetString(_localizeKey));
}

} // namespace game
