/*
 * Makes the object pulse endlessly between scale 1 and 1.1 from each activation on.
 */
#include "game/ui/widget/UI_Bounce.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/tween/TweenManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UI_Bounce);

void UI_Bounce::OnActivate() {
    auto& tweens = engine::TweenManager::Current();
    // Without this kill and the reset below, reactivating could stack a second loop and start it
    // from a mid-pulse scale.
    tweens.Kill(GetObject());
    GetTransform().SetLocalScale(engine::Vec3(1));
    // A full pulse takes twice this, 1.2 to 1.8 s, so neighbouring objects drift out of step.
    const float oneWay = GetWorld().GetRandom().Range(0.6f, 0.9f);
    tweens.Scale(GetTransform(), 1.1f, oneWay)
        ->SetTarget(GetObject())
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine);
}

} // namespace game
