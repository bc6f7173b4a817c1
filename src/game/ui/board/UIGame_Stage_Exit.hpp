#pragma once
// The stage-exit button: loads the first stage's scene "Farm_10000".
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Button.hpp"

namespace game {

class UIGame_Stage_Exit : public engine::Component {
public:
    static constexpr const char* EXIT_SCENE = "Farm_10000";

    void OnClickExit();
    void OnStart() override;

    template <class F> static void Describe(F& f) { f.Field("_button", &UIGame_Stage_Exit::_button); }

private:
    engine::Ref<engine::Button> _button;
    // The widgets' listeners; they end with this component.
    engine::Connection _exitClick;
};

} // namespace game
