#pragma once
// Flows a raw image's texture: when it starts it copies the texture rectangle,
// then moves its position by the flow speed every frame (game time), keeping
// the copy's size.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/RawImage.hpp"

namespace game {

class UIRaw_Flow : public engine::Component {
public:
    void OnStart() override;
    void OnFrame() override;
    template <class F> static void Describe(F& f) {
        f.Field("_rawImage", &UIRaw_Flow::_rawImage).Field("_flowSpeed", &UIRaw_Flow::_flowSpeed);
    }

private:
    engine::Ref<engine::RawImage> _rawImage;
    engine::Vec2 _flowSpeed{0.1f, 0.1f};
    engine::Rect _rect;
};

} // namespace game
