#pragma once
// The shared part of an order row and an order bubble: the ordered good's
// icon, the count still missing and a bar of what was delivered. The widget
// that shows an order derives from it beside its component base and lists
// the three widget fields in its own Describe.
//
//   SetRequireAmount(5);   // "5", the bar at 0 of 5
//   AddProgress(1);        // "4", the bar at 1 of 5
#include "engine/core/Handle.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class UIRequireProgress {
public:
    int RequireAmount() const { return _requireAmount; }
    int Amount() const { return _amount; }
    engine::Image* Icon() const { return _imgIcon.Get(); }
    engine::Text* AmountText() const { return _txtAmount.Get(); }
    engine::Slider* AmountSlider() const { return _sliderAmount.Get(); }

protected:
    // The bar runs to the required count at what was delivered so far; the text shows the count.
    void SetRequireAmount(int requireAmount);
    // Counts delivered goods; the text shows how many are still missing.
    void AddProgress(int amount);

    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _txtAmount;
    engine::Ref<engine::Slider> _sliderAmount;
    int _requireAmount = 0;
    int _amount = 0;
};

} // namespace game
