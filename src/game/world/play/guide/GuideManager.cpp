/*
 * Turns the saved guide step into something the player can see: CurrentStep supplies the step,
 * GetQuestBuildingID maps its quest type and flag to a building id, and CurrentTarget asks that
 * building for the transform to point at. PointAt then hands the transform to both the player's
 * indicator and the screen indicator, whether the request comes from ShowIndicator, the
 * stage-start countdown in OnFrame or the camera flight in SearchRoutine. A missing guide,
 * manager, building or pad yields null or -1 along this chain, so nothing is pointed at. The icon
 * and text lookups are separate and take the quest type and flag from their caller.
 */
#include "game/world/play/guide/GuideManager.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/text/EnumNames.hpp"
#include "engine/text/Format.hpp"
#include "game/specdata/Localize.hpp"
#include "game/specdata/SpecBuilding.hpp"
#include "game/specdata/SpecBuildingLevel.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/specdata/SpecGuide.hpp"
#include "game/specdata/SpecItem.hpp"
#include "game/specdata/SpecParameter.hpp"
#include "game/specdata/SpecUpgrade.hpp"
#include "game/system/DDebug.hpp"
#include "game/system/InputManager.hpp"
#include "game/system/VirtualCameraController.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserGuide.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/play/guide/GuideIndicator.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/building/BuildingIcons.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/stage/currency/CurrencyData.hpp"
#include "game/world/stage/currency/CurrencyDataBase.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(GuideManager);

namespace {

// Null covers two cases that callers treat alike: no player guide loaded, and a guide with no
// current step.
const SpecGuide* CurrentStep() {
    UserGuide* guide = UserDataManager::Guide();
    return guide ? guide->CurrentSpec() : nullptr;
}

int FirstOfType(BUILDING_TYPE type) {
    BuildingManager* buildings = GameManager::Building();
    BuildingBehaviour* b = buildings ? buildings->GetBuilding(type) : nullptr;
    return b ? b->ID : -1;
}

} // namespace

void GuideManager::Progress(QUEST_TYPE questType, int flag, int progress) {
    // The saved guide is updated before the signal, so listeners that read it see the new
    // progress; the signal fires even when no guide is loaded.
    if (UserGuide* guide = UserDataManager::Guide()) guide->Progress(questType, flag, progress);
    _onProgress.Emit();
}

int GuideManager::GetQuestBuildingID(QUEST_TYPE questType, int flag) {
    switch (questType) {
    case QUEST_TYPE::FARM: {
        BuildingManager* buildings = GameManager::Building();
        // For FARM the flag is matched against value1 of the building's current level row, and
        // just farms and factories qualify: with flag 101, a stall whose value1 is 101 is passed
        // over. Buildings without a record have null specs and are skipped.
        BuildingBehaviour* producer = buildings ? buildings->FindBuilding([flag](BuildingBehaviour* b) {
            const SpecBuilding* spec = b->Spec();
            const SpecBuildingLevel* level = b->SpecLevel();
            return spec && level &&
                   (spec->buildingType == BUILDING_TYPE::Farm ||
                    spec->buildingType == BUILDING_TYPE::Factory) &&
                   level->value1 == flag;
        })
                                                : nullptr;
        return producer ? producer->ID : -1;
    }
    case QUEST_TYPE::BUILD:
        // The flag already is a building id here, so it is returned as it is; whether that
        // building exists shows in CurrentTarget's lookup.
        return flag;
    case QUEST_TYPE::SELL:
    case QUEST_TYPE::INCOME:
        return FirstOfType(BUILDING_TYPE::Stall);
    case QUEST_TYPE::UPGRADE:
        return FirstOfType(BUILDING_TYPE::Upgrade);
    case QUEST_TYPE::JEEP_TRADE:
        return FirstOfType(BUILDING_TYPE::Truck);
    default:
        return -1;
    }
}

engine::Transform* GuideManager::CurrentTarget() {
    const SpecGuide* step = CurrentStep();
    if (!step) return nullptr;
    const int id = GetQuestBuildingID(step->quest_type, step->flag);
    BuildingManager* buildings = GameManager::Building();
    // -1 means no building and must not reach the lookup, so the id is tested first; a found
    // building can still give a null target, for instance when it has no pad.
    BuildingBehaviour* building = id >= 0 && buildings ? buildings->GetBuilding(id) : nullptr;
    return building ? building->GetGuideTarget(step->quest_type, step->flag) : nullptr;
}

void GuideManager::PointAt(engine::Transform* target) {
    PlayerBehaviour* player = GameManager::Player();
    if (player) player->ShowQuestIndicator(target);
    if (GuideIndicator* indicator = _guideIndicator.Get())
        indicator->StartIndicator(target, player ? &player->GetTransform() : nullptr);
}

void GuideManager::ShowIndicator() {
    if (!CurrentStep()) {
        DDebug::Log("[Guide] specGuide is null");
        return;
    }
    if (engine::Transform* target = CurrentTarget()) PointAt(target);
}

void GuideManager::OnFrame() {
    if (!_showOnStart) return;
    PlayerBehaviour* player = GameManager::Player();
    if (!player) {
        // Back to 0 while there is no player, so the wait is counted from the player's appearance:
        // the first two frames return, the third shows the markers.
        _stageFrames = 0;
        return;
    }
    // The stage's buildings start on the frames after the farmer binds.
    if (++_stageFrames < 3) return;
    _showOnStart = false;
    ShowIndicator();
}

void GuideManager::HideIndicator() {
    if (GuideIndicator* indicator = _guideIndicator.Get()) indicator->HideIndicator();
    if (PlayerBehaviour* player = GameManager::Player()) player->HideQuestIndicator();
}

void GuideManager::StartSearching() {
    // The _isSearching test keeps two flights from driving the camera and the input lock together;
    // a null target is turned away below, because SearchRoutine dereferences it at once.
    if (_isSearching || !CurrentStep()) return;
    engine::Transform* target = CurrentTarget();
    if (!target) return;
    StartRoutine(SearchRoutine(target));
}

engine::Routine GuideManager::SearchRoutine(engine::Transform* target) {
    _isSearching = true;
    // The transform pointer may not outlive the waits below, so the object is kept by handle and
    // looked up again before pointing; the managers are fetched anew after each wait for the same
    // reason.
    engine::Ref<engine::Object> targetRef(target->GetObject());
    if (VirtualCameraController* cameras = GameManager::Cam())
        cameras->SetMainTarget(CAM_TYPE::Tutorial, target);
    co_await engine::Seconds(0.05f);
    if (VirtualCameraController* cameras = GameManager::Cam()) cameras->EnableCamera(CAM_TYPE::Tutorial);
    // Input is locked at 0.05 s and released at 3.05 s, one second after the switch to
    // CAM_TYPE::Start.
    if (InputManager* input = GameManager::Input()) input->IsLocked = true;
    co_await engine::Seconds(1.0f);
    if (engine::Object* o = targetRef.Get()) PointAt(&o->GetTransform());
    co_await engine::Seconds(1.0f);
    if (VirtualCameraController* cameras = GameManager::Cam()) cameras->EnableCamera(CAM_TYPE::Start);
    co_await engine::Seconds(1.0f);
    if (InputManager* input = GameManager::Input()) input->IsLocked = false;
    _isSearching = false;
}

std::pair<engine::SpritePtr, engine::SpritePtr> GuideManager::GetQuestIcon(QUEST_TYPE questType, int flag) {
    // Both lookups must succeed, the table row and then the stage's ItemInfo; otherwise the icon
    // is an empty sprite pointer.
    auto itemIcon = [flag]() -> engine::SpritePtr {
        const SpecItem* item = SpecDataManager::Instance()->GetSpecItem(flag);
        ItemInfoManager* items = GameManager::Item();
        ItemInfo* info = item && items ? items->GetItem(item->itemType) : nullptr;
        return info ? info->Icon() : engine::SpritePtr();
    };
    switch (questType) {
    case QUEST_TYPE::FARM:
        return {itemIcon(), nullptr};
    case QUEST_TYPE::BUILD: {
        UserBuilding* buildings = UserDataManager::Building();
        if (BuildingData* data = buildings ? buildings->GetBuildingData(flag) : nullptr)
            return {BuildingIcons::Resolve(data->GetBuildingIcon()), nullptr};
        return {WorldFeedback::GetSprite("icon_guide_build"), nullptr};
    }
    case QUEST_TYPE::SELL:
        // SELL is the one quest type that fills the second sprite, with the item being sold.
        return {WorldFeedback::GetSprite("icon_guide_sell"), itemIcon()};
    case QUEST_TYPE::INCOME: {
        CurrencyDataBase* currencies = GameManager::Currency();
        CurrencyData* money = currencies ? currencies->GetCurrency(CURRENCY_TYPE::MONEY) : nullptr;
        return {money ? money->Icon : engine::SpritePtr(), nullptr};
    }
    case QUEST_TYPE::UPGRADE: {
        const SpecUpgrade* upgrade = SpecUpgrade::Find(flag);
        const SpecParameter* param =
            upgrade ? SpecDataManager::Instance()->GetParameter(upgrade->parameterType) : nullptr;
        return {param ? WorldFeedback::GetSprite(param->iconKey) : engine::SpritePtr(), nullptr};
    }
    case QUEST_TYPE::JEEP_TRADE:
        return {WorldFeedback::GetSprite("icon_truck"), nullptr};
    default:
        return {nullptr, nullptr};
    }
}

std::string GuideManager::GetQuestDescription(QUEST_TYPE questType, int flag, int clearProgress) {
    const std::string textKey = engine::Format("QUEST_{0}", questType);
    // Stays empty for quest types that name nothing and for rows that are not found; the sentence
    // then gets a coloured but empty name.
    std::string nameKey;
    switch (questType) {
    case QUEST_TYPE::FARM:
    case QUEST_TYPE::SELL:
        if (const SpecItem* item = SpecDataManager::Instance()->GetSpecItem(flag)) nameKey = item->nameKey;
        break;
    case QUEST_TYPE::BUILD:
        if (const SpecBuilding* b = SpecDataManager::Instance()->GetSpecBuilding(flag)) nameKey = b->nameKey;
        break;
    case QUEST_TYPE::UPGRADE:
        if (const SpecUpgrade* upgrade = SpecUpgrade::Find(flag))
            if (const SpecParameter* p = SpecDataManager::Instance()->GetParameter(upgrade->parameterType))
                nameKey = p->nameKey;
        break;
    default:
        break;
    }
    const std::string name =
        "<color=green>" + (nameKey.empty() ? std::string() : Localize::GetString(nameKey)) + "</color>";
    return Localize::GetStringFormat(textKey, name, clearProgress);
}

} // namespace game
