/*
 * Plays a receipt row by row, then the total, the doubled total and at last the buttons, and pays
 * the claim through the callback given to Open. Open clears the widgets and starts the typing
 * routine, which also works out the total price. The two claims multiply that price by 2 or by 3
 * and then close the popup. The back key is locked from Open until Close.
 */
#include "game/ui/receipt/UIPopup_Receipt.hpp"

#include "engine/text/Format.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/system/Upward.hpp"
#include "game/ui/popup/UIHandler.hpp"
#include "game/userdata/IAds.hpp"
#include "game/userdata/ITelemetry.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIPopup_Receipt);

void UIPopup_Receipt::Open(const std::vector<ItemRequirement>& requirement,
                           std::function<void(int)> onClaim) {
    if (!_isBound) {
        _isBound = true;
        if (engine::Button* b = _btnClaim.Get()) _claimClick = b->onClick.Connect([this] { OnClickClaim(); });
        if (engine::Button* b = _btnAdClaim.Get())
            _adClaimClick = b->onClick.Connect([this] { OnClickAdClaim(); });
    }
    if (UIHandler* ui = SystemManager::UI()) ui->SetBackButtonLock(true, this);
    _onClaim = std::move(onClaim);
    _totalPrice = 0;
    for (const auto& slot : _slots)
        if (UIPopup_Receipt_Item* row = slot.Get()) row->GetObject()->SetActive(false);
    if (engine::Text* total = _txtTotal.Get()) total->SetText("");
    if (engine::Object* buttons = _goButtons.Get()) buttons->SetActive(false);
    if (engine::Object* x2 = _goX2.Get()) x2->SetActive(false);
    UIPopupBase::Open();
    // Opening again while typing starts over from a clean receipt.
    StopAllRoutines();
    StartRoutine(ReceiptTypingRoutine(requirement));
}

// The list is taken by value because the routine outlives the call to Open, whose reference may be
// gone after the first wait. With two goods and enough rows, the rows start at 0 and 1 STEP, the
// total comes at 3, the doubling at 4 and the buttons at 5.
engine::Routine UIPopup_Receipt::ReceiptTypingRoutine(std::vector<ItemRequirement> requirement) {
    for (size_t i = 0; i < _slots.size(); ++i) {
        UIPopup_Receipt_Item* row = _slots[i].Get();
        if (i < requirement.size()) {
            if (row) row->Initialize(requirement[i], STEP);
            co_await engine::Seconds(STEP);
            WorldFeedback::PlaySound("MoneyCollect", 0.5f);
        } else if (row) {
            row->GetObject()->SetActive(false);
        }
    }
    co_await engine::Seconds(STEP);
    // The total counts every good, also those beyond the last row.
    int total = 0;
    for (const ItemRequirement& r : requirement)
        total += r.GetTotalPrice();
    _totalPrice = total;
    if (engine::Text* text = _txtTotal.Get()) text->SetText(engine::Format("${0}", _totalPrice));
    PunchTotal(0.1f);
    co_await engine::Seconds(STEP);
    if (engine::Object* x2 = _goX2.Get()) x2->SetActive(true);
    PunchTotal(0.3f);
    // Just the text is doubled; the field keeps the single price. For goods of 40 and 60 it stays
    // 100 while the text goes from "$100" to "$200".
    if (engine::Text* text = _txtTotal.Get()) text->SetText(engine::Format("${0}", 2 * _totalPrice));
    WorldFeedback::PlaySound("MoneyCollect", 0.5f);
    co_await engine::Seconds(STEP);
    if (engine::Object* buttons = _goButtons.Get()) buttons->SetActive(true);
}

void UIPopup_Receipt::PunchTotal(float amount) {
    engine::Text* text = _txtTotal.Get();
    if (!text) return;
    engine::TweenManager& tweens = engine::TweenManager::Current();
    // Ends the punch still running on the text before the next starts, so two never scale it at
    // once. Kill finds it by the object that SetTarget gave it.
    tweens.Kill(text->GetObject(), true);
    tweens.PunchScale(text->GetTransform(), engine::Vec3(amount), 0.5f, 1, 0)->SetTarget(text->GetObject());
}

bool UIPopup_Receipt::AreButtonsShown() const {
    const engine::Object* buttons = _goButtons.Get();
    // The hierarchy is asked, so the answer is also false while the popup itself is hidden.
    return buttons && buttons->ActiveInHierarchy();
}

void UIPopup_Receipt::OnClickClaim() {
    // The claim is taken once: the action is gone before it runs.
    std::function<void(int)> claim = std::move(_onClaim);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    _onClaim = nullptr;
    // A price of 100 pays 200. Without an action nothing is paid, but the popup still closes.
    if (claim) claim(2 * _totalPrice);
    Close();
}

void UIPopup_Receipt::OnClickAdClaim() {
    engine::Ref<UIPopup_Receipt> self = this;
    Upward<IAds>(GetWorld()).ShowRewardedAD([self] {
        // The ad may pay after the popup is destroyed or closed, for instance by the plain claim;
        // then there is neither a report nor a payment.
        if (!self || !self->IsOpen()) return;
        Upward<ITelemetry>(self->GetWorld()).SendAdRewarded("JEEP");
        std::function<void(int)> claim = std::move(self->_onClaim);
        self->_onClaim = nullptr;
        // The same 100 pays 300 here, in place of the plain claim's 200, since both take the one
        // stored action.
        if (claim) claim(3 * self->_totalPrice);
        self->Close();
    });
}

void UIPopup_Receipt::Close() {
    // The release must name the same holder as the lock in Open, or the back key would stay
    // locked.
    if (UIHandler* ui = SystemManager::UI()) ui->SetBackButtonLock(false, this);
    UIPopupBase::Close();
}

} // namespace game
