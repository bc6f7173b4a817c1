/*
 * Registers the Look component, whose data and accessors are all inline.
 */
#include "engine/render/Look.hpp"

#include "engine/core/Registry.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Look);

} // namespace engine
