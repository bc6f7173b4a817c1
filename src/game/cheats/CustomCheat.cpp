/*
 * Fills the debug console with a table of commands and carries them out on the running game.
 * Register hands the console one plain function per row; the action takes no arguments and finds
 * its managers, player data or Upward interfaces only when it is run. Commands that test for a
 * missing manager do nothing without it. Restart and RestoreRecovered share RunBootAgain, and the
 * three farm commands share TravelTo.
 */
#include "game/cheats/CustomCheat.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/services/AdManager.hpp"
#include "game/specdata/SpecGuide.hpp"
#include "game/system/SceneHandler.hpp"
#include "game/system/SystemManager.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/ILevelUpPopup.hpp"
#include "game/userdata/UserBuff.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserGuide.hpp"
#include "game/userdata/UserLevel.hpp"
#include "game/userdata/UserStage.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/building/IPopupOpener.hpp"
#include "game/world/sites/counter/ItemRequirement.hpp"
#include "game/world/sites/truck/TradeReceipt.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/save/SaveManager.hpp"
#include "platform/DebugConsole.hpp"

namespace game {

namespace {
// The action is a bare function pointer, so a command must be a static function without
// parameters; anything it needs, such as an amount, is fixed in its body.
struct Command {
    const char* category;
    const char* displayName;
    const char* name;
    void (*action)();
};

// In the order the console lists them.
const Command kCommands[] = {
    {"Time Scale", "Scale ++", "AddTimeScale", &CustomCheat::AddTimeScale},
    {"Time Scale", "Scale --", "RemoveTimeScale", &CustomCheat::RemoveTimeScale},
    {"시스템 ", "재시작", "Restart", &CustomCheat::Restart},
    {"광고", "광고 제거", "RemoveAD", &CustomCheat::RemoveAD},
    {"광고", "보상 광고", "PlayRewarded", &CustomCheat::PlayRewarded},
    {"광고", "전면 광고", "PlayInterstitial", &CustomCheat::PlayInterstitial},
    {"광고", "배너 광고", "PlayBanner", &CustomCheat::PlayBanner},
    {"가이드", "가이드 강제 클리어", "ClearGuide", &CustomCheat::ClearGuide},
    {"가이드", "스테이지 가이드 시작", "StartCurrentStageGuide", &CustomCheat::StartCurrentStageGuide},
    {"건물", "모든 건물 해제", "BuildALL", &CustomCheat::BuildALL},
    {"버프", "이동속도 +2s", "AddMoveBuff", &CustomCheat::AddMoveBuff},
    {"버프", "이동속도 무한", "AddMoveBuffInfi", &CustomCheat::AddMoveBuffInfi},
    {"버프", "힘 +2s", "AddPower", &CustomCheat::AddPower},
    {"버프", "힘 무한", "AddPowerInfi", &CustomCheat::AddPowerInfi},
    {"버프", "광고 제거", "AddADRemove", &CustomCheat::AddADRemove},
    {"씬", "Stage Scene", "SwitchScene", &CustomCheat::SwitchScene},
    {"씬", "Farm Scene 1", "SwitchSceneFarm", &CustomCheat::SwitchSceneFarm},
    {"씬", "Farm Scene 2", "SwitchSceneFarm2", &CustomCheat::SwitchSceneFarm2},
    {"씬", "Farm Scene 3", "SwitchSceneFarm3", &CustomCheat::SwitchSceneFarm3},
    {"세이브", "캐리모듈세이브", "SaveCarryModule", &CustomCheat::SaveCarryModule},
    {"세이브", "Restore kept save", "RestoreRecovered", &CustomCheat::RestoreRecovered},
    {"Backend", "유저정보 세이브", "Save", &CustomCheat::Save},
    {"인게임", "지프 영수증 강제팝업", "OpenJeepReceipt", &CustomCheat::OpenJeepReceipt},
    {"레벨업", "경험치", "AddExp", &CustomCheat::AddExp},
    {"레벨업", "레벨업", "LevelUp", &CustomCheat::LevelUp},
};

// The duration is in seconds. Without the player's buff data the call does nothing, and the same
// holds for InfiniteBuff.
void ActiveBuff(BUFF_TYPE type, int64_t seconds) {
    if (UserBuff* buffs = UserDataManager::Buff()) buffs->ActiveBuff(type, seconds);
}
void InfiniteBuff(BUFF_TYPE type) {
    if (UserBuff* buffs = UserDataManager::Buff()) buffs->SetInfiniteBuff(type);
}
} // namespace

void CustomCheat::Register(engine::World& world) {
    auto& console = platform::DebugConsole::Of(world);
    for (const Command& c : kCommands) {
        // Runs once per row, so a category with four commands is added four times; the console has
        // to accept a category it already knows. The same text serves as its key and its label.
        console.AddCategory(c.category, c.category);
        // The name goes before the display name here, the reverse of their order in Command.
        console.AddCommand(c.category, c.name, c.displayName, c.action);
    }
}

void CustomCheat::AddTimeScale() {
    engine::Time::SetTimeScale(engine::Time::TimeScale() + 1);
}

void CustomCheat::RemoveTimeScale() {
    // The floor is 1: from 3 the scale goes to 2, and from 1 the subtraction gives 0 but the
    // result stays 1, so this command can't stop time. A scale of 0.5 is raised to 1.
    engine::Time::SetTimeScale(std::max(1.0f, engine::Time::TimeScale() - 1));
}

void CustomCheat::Restart() {
    RunBootAgain(true);
}

void CustomCheat::RestoreRecovered() {
    // Boots again only when a kept game was restored, and passes false so that the restart is not
    // told to clear the save just put back.
    if (UserDataManager::Instance()->RestoreKeptGame()) RunBootAgain(false);
}

void CustomCheat::RunBootAgain(bool clearSavedGame) {
    engine::World& world = engine::World::Current();
    SystemManager::Instance()->Restart(clearSavedGame);
    // The game manager outlives the restart, so nothing of its own loads the
    // stage when the new boot enters "GameInit": the command does, once.
    auto pending = std::make_shared<bool>(true);
    // The listener is not removed here; the flag is what limits it to one load. It is shared
    // through a pointer, so copies of the callback see the same flag, and each run of the command
    // gets its own.
    world.AddSceneEnteredListener([pending](const std::string& scene) {
        // Other scenes leave the flag set. The first entry into the game scene uses it up even if
        // the game manager is not ready then, so later entries load nothing.
        if (!*pending || scene != SystemManager::FIRST_GAME_SCENE) return;
        *pending = false;
        if (GameManager* gm = GameManager::InstanceIfAny(); gm && GameManager::IsInited())
            gm->LoadGameScene();
    });
}

// Has the same effect as AddADRemove; the console lists the two under different categories.
void CustomCheat::RemoveAD() {
    InfiniteBuff(BUFF_TYPE::AD_REMOVE);
}

void CustomCheat::PlayRewarded() {
    if (AdManager* ads = SystemManager::AD())
        ads->ShowRewardedAD(
            [] {
                // The money is paid only when the ad reports completion. The currency is looked up
                // at that moment, not when the ad was asked for, so no pointer is held while the
                // ad runs. On failure nothing is paid.
                if (UserCurrency* currency = UserDataManager::Currency())
                    currency->Add(CURRENCY_TYPE::MONEY, 1000);
            },
            [] {});
}

void CustomCheat::PlayInterstitial() {
    if (AdManager* ads = SystemManager::AD()) ads->ShowInterstitial();
}

void CustomCheat::PlayBanner() {
    if (AdManager* ads = SystemManager::AD()) ads->RequestBanner();
}

void CustomCheat::ClearGuide() {
    if (UserGuide* guide = UserDataManager::Guide()) guide->ForceClear();
}

void CustomCheat::StartCurrentStageGuide() {
    UserGuide* guide = UserDataManager::Guide();
    UserStage* stage = UserDataManager::Stage();
    if (!guide || !stage) return;
    const auto& rows = SpecGuide::GetList();
    // StartGuide gets the row's position in the list, not an id: if the first row of the current
    // stage's group is at index 4, guide 4 starts. Later rows of the group are ignored, and with
    // no match nothing starts.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->groupID == stage->CurrentStageID) {
            guide->StartGuide(static_cast<int>(i));
            return;
        }
}

void CustomCheat::BuildALL() {
    BuildingManager* registry = GameManager::Building();
    if (!registry) return;
    // Building one may register or drop others: walk a copy of the handles.
    std::vector<engine::Ref<BuildingBehaviour>> buildings;
    for (const auto& [id, building] : registry->Buildings())
        buildings.push_back(building);
    // A building that went away during the walk gives a null handle and is skipped. One registered
    // during the walk is not in the copy, so it takes another run to build it.
    for (const auto& ref : buildings)
        if (BuildingBehaviour* b = ref.Get()) b->OnPurchaseCompleted();
}

void CustomCheat::AddMoveBuff() {
    ActiveBuff(BUFF_TYPE::MOVE_SPEED, 2);
}
void CustomCheat::AddMoveBuffInfi() {
    InfiniteBuff(BUFF_TYPE::MOVE_SPEED);
}
void CustomCheat::AddPower() {
    ActiveBuff(BUFF_TYPE::POWER_UP, 2);
}
void CustomCheat::AddPowerInfi() {
    InfiniteBuff(BUFF_TYPE::POWER_UP);
}
void CustomCheat::AddADRemove() {
    InfiniteBuff(BUFF_TYPE::AD_REMOVE);
}

void CustomCheat::SwitchScene() {
    if (SceneHandler* scenes = SystemManager::Scene()) scenes->LoadSceneAsync("StageSelect");
}

// An id without a stage record ends here with nothing opened.
void CustomCheat::TravelTo(int stageId) {
    UserStage* stages = UserDataManager::Stage();
    StageData* stage = stages ? stages->GetStage(stageId) : nullptr;
    if (!stage) return;
    // Set before the popup is asked for, so that the popup finds the stage open. The change goes
    // straight into the player's record, and this method does not save it.
    if (!stage->IsOpen) stage->IsOpen = true;
    Upward<IPopupOpener>().OpenStagePopup(stageId);
}

void CustomCheat::SwitchSceneFarm() {
    TravelTo(10000);
}
void CustomCheat::SwitchSceneFarm2() {
    TravelTo(20000);
}
void CustomCheat::SwitchSceneFarm3() {
    TravelTo(30000);
}

// Calls the world's slots directly, without going through UserDataManager::Save.
void CustomCheat::SaveCarryModule() {
    if (SaveManager* saves = GameManager::Save()) saves->SaveAll();
}

void CustomCheat::Save() {
    UserDataManager::Instance()->Save();
}

void CustomCheat::OpenJeepReceipt() {
    std::vector<ItemRequirement> orders{
        {ITEM_TYPE::EGG, 100}, {ITEM_TYPE::WOOL, 100}, {ITEM_TYPE::MILK, 100}};
    // The orders are passed by reference and end with this function, so a receipt that stays open
    // must keep its own copy. The claim callback is empty: claiming grants nothing from here.
    Upward<ITradeReceipt>().Open(orders, [](int) {});
}

void CustomCheat::AddExp() {
    if (UserLevel* level = UserDataManager::Level()) level->AddExp(10);
}

// Only asks for the popup, with a star and a money value of 1; unlike AddExp it does not touch
// UserLevel itself.
void CustomCheat::LevelUp() {
    Upward<ILevelUpPopup>().OpenLevelUpPopup(1, 1);
}

} // namespace game
