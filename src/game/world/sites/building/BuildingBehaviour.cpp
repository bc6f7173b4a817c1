/*
 * Drives a building from its saved record, which OnCreated looks up once and the other methods
 * read through _buildingData. The pad, the closed or open look and the activation all follow from
 * that record, so a purchase changes the record first and TryActiveBuilding and RefreshBuildState
 * show the result afterwards. A null record is a supported state: the building counts as locked,
 * hides its pad and keeps its closed look.
 */
#include "game/world/sites/building/BuildingBehaviour.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/text/Format.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserGuide.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/manager/IBuildSequences.hpp"

namespace game {

const SpecBuilding* BuildingBehaviour::Spec() const {
    return _buildingData ? _buildingData->Spec : nullptr;
}

const SpecBuildingLevel* BuildingBehaviour::SpecLevel() const {
    return _buildingData ? _buildingData->SpecLevel : nullptr;
}

void BuildingBehaviour::OnCreated() {
    // A building keeps refreshing its pad on GUIDE and BUILD while switched off.
    RemoveListenerOnDisable = false;
    UserBuilding* buildings = UserDataManager::Building();
    _buildingData = buildings ? buildings->GetBuildingData(ID) : nullptr;
    if (!buildings)
        engine::Log::Error(
            engine::Format("[BuildingBehaviour] '{0}' (building {1}) found no player data loaded; it "
                           "stays closed and offers no pad",
                           GetObject()->Path(), ID));
    else if (!_buildingData)
        engine::Log::Error(
            engine::Format("[BuildingBehaviour] '{0}' names building {1}, which the building table "
                           "does not have; it stays closed and offers no pad",
                           GetObject()->Path(), ID));
    // Registered even without a record, so a building found by id can have a null Data(), which
    // IsUnlock checks for.
    if (BuildingManager* registry = GameManager::Building()) registry->AddBuilding(ID, this);
}

void BuildingBehaviour::OnStart() {
    // A save slot claimed twice stops here (GameManager::RegisterSave): the
    // building is left without its pad and activation.
    Initialize();
    RefreshBuildState();
    TryActiveBuilding();
}

void BuildingBehaviour::OnEventNotify(EVENT_TYPE eventType, const EventMessage& /*msg*/) {
    if (eventType == EVENT_TYPE::GUIDE || eventType == EVENT_TYPE::BUILD) RefreshBuildState();
}

bool BuildingBehaviour::IsUnlock() const {
    if (!_buildingData) return false;
    const auto [type, value] = _buildingData->GetCondition();
    switch (type) {
    case CONDITION_TYPE::Guide:
        // Reaching the index is enough, and passing it keeps the building unlocked: with value 5,
        // index 4 is locked while 5 and 6 are unlocked.
        if (UserGuide* guide = UserDataManager::Guide()) return guide->GuideIndex >= value;
        return false;
    case CONDITION_TYPE::Building: {
        BuildingManager* registry = GameManager::Building();
        BuildingBehaviour* other = registry ? registry->GetBuilding(value) : nullptr;
        return other && other->Data() && other->Data()->IsOpen;
    }
    default:
        return true;
    }
}

void BuildingBehaviour::RefreshBuildState() {
    PurchaseArea* pad = _purchaseArea.Get();
    if (!pad) return;
    const bool unlocked = IsUnlock();
    // A missing record counts as the last level, which keeps the pad off and avoids reading
    // through a null pointer.
    const bool max = !_buildingData || _buildingData->IsMaxLevel();
    pad->GetObject()->SetActive(unlocked && !max);
    pad->SetLockState(!unlocked);
}

void BuildingBehaviour::TryActiveBuilding() {
    if (!_buildingData) {
        ShowBuildObjects(false);
        return;
    }
    if (!_buildingData->IsMaxLevel())
        if (PurchaseArea* pad = _purchaseArea.Get())
            pad->Initialize(_buildingData, [this] { OnPurchaseCompleted(); });
    ShowBuildObjects(_buildingData->IsOpen);
    if (_buildingData->IsOpen) ActiveBuilding();
}

void BuildingBehaviour::OnPurchaseCompleted() {
    UserBuilding* buildings = UserDataManager::Building();
    // A refused build ends here with the pad left as it was. On success the pad is hidden below
    // until a later RefreshBuildState decides again.
    if (!buildings || !buildings->TryBuild(ID)) return;
    OnBuild();
    if (PurchaseArea* pad = _purchaseArea.Get()) pad->GetObject()->SetActive(false);
}

void BuildingBehaviour::OnBuild() {
    if (IBuildSequences* tutorials = GameManager::Tutorial<IBuildSequences>())
        tutorials->ActiveTutorial(TUTORIAL_TYPE::BUILD_ANY, &GetTransform(), nullptr);
}

void BuildingBehaviour::CompleteBuild() {
    // The pad is armed for its next step before RefreshBuildState can show it, and BUILD goes out
    // once this building's own look and pad are up to date.
    TryActiveBuilding();
    RefreshBuildState();
    WorldFeedback::PlaySound("Build_Low", 0.5f);
    WorldFeedback::Notify(EVENT_TYPE::BUILD);
    if (engine::Object* effect = _psLevelUp.Get()) {
        effect->SetActive(false);
        effect->SetActive(true);
    }
}

void BuildingBehaviour::ShowBuildObjects(bool isOpen) {
    // The two lists are set to opposite states, so one look replaces the other; empty entries in
    // either are skipped.
    for (const auto& o : _preBuildObject)
        if (engine::Object* obj = o.Get()) obj->SetActive(!isOpen);
    for (const auto& o : _postBuildObject)
        if (engine::Object* obj = o.Get()) obj->SetActive(isOpen);
}

engine::Transform* BuildingBehaviour::GetGuideTarget(QUEST_TYPE /*questType*/, int /*flag*/) {
    PurchaseArea* pad = _purchaseArea.Get();
    // Null when there is no pad, and GuideManager then points at nothing.
    return pad ? &pad->GetTransform() : nullptr;
}

} // namespace game
