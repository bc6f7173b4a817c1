/*
 * Holds the member toggles and enforces the one-on rule among them. A toggle reports that it went
 * on through NotifyToggleOn, and the group answers by calling SetOffByGroup on the rest, which
 * does not call back into the group.
 */
#include "engine/ui/ToggleGroup.hpp"

#include <algorithm>

#include "engine/core/RefList.hpp"
#include "engine/ui/Toggle.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(ToggleGroup);

void ToggleGroup::Register(Toggle* t) {
    AddLive(_toggles, t);
}
void ToggleGroup::Unregister(Toggle* t) {
    RemoveLive(_toggles, t);
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : _toggles)
        if (Toggle* t = r.Get()) out.push_back(t);
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->IsOn()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

bool ToggleGroup::AnyOtherOn(const Toggle* t) const {
    for (Toggle* o : Toggles())
        if (o != t && o->IsOn()) return true;
    return false;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Toggles() returns a separate list, so a listener that makes a toggle join or leave does not
    // disturb this loop.
    for (Toggle* t : Toggles())
        if (t != on) t->SetOffByGroup(notify);
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (Toggle* t : Toggles())
        t->SetOffByGroup(notify);
}

void ToggleGroup::EnsureValidState() {
    const auto on = ActiveToggles();
    if (on.empty()) {
        if (!_allowSwitchOff) {
            const auto all = Toggles();
            if (!all.empty()) all.front()->SetIsOn(true);
        }
        return;
    }
    // The earliest member that is on wins: of A, B and C with B and C on, B stays.
    NotifyToggleOn(on.front(), true);
}

} // namespace engine
