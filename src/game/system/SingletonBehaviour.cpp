/*
 * Hands out 0, 1, 2 and so on from one process-wide counter.
 */
#include "game/system/SingletonBehaviour.hpp"

namespace game::detail {

size_t NextSingletonSlot() {
    static size_t next = 0;
    return next++;
}

} // namespace game::detail
