/*
 * Scrolls the texture by shifting the image's UV rectangle, taking the position from the image
 * each frame and the size from the copy made at start.
 */
#include "game/ui/widget/UIRaw_Flow.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIRaw_Flow);

void UIRaw_Flow::OnStart() {
    if (!_rawImage) _rawImage = GetObject()->GetComponent<engine::RawImage>();
    if (engine::RawImage* image = _rawImage.Get()) _rect = image->UvRect();
}

void UIRaw_Flow::OnFrame() {
    engine::RawImage* image = _rawImage.Get();
    if (!image) return;
    const engine::Rect now = image->UvRect();
    // At a speed of 0.1, a frame of 0.02 s shifts the texture by 0.002.
    const engine::Vec2 at = now.Position() + _flowSpeed * GetWorld().GetTime().deltaTime;
    image->SetUvRect(engine::Rect(at.x, at.y, _rect.width, _rect.height));
}

} // namespace game
