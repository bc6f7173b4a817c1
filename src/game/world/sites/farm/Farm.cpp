/*
 * Runs the growth cycle of a field. Initialize sets the base time and the output stack,
 * StartGrowth resets the plants and the timer, and OnFrame passes the shared progress to the
 * plants until they are ripe. Each plant reports its harvest through a callback to OnHarvest,
 * which hands over the good and starts the next cycle once no plant is left unpicked.
 */
#include "game/world/sites/farm/Farm.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/text/Format.hpp"
#include "game/specdata/SpecItem.hpp"
#include "game/system/TransformExtension.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/CharacterBehaviour.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/sites/farm/IGrowthProgress.hpp"
#include "game/world/sites/farm/Plant.hpp"
#include "game/world/sites/stack/ItemStackArea.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"
#include "game/world/stage/feedback/WorldGuide.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(Farm);

void Farm::Initialize(const SpecItem* specItem, float duration, ItemStackArea* itemStackArea) {
    ItemInfoManager* items = GameManager::Item();
    // With no item info the plants still grow and can be picked, but a harvest yields no good.
    _itemInfo = specItem && items ? items->GetItem(specItem->itemType) : nullptr;
    const ParameterContainer* table = UserDataManager::Parameter();
    float rate = table ? static_cast<float>((*table)[PARAMETER_TYPE::FARM_GROWTH_SPEED]) : 100.0f;
    // Written as a negation so that NaN is caught as well as zero and negative rates.
    if (!(rate > 0)) {
        // A growth parameter of 0 (or less) would stop every field for good.
        engine::Log::Warning(
            engine::Format("[Farm] FARM_GROWTH_SPEED is {0}; growing at the normal speed", rate));
        rate = 100;
    }
    // The rate is a percentage: at 200 a duration of 60 s becomes 30 s.
    _requireTime = duration / (rate / 100.0f);
    _itemStackArea = itemStackArea;
    GetObject()->SetActive(true);
}

float Farm::GetRequireTime() const {
    return _requireTime / _growthSpeed;
}

void Farm::StartGrowth(int growthSpeed) {
    _isGrowing = true;
    // The speed divides the required time, so 3 turns 30 s into 10 s. Zero or less falls back to
    // 1, which keeps GetRequireTime from dividing by zero.
    _growthSpeed = growthSpeed > 0 ? static_cast<float>(growthSpeed) : 1.0f;
    for (auto& p : Plants)
        if (Plant* plant = p.Get()) {
            plant->SetHarvestCallback([this](Plant* pl, CharacterBehaviour* c) { OnHarvest(pl, c); });
            plant->ResetPlant();
        }
    _timer = 0;
    // The bar is started after _growthSpeed is set, because GetRequireTime depends on it.
    if (engine::Object* indicator = _progressIndicator.Get())
        for (const auto& c : indicator->Components())
            if (auto* bar = dynamic_cast<IGrowthProgress*>(c.get())) bar->Initialize(GetRequireTime(), true);
}

void Farm::OnFrame() {
    if (!_isGrowing) return;
    _timer += engine::Time::DeltaTime();
    const float cycle = GetRequireTime();
    // A cycle of no time at all is ripe at once.
    const float progress = cycle > 0 ? _timer / cycle : 1.0f;
    for (auto& p : Plants)
        if (Plant* plant = p.Get()) plant->SetProgress(progress);
    // Growth stops only after the plants have received this last progress; stopping earlier would
    // leave them short of ripe.
    if (progress >= 1) _isGrowing = false;
}

void Farm::OnHarvest(Plant* plant, CharacterBehaviour* character) {
    // Marked here because TryHarvest sets the flag only after this callback returns, and the check
    // of the whole field below must already count this plant.
    plant->IsHarvested = true;
    if (_itemInfo && character) {
        if (ItemBehaviour* good = _itemInfo->GetPoolItem()) {
            good->GetObject()->SetActive(true);
            TransformExtension::ResetWorldSpace(good->GetTransform(), plant->GetTransform().Position());
            game::CarryModule* carry = character->CarryModule();
            // A good that the carry does not take is hidden again.
            if (!carry || !carry->AddItem(good, true, false)) good->GetObject()->SetActive(false);
        }
    }
    // Vibration, sound and quest progress are for the player only; a worker's harvest skips them.
    if (character && dynamic_cast<PlayerBehaviour*>(character)) {
        WorldFeedback::Vibrate(25);
        if (_itemInfo && _itemInfo->Spec) WorldGuide::Progress(QUEST_TYPE::FARM, _itemInfo->Spec->id, 1);
        WorldFeedback::PlaySound("PickUp", 0.5f);
        WorldGuide::ShowIndicatorOnSell();
    }

    bool all = true;
    for (auto& p : Plants)
        if (Plant* pl = p.Get(); pl && !pl->IsHarvested) all = false;
    // Regrowth runs at speed 1, so a faster first cycle does not carry over to the next.
    if (all) StartGrowth(1);
}

} // namespace game
