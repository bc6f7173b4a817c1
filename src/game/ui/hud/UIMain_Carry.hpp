#pragma once
// The goods the farmer carries: one slot per kind with a count above 0, in
// the carry module's order, from the first slot on; the rest are hidden. The
// farmer's carry module calls UpdateSlots after every change. Kinds beyond
// the panel's slots are left out (logged once).
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class CarryModule;

class UIMain_Carry_Slot : public engine::Component {
public:
    engine::Image* Icon() const { return _imgIcon.Get(); }
    engine::Text* AmountText() const { return _txtAmount.Get(); }

    template <class F> static void Describe(F& f) {
        f.Field("_imgIcon", &UIMain_Carry_Slot::_imgIcon).Field("_txtAmount", &UIMain_Carry_Slot::_txtAmount);
    }

private:
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _txtAmount;
};

class UIMain_Carry : public engine::Component {
public:
    void UpdateSlots();
    // Follows another carry module (the stage's farmer, found at start).
    void Bind(CarryModule* carryModule);
    const std::vector<engine::Ref<UIMain_Carry_Slot>>& Slots() const { return _slots; }

    void OnStart() override;

    template <class F> static void Describe(F& f) { f.Field("_slots", &UIMain_Carry::_slots); }

private:
    std::vector<engine::Ref<UIMain_Carry_Slot>> _slots;
    engine::Ref<CarryModule> _carryModule;
    // Ends with the panel, or when it binds another module.
    engine::Connection _carryChanged;
    bool _overflowLogged = false;
};

} // namespace game
