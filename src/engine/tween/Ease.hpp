#pragma once
// Easing curves for tweens. Every curve maps progress 0..1 to an eased
// progress that starts at exactly 0 and ends at exactly 1 (Back and Elastic
// overshoot in between). Curves are addressable by name for documents and
// data ("OutQuad"):
//
//   float v = engine::EaseValue(engine::Ease::OutBack, 0.5f);
//   std::optional<engine::Ease> e = engine::EaseFromName("InOutSine");
#include <optional>
#include <string_view>

#include "engine/text/EnumNames.hpp"

namespace engine {

enum class Ease : int {
    Linear = 0,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
ENGINE_ENUM_NAMES(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
                  InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo,
                  InOutExpo, InCirc, OutCirc, InOutCirc, InBack, OutBack, InOutBack, InElastic, OutElastic,
                  InOutElastic, InBounce, OutBounce, InOutBounce)

// The eased progress of `t` (clamped to [0, 1]); exactly 0 at 0 and 1 at 1.
float EaseValue(Ease ease, float t);

// The curve of that name ("OutQuad"), or nothing.
std::optional<Ease> EaseFromName(std::string_view name);

} // namespace engine
