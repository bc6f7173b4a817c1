#pragma once
// A farm plot's growth bar: runs for the growth time, shows the seconds left
// when asked to, and hides itself when the time is up.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/widget/SecondsLabel.hpp"
#include "game/world/sites/farm/IGrowthProgress.hpp"

namespace game {

class UIGame_Progress : public engine::Component, public IGrowthProgress {
public:
    void Initialize(float duration, bool showTimer) override;
    void Close();
    bool IsActive() const { return _isActive; }

    void OnFrame() override;

    template <class F> static void Describe(F& f) {
        f.Field("_slider", &UIGame_Progress::_slider).Field("_txtTimer", &UIGame_Progress::_txtTimer);
    }

private:
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Text> _txtTimer;
    SecondsLabel _timerLabel;
    bool _isActive = false;
    float _duration = 0;
    float _timer = 0;
};

} // namespace game
