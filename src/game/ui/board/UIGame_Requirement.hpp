#pragma once
// One row of the truck's order board: the good's icon, the count still
// missing and a bar of what was delivered; a check mark replaces the count
// once the row is complete.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/specdata/SpecEnums.hpp"

namespace game {

class UIGame_Requirement : public engine::Component {
public:
    void Initialize(ITEM_TYPE itemType, int requireItemAmount);
    void AddAmount(int amount);

    int RequireAmount() const { return _requireAmount; }
    int Amount() const { return _amount; }
    bool IsComplete() const { return _amount >= _requireAmount; }
    engine::Text* AmountText() const { return _txtAmount.Get(); }
    engine::Image* Check() const { return _imgCheck.Get(); }

    template <class F> static void Describe(F& f) {
        f.Field("_imgIcon", &UIGame_Requirement::_imgIcon)
            .Field("_txtAmount", &UIGame_Requirement::_txtAmount)
            .Field("_sliderAmount", &UIGame_Requirement::_sliderAmount)
            .Field("_imgCheck", &UIGame_Requirement::_imgCheck);
    }

private:
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _txtAmount;
    engine::Ref<engine::Slider> _sliderAmount;
    engine::Ref<engine::Image> _imgCheck;
    int _requireAmount = 0;
    int _amount = 0;
};

} // namespace game
