#pragma once
// A stage interaction marker without behaviour.
#include "engine/core/Component.hpp"

namespace game {

class StageInteract : public engine::Component {};

} // namespace game
