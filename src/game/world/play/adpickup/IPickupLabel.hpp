#pragma once
// The world label over an ad pickup, as the pickup drives it: what it shows,
// and opening while the farmer stands in the pickup's zone. The label widgets
// implement it; the pickup finds it among its label object's components.
#include "game/specdata/SpecEnums.hpp"
#include "game/userdata/UserBuff.hpp"

namespace engine {
class Object;
}

namespace game {

class IPickupLabel {
public:
    virtual ~IPickupLabel() = default;
    virtual void ShowItem(ITEM_TYPE /*itemType*/, int /*amount*/) {}
    virtual void ShowMoney(int /*amount*/) {}
    virtual void ShowBuff(BUFF_TYPE /*buffType*/, int /*duration*/) {}
    virtual void Open() = 0;
    virtual void Close() = 0;

    // The label among the object's components, or nothing.
    static IPickupLabel* Of(engine::Object* label);
};

} // namespace game
