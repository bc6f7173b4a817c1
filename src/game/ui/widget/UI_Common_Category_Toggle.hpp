#pragma once
// One tab of a tab bar: a toggle (not clicked directly: a button covering the
// tab takes the clicks), its caption, its selected look and an object that
// belongs to the tab. A click asks the bar's function whether the tab may be
// selected.
#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"

namespace game {

class UI_Common_Category_Toggle : public engine::Component {
public:
    static constexpr engine::Color OFF_TEXT_COLOR{0xeb / 255.0f, 0xe0 / 255.0f, 0xd7 / 255.0f, 1};

    void InitializeListener();
    void OnClickToggle();
    void OnValueChange(bool isOn);
    void AddClickListener(std::function<bool(int)> onClick, int argument);
    void SetSubObject(bool isActive);
    void SetText(const std::string& text);
    void SetTextColor(const engine::Color& color);
    engine::Toggle* Toggle() const { return _toggle.Get(); }
    engine::Object* SubObject() const { return _subObject.Get(); }

    template <class F> static void Describe(F& f) {
        f.Field("_button", &UI_Common_Category_Toggle::_button)
            .Field("_toggle", &UI_Common_Category_Toggle::_toggle)
            .Field("_txt", &UI_Common_Category_Toggle::_txt)
            .Field("_subObject", &UI_Common_Category_Toggle::_subObject)
            .Field("_goIsOn", &UI_Common_Category_Toggle::_goIsOn);
    }

private:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::Text> _txt;
    engine::Ref<engine::Object> _subObject;
    engine::Ref<engine::Object> _goIsOn;
    std::function<bool(int)> _toggleFunc;
    int _argument = 0;
    bool _isInitialize = false;
    // The widgets' listeners; they end with this component.
    engine::Connection _click;
    engine::Connection _valueChanged;
};

} // namespace game
