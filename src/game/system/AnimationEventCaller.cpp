/*
 * Registers the component with the engine; its callback handling is in the header.
 */
#include "game/system/AnimationEventCaller.hpp"

#include "engine/core/Registry.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(AnimationEventCaller);

} // namespace game
