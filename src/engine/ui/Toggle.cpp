/*
 * Holds an on/off state and keeps it in step with a graphic and a group. Clicks and calls from
 * code go through Set, which asks the group's rule before switching off; the group itself uses
 * SetOffByGroup, which skips that rule. Registration with the group follows activation and
 * deactivation.
 */
#include "engine/ui/Toggle.hpp"

#include "engine/ui/ToggleGroup.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Toggle);

ToggleGroup* Toggle::ActiveGroup() const {
    // The group's rule binds only while both sides are active and enabled; otherwise the toggle
    // switches on its own.
    ToggleGroup* g = _group.Get();
    return g && g->IsActiveAndEnabled() && IsActiveAndEnabled() ? g : nullptr;
}

void Toggle::Set(bool on, bool notify) {
    if (on == _isOn) return;
    ToggleGroup* g = ActiveGroup();
    if (!on && g && !g->AllowSwitchOff() && !g->AnyOtherOn(this)) return; // one must stay on
    // Stored before the group and the listeners are called, so they already see the new state.
    _isOn = on;
    UpdateGraphic();
    if (on && g) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.EmitContained("UI event listener failed", _isOn);
}

void Toggle::SetOffByGroup(bool notify) {
    if (!_isOn) return;
    _isOn = false;
    UpdateGraphic();
    if (notify) onValueChanged.EmitContained("UI event listener failed", false);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->Unregister(this);
    _group = group;
    if (group && IsActiveAndEnabled()) {
        group->Register(this);
        if (_isOn && group->IsActiveAndEnabled()) group->NotifyToggleOn(this, true);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    _graphic = g;
    UpdateGraphic();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::OnActivate() {
    if (ToggleGroup* g = _group.Get()) {
        g->Register(this);
        if (_isOn && g->IsActiveAndEnabled()) g->NotifyToggleOn(this, true);
    }
    UpdateGraphic();
}

void Toggle::OnDeactivate() {
    if (ToggleGroup* g = _group.Get()) g->Unregister(this);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = _graphic.Get()) g->SetEnabled(_isOn);
}

} // namespace engine
