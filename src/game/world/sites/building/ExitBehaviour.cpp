#include "game/world/sites/building/ExitBehaviour.hpp"

#include "engine/core/Registry.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserStage.hpp"
#include "game/world/sites/building/IPopupOpener.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"

namespace game {

namespace {
constexpr int kStageStartMoney = 200;
} // namespace

void ExitBehaviour::OnPlayerEnter(PlayerBehaviour* player) {
    InteractBeviour::OnPlayerEnter(player);
    // The next stage starts from a fresh purse. The balance is assigned, not
    // paid, so the change is announced here: the HUD shows the new amount.
    UserCurrency* wallet = UserDataManager::Currency();
    if (wallet && wallet->GetCurrency(CURRENCY_TYPE::MONEY)) {
        wallet->SetAmount(CURRENCY_TYPE::MONEY, kStageStartMoney, MoneyFlow::StageStart);
        WorldFeedback::Notify(EVENT_TYPE::CURRENCY);
    }
    if (UserStage* stages = UserDataManager::Stage()) stages->UnlockStage(NextStageID);
    Upward<IPopupOpener>(GetWorld()).OpenStagePopup(NextStageID);
}

ENGINE_REGISTER_COMPONENT(ExitBehaviour);

} // namespace game
