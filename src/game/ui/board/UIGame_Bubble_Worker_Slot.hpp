#pragma once
// A worker slot widget (no screen of the game uses it): enabled or disabled
// looks and the icons of the one or two crops the worker tends.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Image.hpp"
#include "game/specdata/SpecEnums.hpp"

namespace game {

class UIGame_Bubble_Worker_Slot : public engine::Component {
public:
    void SetCropImage(bool active, ITEM_TYPE itemType, ITEM_TYPE itemType2);
    void SetCropImage(bool active, ITEM_TYPE itemType);

    template <class F> static void Describe(F& f) {
        f.Field("_imgEnable", &UIGame_Bubble_Worker_Slot::_imgEnable)
            .Field("_imgDisable", &UIGame_Bubble_Worker_Slot::_imgDisable)
            .Field("_imgCrop1", &UIGame_Bubble_Worker_Slot::_imgCrop1)
            .Field("_imgCrop2", &UIGame_Bubble_Worker_Slot::_imgCrop2);
    }

private:
    engine::Ref<engine::Image> _imgEnable;
    engine::Ref<engine::Image> _imgDisable;
    engine::Ref<engine::Image> _imgCrop1;
    engine::Ref<engine::Image> _imgCrop2;
};

} // namespace game
