#pragma once
// Base of the widgets the player works (Button, Toggle, Slider): an
// `interactable` switch. A widget is interactable when its switch is on, it
// is active and enabled, and every canvas group above it allows interaction.
#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"

namespace engine {

class Selectable : public Component {
public:
    bool Interactable() const { return _interactable; }
    virtual void SetInteractable(bool v) { _interactable = v; }
    bool IsInteractable() const;

    template <class F> static void Describe(F& f) { f.Field("interactable", &Selectable::_interactable); }

private:
    bool _interactable = true;
};

} // namespace engine
