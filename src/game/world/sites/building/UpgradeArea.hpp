#pragma once
// The upgrade office's pad: standing on it fills a gauge (after 0.5 s, over
// 1 s) and then opens the upgrade popup for the current stage; leaving
// before the gauge is full empties it and opens nothing.
#include "engine/core/Handle.hpp"
#include "engine/tween/Tween.hpp"
#include "game/world/sites/building/InteractBeviour.hpp"

namespace engine {
class Image;
}

namespace game {

class UpgradeArea : public InteractBeviour {
public:
    void OnPlayerEnter(PlayerBehaviour* player) override;
    void OnPlayerExit(PlayerBehaviour* player) override;

    template <class F> static void Describe(F& f) { f.Field("_imgFiil", &UpgradeArea::_imgFiil); }

private:
    engine::Ref<engine::Image> _imgFiil;
    engine::TweenPtr _fillTween;
};

} // namespace game
