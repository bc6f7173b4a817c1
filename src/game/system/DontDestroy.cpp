/*
 * Marks its object in the world the moment the component is created.
 */
#include "game/system/DontDestroy.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"

namespace game {

void DontDestroy::OnCreated() {
    GetWorld().MarkDontDestroy(GetObject());
}

ENGINE_REGISTER_COMPONENT(DontDestroy);

} // namespace game
