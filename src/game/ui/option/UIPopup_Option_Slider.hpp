#pragma once
// A level row for settings with a value (not placed in the options popup):
// its slider, a look shown while the value is above 0, and a callback.
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class UIPopup_Option_Slider : public engine::Component {
public:
    void Initialize(float value, std::function<void(float)> onValueChange);
    void OnValueChange(float value);

    void OnCreated() override;

    template <class F> static void Describe(F& f) {
        f.Field("_imgOption", &UIPopup_Option_Slider::_imgOption)
            .Field("_txtOption", &UIPopup_Option_Slider::_txtOption)
            .Field("_slider", &UIPopup_Option_Slider::_slider)
            .Field("_goActive", &UIPopup_Option_Slider::_goActive);
    }

private:
    engine::Ref<engine::Image> _imgOption;
    engine::Ref<engine::Text> _txtOption;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Object> _goActive;
    std::function<void(float)> _onValueChange;
    // The widgets' listeners; they end with this component.
    engine::Connection _valueChanged;
};

} // namespace game
