#pragma once
// The purchase pad in front of a building that can be opened or levelled.
// While the player stands on an unlocked pad, money flows from the player's
// balance onto the building's saved record in growing steps (1, 2, 3, ...
// units, the first 0.55 s after arrival, then every 0.05 s) until the price
// of the next build step is paid; then the building's callback builds it.
// What has been paid stays on the record (PlacedAmount), so a partly paid
// price survives leaving the pad, the stage and the game. Running out of
// money flashes the frame, asks for an ad money pickup and stops; the player
// must leave and come back to pay on.
#include <functional>

#include "engine/core/Handle.hpp"
#include "engine/core/Routine.hpp"
#include "engine/tween/Tween.hpp"
#include "game/world/sites/building/InteractBeviour.hpp"

namespace engine {
class Image;
class Object;
class Text;
} // namespace engine

namespace game {

class BuildingData;

class PurchaseArea : public InteractBeviour {
public:
    // Arms the pad for the record's next build step.
    void Initialize(BuildingData* buildingData, std::function<void()> onBuild);
    using InteractBeviour::Initialize;
    // Adds to the record's paid amount and refreshes the fill and the price text.
    void PlaceAmount(int amount);
    void SetLockState(bool isLock);

    void OnPlayerEnter(PlayerBehaviour* player) override;
    void OnPlayerExit(PlayerBehaviour* player) override;

    int RequireAmount() const { return _requireAmount; }
    int RemainAmount() const;
    bool IsLock() const { return _isLock; }
    bool IsPurchasing() const { return _isPurchasing; }
    BuildingData* Data() const { return _buildingData; }

    template <class F> static void Describe(F& f) {
        f.Field("_goPlace", &PurchaseArea::_goPlace)
            .Field("_goLock", &PurchaseArea::_goLock)
            .Field("_goUnLock", &PurchaseArea::_goUnLock)
            .Field("_imgFrame", &PurchaseArea::_imgFrame)
            .Field("_iconContent", &PurchaseArea::_iconContent)
            .Field("_imgFill", &PurchaseArea::_imgFill)
            .Field("_txtPrice", &PurchaseArea::_txtPrice);
    }

private:
    engine::Routine PurchasingRoutine();
    void StopPurchasing();
    void ScalePlace(float scale);
    void FlashFrame();

    engine::Ref<engine::Object> _goPlace;
    engine::Ref<engine::Object> _goLock;
    engine::Ref<engine::Object> _goUnLock;
    engine::Ref<engine::Image> _imgFrame;
    engine::Ref<engine::Image> _iconContent;
    engine::Ref<engine::Image> _imgFill;
    engine::Ref<engine::Text> _txtPrice;
    bool _isPurchasing = false;
    bool _isLock = false;
    int _requireAmount = 0;
    std::function<void()> _onBuild;
    engine::RoutineHandle _purchaseRoutine;
    BuildingData* _buildingData = nullptr;
    engine::TweenPtr _placeTween;
    engine::TweenPtr _fillTween;
};

} // namespace game
