/*
 * Moves a raw image's texture window a little each frame, using the image on its own object when
 * none is assigned.
 */
#include "game/ui/widget/RepeatedBG.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(RepeatedBG);

void RepeatedBG::OnCreated() {
    if (!RawImage) RawImage = GetObject()->GetComponent<engine::RawImage>();
}

void RepeatedBG::OnFrame() {
    engine::RawImage* image = RawImage.Get();
    if (!image) return;
    // Read back each frame, so changes made elsewhere are kept.
    _rect = image->UvRect();
    _rect.SetPosition(_rect.Position() + Speed * GetWorld().GetTime().deltaTime);
    image->SetUvRect(_rect);
}

} // namespace game
