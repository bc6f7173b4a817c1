/*
 * Registers the RawImage component, whose accessors are defined in its header.
 */
#include "engine/ui/RawImage.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(RawImage);

} // namespace engine
