#pragma once
// A transform's world rotation, read without bringing its kept world pose up
// to date when it has no parent: a character that has just been moved reads
// its heading every frame, and a top-level object's world rotation is its
// local one.
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

namespace game {

inline engine::Quat WorldRotation(const engine::Transform& t) {
    return t.GetObject()->Parent() ? t.Rotation() : t.LocalRotation();
}

} // namespace game
