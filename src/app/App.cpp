#include "engine/core/World.hpp"
