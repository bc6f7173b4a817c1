#pragma once
// Localises a fixed label of a scene: the label's text as authored is its key.
// When the object starts, the key is read from the label on the same object
// and the label shows the key's text instead.
//
//   { "type": "Text", "text": "BTN_CLAIM" }, { "type": "LocalizeText" }
#include <string>

#include "engine/core/Component.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class LocalizeText : public engine::Component {
public:
    void OnStart() override { SetLocalize(); }

    // Takes the label, reads its current text as the key and shows the key's text.
    void SetLocalize();
    // Shows the text of the stored key again.
    void SetLocalizeText();

    const std::string& LocalizeKey() const { return _localizeKey; }

private:
    // The label may be removed from the object before this component goes.
    engine::Ref<engine::Text> _txt;
    std::string _localizeKey;
};

} // namespace game
