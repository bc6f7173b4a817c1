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
#include "game/ui/widget/UIRequireProgress.hpp"

namespace game {

class UIGame_Requirement : public engine::Component, public UIRequireProgress {
public:
    void Initialize(ITEM_TYPE itemType, int requireItemAmount);
    void AddAmount(int amount);

    bool IsComplete() const { return _amount >= _requireAmount; }
    engine::Image* Check() const { return _imgCheck.Get(); }

    template <class F> static void Describe(F& f) {
        f.Field("_imgIcon", &UIGame_Requirement::_imgIcon)
            .Field("_txtAmount", &UIGame_Requirement::_txtAmount)
            .Field("_sliderAmount", &UIGame_Requirement::_sliderAmount)
            .Field("_imgCheck", &UIGame_Requirement::_imgCheck);
    }

private:
    engine::Ref<engine::Image> _imgCheck;
};

} // namespace game
