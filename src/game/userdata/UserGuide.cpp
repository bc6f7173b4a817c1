/*
 * Moves the player along the table of guide steps. Progress takes in game events, and a step whose
 * target is met is passed at once. UpdateSpec attaches the row at GuideIndex and works out
 * completion afresh, while CheckGuideClear repeats it until a step is incomplete or the rows run
 * out. Neither notifies or saves; TryClaimReward and ForceClear do both afterwards, so the save
 * holds the new step.
 */
#include "game/userdata/UserGuide.hpp"

#include "game/system/SystemManager.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/IGuidePointer.hpp"
#include "game/userdata/ITelemetry.hpp"
#include "game/userdata/UserDataContainer.hpp"
#include "game/userdata/UserDataManager.hpp"

namespace game {

namespace {
void SaveLocally() {
    if (UserDataManager* manager = UserDataManager::InstanceIfAny()) manager->Save();
}
} // namespace

int UserGuide::SoundIndex(const UserGuide&, int index) {
    return SaveCheck::IndexOfRows(index, 0, SpecGuide::GetList().size());
}

void UserGuide::Initialize() {
    UpdateSpec();
    CheckGuideClear();
}

void UserGuide::UpdateSpec() {
    const auto& rows = SpecGuide::GetList();
    if (GuideIndex >= 0 && GuideIndex < static_cast<int>(rows.size())) {
        _current = rows[GuideIndex];
        IsGuideOver = false;
        AlreadyProgressed = GetProgress();
        IsCurrentGuideComplete = AlreadyProgressed >= _current->progress;
    } else {
        _current = nullptr;
        IsGuideOver = true;
        IsCurrentGuideComplete = false;
    }
}

int UserGuide::GetProgress() {
    if (!_current) return GuideProgress;
    auto [found, progress] = TryGetSavedProgress(_current->quest_type, _current->flag);
    return found ? progress : GuideProgress;
}

std::pair<bool, int> UserGuide::TryGetSavedProgress(QUEST_TYPE type, int flag) {
    switch (type) {
    case QUEST_TYPE::BUILD:
        // The added 1 tells a building just opened at level 0 (counts 1) from a closed one (counts
        // 0).
        if (const BuildingData* b = _owner->Building.GetBuildingData(flag))
            return {true, b->IsOpen ? b->Level + 1 : 0};
        return {false, 0};
    case QUEST_TYPE::UPGRADE:
        if (const Upgrade* u = _owner->Upgrade.GetUpgrade(flag)) return {true, u->Level};
        return {false, 0};
    default:
        return {false, 0};
    }
}

void UserGuide::Progress(QUEST_TYPE type, int flag, int amount) {
    if (IsGuideOver || !_current || IsCurrentGuideComplete) return;
    if (type != _current->quest_type) return;
    // A row flag of 0 or less accepts every target; a row flag of 7 counts flag 7 alone.
    if (_current->flag > 0 && _current->flag != flag) return;
    // Where a BUILD or UPGRADE record exists, GetProgress reads that instead of this counter, so
    // the record must hold its new level before the call.
    GuideProgress += amount;
    IsCurrentGuideComplete = GetProgress() >= _current->progress;
    if (IsCurrentGuideComplete) {
        Upward<IGuidePointer>().HideIndicator();
        TryClaimReward();
    }
    SystemManager::Notify(EVENT_TYPE::GUIDE);
}

bool UserGuide::TryClaimReward() {
    if (IsGuideOver || !IsCurrentGuideComplete) return false;
    CheckGuideClear();
    if (!IsGuideOver) Upward<IGuidePointer>().ShowIndicator();
    SystemManager::Notify(EVENT_TYPE::GUIDE);
    SaveLocally();
    return true;
}

void UserGuide::CheckGuideClear() {
    // Ends because UpdateSpec sets the flag anew for each step and clears it past the last row. If
    // steps 3 and 4 are both met, they are reported in turn and the guide rests at 5.
    while (IsCurrentGuideComplete) {
        Upward<ITelemetry>().SendGuideClear(GuideIndex);
        ++GuideIndex;
        GuideProgress = 0;
        UpdateSpec();
    }
}

void UserGuide::ForceClear() {
    if (IsGuideOver || !_current) return; // past the last step there is nothing to clear
    // Forces this step alone: UpdateSpec then replaces the flag with the next step's real state.
    IsCurrentGuideComplete = true;
    CheckGuideClear();
    if (!IsGuideOver) Upward<IGuidePointer>().ShowIndicator();
    SystemManager::Notify(EVENT_TYPE::GUIDE);
    SaveLocally();
}

void UserGuide::StartGuide(int position) {
    GuideIndex = position;
    GuideProgress = 0;
    UpdateSpec();
    SystemManager::Notify(EVENT_TYPE::GUIDE);
}

} // namespace game
