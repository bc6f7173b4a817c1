#include "engine/ui/Image.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Image);

void Image::SetFillAmount(float amount) {
    // NaN stays out: it would poison every later fill tween.
    _fillAmount = amount != amount ? 0.0f : math::Clamp01(amount);
}

} // namespace engine
