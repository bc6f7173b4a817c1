/*
 * Moves a UI element to the screen projection of a world position, either once through a given
 * projection or through the UI service for a registered follower.
 */
#include "engine/ui/WorldFollower.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(WorldFollower);

bool FollowWorldPosition(RectTransform& element, const Vec3& world, const WorldToScreenFn& project) {
    // An empty std::function would throw when called.
    if (!project) return false;
    const auto screen = project(world);
    if (!screen) return false;
    element.SetScreenPosition(*screen);
    return true;
}

void WorldFollower::Follow(UiSystem& ui) {
    Object* target = _target.Get();
    auto* rt = GetComponent<RectTransform>();
    if (!target || !rt) return;
    const auto screen = ui.WorldToScreen(target->GetTransform().Position() + _offset);
    // Updated even when nothing moves, so OnScreen() turns false while the element stays put.
    _onScreen = screen.has_value();
    if (screen) rt->SetScreenPosition(*screen);
}

void WorldFollower::OnActivate() {
    UiSystem::Of(GetWorld()).RegisterFollower(this);
}
void WorldFollower::OnDeactivate() {
    UiSystem::Of(GetWorld()).UnregisterFollower(this);
}

} // namespace engine
