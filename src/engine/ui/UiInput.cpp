/*
 * Forwards pointer input to the UI system and hands its answer, whether the UI owns the press,
 * back to the input system.
 */
#include "engine/ui/UiInput.hpp"

#include "engine/core/World.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

void ConnectInputToUi(World& world) {
    InputSystem& input = world.Service<InputSystem>();
    UiSystem& ui = UiSystem::Of(world);
    input.AddPointerListener(
        [&ui](const PointerInput& e) {
            switch (e.action) {
            case PointerAction::Press:
                return ui.PointerDown(e.position);
            case PointerAction::Move:
                return ui.PointerMove(e.position);
            // Actions other than Press and Move end the press.
            default:
                return ui.PointerUp(e.position);
            }
        },
        0);
}

} // namespace engine
