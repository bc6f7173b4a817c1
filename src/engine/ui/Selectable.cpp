/*
 * Works out afresh on each call whether a widget accepts input, storing no result.
 */
#include "engine/ui/Selectable.hpp"

#include "engine/ui/CanvasGroup.hpp"

namespace engine {

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::GroupInteractable(GetObject());
}

} // namespace engine
