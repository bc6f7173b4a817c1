/*
 * Turns pointer events into a pressed look and an onClick signal. OnPress and EndPress bracket one
 * press through _pressed and the saved scale, and ApplyState derives the tint from current state.
 * Release alone emits nothing; the click is a separate event.
 */
#include "engine/ui/Button.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button);

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = _targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Button::SetTransition(ButtonTransition t) {
    // Must run before _transition changes: EndPress restores the scale only if the mode still uses
    // it.
    EndPress();
    // ApplyState skips modes without a tint, so the old tint would stay.
    if (Graphic* g = TargetGraphic(); g && UsesTint()) g->SetTint(Color::White());
    _transition = t;
    ApplyState();
}

void Button::SetColors(const Color& normal, const Color& pressed, const Color& disabled) {
    _normalColor = normal;
    _pressedColor = pressed;
    _disabledColor = disabled;
    ApplyState();
}

void Button::SetInteractable(bool v) {
    Selectable::SetInteractable(v);
    if (!v) EndPress();
    ApplyState();
}

void Button::Click() {
    if (IsInteractable()) onClick.EmitContained("UI event listener failed");
}

void Button::OnPress(const PointerEvent&) {
    // A repeated press would save the already scaled size as the rest scale.
    if (!IsInteractable() || _pressed) return;
    _pressed = true;
    _restScale = GetTransform().LocalScale();
    if (UsesScale()) GetTransform().SetLocalScale(_restScale * _pressedScale);
    ApplyState();
}

void Button::OnRelease(const PointerEvent&) {
    EndPress();
    ApplyState();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::OnDeactivate() {
    EndPress();
    ApplyState();
}

void Button::EndPress() {
    if (!_pressed) return;
    _pressed = false;
    if (UsesScale()) GetTransform().SetLocalScale(_restScale);
}

void Button::ApplyState() {
    if (!UsesTint()) return;
    Graphic* g = TargetGraphic();
    if (!g) return;
    if (!Interactable())
        g->SetTint(_disabledColor);
    else
        g->SetTint(_pressed ? _pressedColor : _normalColor);
}

} // namespace engine
