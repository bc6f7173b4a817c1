#include "game/ui/levelup/UIPopup_Interstitial.hpp"

#include "game/system/Upward.hpp"
#include "game/ui/popup/UIHandler.hpp"
#include "game/userdata/IAds.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIPopup_Interstitial);

void UIPopup_Interstitial::Open() {
    UIPopupBase::Open();
    if (UIHandler* ui = SystemManager::UI()) ui->SetBackButtonLock(true, this);
    // A second opening within the 2 s keeps one closing step, counted from now.
    CancelInvokes();
    Invoke([this] { ShowInterstitial(); }, NOTICE_TIME);
}

void UIPopup_Interstitial::ShowInterstitial() {
    UIPopupBase::Close();
    if (UIHandler* ui = SystemManager::UI()) ui->SetBackButtonLock(false, this);
    Upward<IAds>(GetWorld()).ShowInterstitial();
}

} // namespace game
