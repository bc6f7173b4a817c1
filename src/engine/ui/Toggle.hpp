#pragma once
// An on/off switch. A click while interactable flips it; SetIsOn sets it from
// code. onValueChanged runs with the new state whenever it changes (not for
// SetIsOnWithoutNotify). Its graphic (a check mark) is enabled exactly while
// it is on. In a ToggleGroup at most one toggle is on (see ToggleGroup.hpp).
//
//   { "type": "Toggle", "isOn": false, "group": "Tabs", "graphic": "Tabs/Tab1/Check" }
#include "engine/core/Handle.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Signal<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* Group() const { return _group.Get(); }
    // Joins a group (or leaves it, with nothing). A toggle that is on turns
    // the group's other toggles off.
    void SetGroup(ToggleGroup* group);
    Graphic* GetGraphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* g);

    void OnPointerClick(const PointerEvent& e) override;
    void OnCreated() override { UpdateGraphic(); }
    void OnActivate() override;
    void OnDeactivate() override;

    template <class F> static void Describe(F& f) {
        Selectable::Describe(f);
        f.Field("isOn", &Toggle::_isOn).Field("group", &Toggle::_group).Field("graphic", &Toggle::_graphic);
    }

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    // Set by the group to turn this toggle off; never refused.
    void SetOffByGroup(bool notify);
    void UpdateGraphic();
    ToggleGroup* ActiveGroup() const;

    bool _isOn = false;
    Ref<ToggleGroup> _group;
    Ref<Graphic> _graphic;
};

} // namespace engine
