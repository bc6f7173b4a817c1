#pragma once
// Keeps at most one of its toggles on: a toggle turning on turns the others
// off. Unless allowSwitchOff is set, the toggle that is on cannot be turned
// off directly (a click on it or SetIsOn(false) leaves it on), and when the
// group starts with none on, its first toggle is turned on. Toggles join
// while they are active, in the order they became active.
//
//   { "type": "ToggleGroup", "allowSwitchOff": false }
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool v) { _allowSwitchOff = v; }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const; // those that are on
    std::vector<Toggle*> Toggles() const;       // every member
    // Turns every toggle off, also when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);
    // One toggle on when switching off is not allowed; never more than one.
    void EnsureValidState();

    void OnStart() override { EnsureValidState(); }

    template <class F> static void Describe(F& f) {
        f.Field("allowSwitchOff", &ToggleGroup::_allowSwitchOff);
    }

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* on, bool notify);
    bool AnyOtherOn(const Toggle* t) const;

    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

} // namespace engine
