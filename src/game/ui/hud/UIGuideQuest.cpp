/*
 * Picks the pair of icons that stands for a guide step. The quest type decides how the flag is
 * read: as an item, a building or an upgrade id, or not at all. Each lookup runs through spec or
 * player data and may come back empty, so callers must accept a null sprite in either place.
 */
#include "game/ui/hud/UIGuideQuest.hpp"
#include "game/system/SystemManager.hpp"

#include "engine/text/Format.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/specdata/SpecItem.hpp"
#include "game/specdata/SpecParameter.hpp"
#include "game/specdata/SpecUpgrade.hpp"
#include "game/system/AssetHandler.hpp"
#include "game/ui/widget/UIWidgetHelper.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserUpgrade.hpp"
#include "game/world/sites/building/BuildingIcons.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"

namespace game {

namespace {
const SpecItem* ItemRow(int flag) {
    return SpecDataManager::Instance()->GetSpecItem(flag);
}

engine::SpritePtr ItemIconOf(int flag) {
    const SpecItem* item = ItemRow(flag);
    return item ? UIWidgetHelper::ItemIcon(item->itemType) : nullptr;
}

// Goes from the upgrade's record in the player data to its spec row, and from that row's parameter
// type to the parameter. Null when the data, the record or its spec is absent.
const SpecParameter* UpgradeParameter(int flag) {
    UserUpgrade* upgrades = UserDataManager::Upgrade();
    Upgrade* upgrade = upgrades ? upgrades->GetUpgrade(flag) : nullptr;
    if (!upgrade || !upgrade->Spec) return nullptr;
    return SpecDataManager::Instance()->GetParameter(upgrade->Spec->parameterType);
}
} // namespace

std::pair<engine::SpritePtr, engine::SpritePtr> UIGuideQuest::Icons(QUEST_TYPE questType, int flag) {
    switch (questType) {
    case QUEST_TYPE::FARM:
        return {ItemIconOf(flag), nullptr};
    case QUEST_TYPE::BUILD: {
        UserBuilding* buildings = UserDataManager::Building();
        // The building's own icon needs its record in the player data; without one the general
        // build icon stands in, so a BUILD step does not depend on the record.
        if (BuildingData* data = buildings ? buildings->GetBuildingData(flag) : nullptr)
            return {BuildingIcons::Resolve(data->GetBuildingIcon()), nullptr};
        return {WorldFeedback::GetSprite("icon_guide_build"), nullptr};
    }
    // The only kind with a second icon: the item being sold, which is null when the flag has no
    // item row.
    case QUEST_TYPE::SELL:
        return {WorldFeedback::GetSprite("icon_guide_sell"), ItemIconOf(flag)};
    case QUEST_TYPE::INCOME:
        return {UIWidgetHelper::CurrencyIcon(CURRENCY_TYPE::MONEY), nullptr};
    // An upgrade shows the icon of the parameter it raises, and unlike BUILD it has no substitute.
    case QUEST_TYPE::UPGRADE: {
        const SpecParameter* parameter = UpgradeParameter(flag);
        AssetHandler* assets = SystemManager::Get<AssetHandler>();
        if (!parameter || !assets) return {nullptr, nullptr};
        return {assets->GetSprite(parameter->iconKey), nullptr};
    }
    case QUEST_TYPE::JEEP_TRADE:
        return {WorldFeedback::GetSprite("icon_truck"), nullptr};
    }
    return {nullptr, nullptr};
}

} // namespace game
