#pragma once
// Scrolls a raw image's texture rectangle by Speed (texture units per second
// of game time).
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/RawImage.hpp"

namespace game {

class RepeatedBG : public engine::Component {
public:
    engine::Vec2 Speed{0, 0};
    engine::Ref<engine::RawImage> RawImage;

    void OnCreated() override;
    void OnFrame() override;
    template <class F> static void Describe(F& f) {
        f.Field("Speed", &RepeatedBG::Speed).Field("RawImage", &RepeatedBG::RawImage);
    }

private:
    engine::Rect _rect;
};

} // namespace game
