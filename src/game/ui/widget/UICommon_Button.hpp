#pragma once
// A plain button whose caption colour follows its enabled state.
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class UICommon_Button : public engine::Component {
public:
    void SetInteractable(bool isOn);
    // Caption = the localised text of the key.
    void SetTextKey(std::string_view key);

    template <class F> static void Describe(F& f) {
        f.Field("_activeTextColor", &UICommon_Button::_activeTextColor)
            .Field("_inactiveTextColor", &UICommon_Button::_inactiveTextColor)
            .Field("_txtButton", &UICommon_Button::_txtButton)
            .Field("_button", &UICommon_Button::_button);
    }

private:
    engine::Color _activeTextColor{0, 0, 0, 1};
    engine::Color _inactiveTextColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<engine::Text> _txtButton;
    engine::Ref<engine::Button> _button;
};

} // namespace game
