#pragma once
// One line of the trade receipt: the good's icon and name, a count running up
// to the ordered amount, then the line's price.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/world/sites/counter/ItemRequirement.hpp"

namespace game {

class SpecItem;

class UIPopup_Receipt_Item : public engine::Component {
public:
    // Fills and shows the line and starts its count-up over `duration`.
    void Initialize(const ItemRequirement& itemRequirement, float duration);
    void PlayTextAnimation(const ItemRequirement& itemRequirement, float duration);

    const SpecItem* Spec() const { return _spec; }

    template <class F> static void Describe(F& f) {
        f.Field("_imgIcon", &UIPopup_Receipt_Item::_imgIcon)
            .Field("_txtName", &UIPopup_Receipt_Item::_txtName)
            .Field("_txtAmount", &UIPopup_Receipt_Item::_txtAmount)
            .Field("_txtPrice", &UIPopup_Receipt_Item::_txtPrice);
    }

private:
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _txtName;
    engine::Ref<engine::Text> _txtAmount;
    engine::Ref<engine::Text> _txtPrice;
    const SpecItem* _spec = nullptr;
};

} // namespace game
