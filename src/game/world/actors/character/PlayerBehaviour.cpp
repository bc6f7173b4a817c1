/*
 * Connects the player's character to the stage and to the user's data. Parameters and buffs flow
 * one way, through RefreshParameter into Stat and the harvest collider, at set-up and again on
 * each change event. Save and Load carry the goods between the carry module and a save record. The
 * remaining methods pass requests on to the quest arrow and the reward fly-in, and do nothing when
 * that component is absent.
 */
#include "game/world/actors/character/PlayerBehaviour.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/storage/SavedText.hpp"
#include "engine/text/EnumNames.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerFollowCam.hpp"
#include "game/world/actors/character/PlayerQuestIndicator.hpp"
#include "game/world/actors/money/MoneyClaimBehaviour.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/save/SlotKey.hpp"
#include "game/world/stage/save/SlotRecords.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(PlayerBehaviour);

namespace {
// Without a parameter table each value reads as 0, so speed, base capacity and reach become 0 too.
int Param(PARAMETER_TYPE type) {
    const ParameterContainer* table = UserDataManager::Parameter();
    return table ? (*table)[type] : 0;
}
bool IsBuffActive(BUFF_TYPE type) {
    UserBuff* buffs = UserDataManager::Buff();
    return buffs && !buffs->GetBuff(type).IsFinish();
}
} // namespace

void PlayerBehaviour::OnCreated() {
    // Before any building of the stage is switched on: bind, then drop what
    // the previous stage left in the registries.
    if (GameManager* gm = GameManager::InstanceIfAny()) gm->BindPlayer(this);
    GameManager::Clear();
    InitModules();
}

void PlayerBehaviour::OnStart() {
    if (PlayerFollowCam* cam = _followCam.Get()) cam->StartFollowing();
    Initialize();
}

void PlayerBehaviour::Initialize() {
    CharacterBehaviour::Initialize();
    if (PlayerQuestIndicator* indicator = _questIndicator.Get()) indicator->GetObject()->SetActive(false);
    // Done before the container is looked up, so the stats are set even when there is no user data
    // to listen to.
    RefreshParameter();
    UserDataManager* data = UserDataManager::InstanceIfAny();
    if (UserDataContainer* container = data ? data->Container() : nullptr) {
        _paramChange = container->AddParamChange([this] { RefreshParameter(); });
        _buffChange = container->Buff.AddBuffEvent([this] { RefreshParameter(); });
        // Comes after both subscriptions, so a change it announces already reaches
        // RefreshParameter.
        container->CalculateAll();
    }
    GameManager::RegisterSave(SaveKey(), this);
}

std::string PlayerBehaviour::SaveKey() const {
    return SlotKey::Player(GameManager::CurrentStageID());
}

void PlayerBehaviour::RefreshParameter() {
    // The rate is a percentage, divided as a float to keep its fraction: rate 120 and speed 5 give
    // 6, and the speed buff below makes that 9. Both stats are rebuilt from the table on each
    // call, so repeated refreshes do not stack the buffs.
    Stat.Speed = static_cast<float>(Param(PARAMETER_TYPE::PLAYER_SPEED_RATE)) / 100.0f *
                 static_cast<float>(Param(PARAMETER_TYPE::PLAYER_SPEED));
    Stat.CarryAmount = Param(PARAMETER_TYPE::PLAYER_STRENGTH);
    if (IsBuffActive(BUFF_TYPE::MOVE_SPEED)) Stat.Speed *= 1.5f;
    if (IsBuffActive(BUFF_TYPE::POWER_UP)) Stat.CarryAmount += 10;
    // The range is kept in hundredths of a unit: 150 gives a radius of 1.5.
    if (engine::CapsuleCollider* reach = _harvestCollider.Get())
        reach->SetRadius(static_cast<float>(Param(PARAMETER_TYPE::PLAYER_HARVEST_RANGE)) / 100.0f);
}

std::string PlayerBehaviour::Save() {
    GoodsSaveInfo info;
    if (game::CarryModule* carry = CarryModule())
        for (const auto& [kind, count] : carry->CarryingDictionary())
            info.Set(kind, count);
    return SaveRecord::Write(info);
}

void PlayerBehaviour::Load(const std::string& data, ReadReport& report) {
    GoodsSaveInfo info;
    // A record that cannot be read leaves the carried goods as they are.
    if (!SaveRecord::Read(data, info, SaveKey(), report)) return;
    if (game::CarryModule* carry = CarryModule()) carry->InitializeSaved(info.Counts);
}

void PlayerBehaviour::ShowQuestIndicator(engine::Transform* target) {
    if (PlayerQuestIndicator* indicator = _questIndicator.Get()) indicator->StartIndicator(target);
}

void PlayerBehaviour::HideQuestIndicator() {
    if (PlayerQuestIndicator* indicator = _questIndicator.Get()) indicator->StopIndicator();
}

void PlayerBehaviour::PlayClaimStar(int amount) {
    // The reference holds a plain component, so the cast makes an empty or differently typed one a
    // no-op.
    if (auto* claim = dynamic_cast<MoneyClaimBehaviour*>(_moneyClaimBehaviour.Get()))
        claim->Initialize(CURRENCY_TYPE::STAR, amount, nullptr);
}

void PlayerBehaviour::OnDestroyed() {
    // Both handlers capture this object, so they must not outlive it.
    _paramChange.Disconnect();
    _buffChange.Disconnect();
}

} // namespace game
