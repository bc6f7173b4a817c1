/*
 * Registers RectMask, a component that describes no fields.
 */
#include "engine/ui/RectMask.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectMask);

} // namespace engine
