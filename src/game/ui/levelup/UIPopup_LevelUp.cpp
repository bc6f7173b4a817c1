/*
 * Fills the level-up popup and settles its two claims. Open stores the amounts, stops the music
 * and writes the texts before the base shows the popup. Both claim buttons later read those stored
 * amounts, start the player's star flight and leave through Close, which resumes the music. The ad
 * claim does its work whenever the ads call back, not in the click itself.
 */
#include "game/ui/levelup/UIPopup_LevelUp.hpp"

#include <string>

#include "game/system/SoundManager.hpp"
#include "game/system/SystemManager.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/IAds.hpp"
#include "game/userdata/ITelemetry.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserLevel.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIPopup_LevelUp);

void UIPopup_LevelUp::Open(int amount, int moneyAmount) {
    // The same popup object is opened again and again, so the flag keeps the connecting of the
    // buttons to the first opening.
    if (!_isBound) {
        _isBound = true;
        if (engine::Button* b = _btnClaim.Get()) _claimClick = b->onClick.Connect([this] { OnClickClaim(); });
        if (engine::Button* b = _btnClaimAD.Get())
            _claimADClick = b->onClick.Connect([this] { OnClickClaimAD(); });
    }
    _amount = amount;
    _moneyAmount = moneyAmount;
    if (SoundManager* sound = SystemManager::Sound()) sound->StopBGM();
    WorldFeedback::PlaySound("Positive 2", 0.5f);
    // The stored level counts from 0; the player sees it from 1.
    const UserLevel* level = UserDataManager::Level();
    // A stored level of 4 is shown as "5"; without level data the text is "1".
    if (engine::Text* t = _txtLevel.Get()) t->SetText(std::to_string((level ? level->Level : 0) + 1));
    if (engine::Text* t = _txtStarAmount.Get()) t->SetText(std::to_string(amount));
    if (engine::Text* t = _txtMoneyAmount.Get()) t->SetText(std::to_string(moneyAmount));
    UIPopupBase::Open();
}

void UIPopup_LevelUp::Close() {
    if (SoundManager* sound = SystemManager::Sound()) sound->ResumeBGM();
    UIPopupBase::Close();
}

void UIPopup_LevelUp::OnClickClaim() {
    // The level part credited the stars and money before the popup opened.
    if (PlayerBehaviour* player = GameManager::Player()) player->PlayClaimStar(_amount);
    Close();
}

void UIPopup_LevelUp::OnClickClaimAD() {
    // The callback keeps a handle instead of the bare pointer: if the popup is destroyed before
    // the ad pays, the handle tests false and nothing is touched.
    engine::Ref<UIPopup_LevelUp> self = this;
    Upward<IAds>(GetWorld()).ShowRewardedAD([self] {
        if (!self) return;
        Upward<ITelemetry>(self->GetWorld()).SendAdRewarded("LEVEL_UP");
        if (PlayerBehaviour* player = GameManager::Player()) player->PlayClaimStar(2 * self->_amount);
        if (UserCurrency* wallet = UserDataManager::Currency()) {
            // For 3 stars and 500 money the flight above shows 6 stars, yet the wallet gets 3 and
            // 500 here, because the first share is in it already.
            wallet->Add(CURRENCY_TYPE::MONEY, self->_moneyAmount, MoneyFlow::Reward);
            wallet->Add(CURRENCY_TYPE::STAR, self->_amount);
        }
        self->Close();
    });
}

} // namespace game
