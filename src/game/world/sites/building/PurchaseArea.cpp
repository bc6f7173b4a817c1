/*
 * Runs the payment of a build step as a routine that starts when the player arrives and is stopped
 * when he leaves. Initialize binds the pad to a record and a callback; each tick then takes money
 * from the wallet and credits it to the record through PlaceAmount, until nothing remains and the
 * callback runs. The remaining price is computed from the record on each call rather than stored,
 * so a routine that is already running follows a pad that is armed anew.
 */
#include "game/world/sites/building/PurchaseArea.hpp"

#include <algorithm>

#include "engine/core/Registry.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/system/InputManager.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/sites/building/BuildingIcons.hpp"
#include "game/world/stage/currency/CurrenciesHelper.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/manager/IAdPickups.hpp"

namespace game {

namespace {
// The interval is also awaited before the first payment, which therefore falls 0.5 + 0.05 = 0.55 s
// after arrival.
constexpr float kFirstPaymentDelay = 0.5f;
constexpr float kPaymentInterval = 0.05f;

// The joystick is locked while a build sequence or a camera look runs.
bool IsInputLocked() {
    InputManager* input = GameManager::Input();
    return input && input->IsLocked;
}
} // namespace

// With a price of 100 and 30 already placed, 70 remains. An unarmed pad gives 0.
int PurchaseArea::RemainAmount() const {
    return _requireAmount - (_buildingData ? _buildingData->PlacedAmount : 0);
}

void PurchaseArea::Initialize(BuildingData* buildingData, std::function<void()> onBuild) {
    _buildingData = buildingData;
    _requireAmount = buildingData ? buildingData->GetCost().second : 0;
    _onBuild = std::move(onBuild);
    _isPurchasing = false;
    if (engine::Image* icon = _iconContent.Get())
        if (buildingData) icon->SetSprite(BuildingIcons::Resolve(buildingData->GetBuildingIcon()));
    // Placing 0 leaves the record unchanged but redraws the fill and the price, so money paid on
    // an earlier visit shows at once.
    PlaceAmount(0);
}

void PurchaseArea::PlaceAmount(int amount) {
    if (_buildingData) _buildingData->PlacedAmount += amount;
    const int placed = _buildingData ? _buildingData->PlacedAmount : 0;
    if (engine::Image* fill = _imgFill.Get()) {
        // 30 placed of 120 gives a fill of 0.25; a price of 0 gives an empty fill instead of a
        // division by zero.
        const float target =
            _requireAmount > 0 ? static_cast<float>(placed) / static_cast<float>(_requireAmount) : 0.0f;
        if (_fillTween) _fillTween->Kill();
        // The tween runs on after this call, so its callbacks hold a checked reference and do
        // nothing once the image is gone.
        engine::Ref<engine::Image> ref(fill);
        _fillTween =
            engine::TweenManager::Current().To<float>([ref] { return ref ? ref->FillAmount() : 0.0f; },
                                                      [ref](const float& v) {
                                                          if (ref) ref->SetFillAmount(v);
                                                      },
                                                      target, 0.1f);
        _fillTween->SetTarget(fill);
    }
    if (engine::Text* price = _txtPrice.Get()) price->SetText(CurrenciesHelper::Format(RemainAmount()));
}

void PurchaseArea::SetLockState(bool isLock) {
    _isLock = isLock;
    if (engine::Object* o = _goLock.Get()) o->SetActive(isLock);
    if (engine::Object* o = _goUnLock.Get()) o->SetActive(!isLock);
}

void PurchaseArea::OnPlayerEnter(PlayerBehaviour* player) {
    // Refuses the payment only: the contact handler has already recorded the player. SetLockState
    // starts no routine, so a player who is on the pad when it unlocks must enter again to pay.
    if (_isLock) return;
    InteractBeviour::OnPlayerEnter(player);
    // Ends any earlier routine first; two at once would both draw on the wallet and pay at double
    // pace.
    StopPurchasing();
    _purchaseRoutine = StartRoutine(PurchasingRoutine());
    _isPurchasing = true;
    ScalePlace(1.2f);
}

void PurchaseArea::OnPlayerExit(PlayerBehaviour* player) {
    InteractBeviour::OnPlayerExit(player);
    StopPurchasing();
    _isPurchasing = false;
    ScalePlace(1.0f);
}

void PurchaseArea::StopPurchasing() {
    if (_purchaseRoutine) StopRoutine(_purchaseRoutine);
    _purchaseRoutine = {};
}

void PurchaseArea::ScalePlace(float scale) {
    engine::Object* place = _goPlace.Get();
    if (!place) return;
    if (_placeTween) _placeTween->Kill();
    _placeTween = engine::TweenManager::Current().Scale(place->GetTransform(), scale, 0.2f);
    _placeTween->SetEase(engine::Ease::OutQuart);
}

void PurchaseArea::FlashFrame() {
    engine::Image* frame = _imgFrame.Get();
    if (!frame) return;
    engine::Ref<engine::Image> ref(frame);
    // The second, yoyo loop brings the alpha back from 1 to the value it had at the start.
    engine::TweenManager::Current()
        .To<float>([ref] { return ref ? ref->Alpha() : 0.0f; },
                   [ref](const float& a) {
                       if (ref) ref->SetAlpha(a);
                   },
                   1.0f, 0.2f)
        ->SetLoops(2, engine::LoopType::Yoyo)
        .SetTarget(frame);
}

engine::Routine PurchaseArea::PurchasingRoutine() {
    co_await engine::Seconds(kFirstPaymentDelay);
    int step = 1;
    constexpr CURRENCY_TYPE currency = CURRENCY_TYPE::MONEY;
    for (;;) {
        co_await engine::Seconds(kPaymentInterval);
        if (!_buildingData) break; // never armed: nothing to pay into

        // A farmer who cannot walk off (a build re-arms the next level's pad
        // under him while its sequence locks the joystick) pays nothing: the
        // pad waits for the lock to end and then starts as on an arrival.
        if (IsInputLocked()) {
            co_await engine::Until([] { return !IsInputLocked(); });
            co_await engine::Seconds(kFirstPaymentDelay);
            step = 1;
            continue;
        }

        // Checked before paying, so the build comes one interval after the last payment, and a
        // step that is free or already paid for builds without touching the wallet.
        if (RemainAmount() <= 0) {
            if (_onBuild) _onBuild();
            WorldFeedback::PlaySound("SFX_Powerup_Crystal_1", 0.5f);
            _isPurchasing = false;
            co_return;
        }

        UserCurrency* wallet = UserDataManager::Currency();
        if (!wallet) break; // no player data: nothing to pay with
        // The smallest of price left, step and balance: with 10 left, step 4 and a balance of 3,
        // it pays 3. A price of 10 with enough money takes four payments, 1 + 2 + 3 + 4.
        const int amount = std::min({RemainAmount(), step, static_cast<int>(wallet->GetAmount(currency))});
        // An empty balance gives amount 0 and ends here without a wallet call. The record is
        // credited only after TryConsume succeeds, so a refused payment leaves PlacedAmount as it
        // was.
        if (amount <= 0 || !wallet->TryConsume(currency, amount)) {
            FlashFrame();
            Upward<IAdPickups>(GetWorld()).SpawnMoneyItem(RemainAmount());
            break;
        }
        PlaceAmount(amount);
        WorldFeedback::PlaySound("SFX_Match_Pop_3", 0.5f);
        ++step;
        WorldFeedback::Vibrate(25);
    }
    _isPurchasing = false;
}

ENGINE_REGISTER_COMPONENT(PurchaseArea);

} // namespace game
