/*
 * Owns one app::GameHost and advances its world frame by frame, so that a test can boot, wait for
 * a condition and then act on the running game. The waiting members pass a predicate to the free
 * RunUntil. Game state is read through the static accessors of GameManager and UserDataManager, so
 * the free helpers at the end work only after a boot has brought those up.
 */
#include "support/HeadlessGame.hpp"

#include "game/system/InputManager.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "support/Frames.hpp"

namespace testsupport {

HeadlessGame::HeadlessGame(uint32_t seed, std::string saveDir) {
    if (saveDir.empty()) {
        // Held as a member so the directory lasts as long as the game. With a path given, _ownDir
        // stays null and a second game can load what the first one saved.
        _ownDir = std::make_unique<TempDir>();
        _saveDir = _ownDir->Str();
    } else {
        _saveDir = std::move(saveDir);
    }
    app::HostOptions o;
    o.dataDir = FARMSTAND_DATA_DIR;
    o.saveDir = _saveDir;
    o.seed = seed;
    o.writeLogFile = false;
    _host = std::make_unique<app::GameHost>(o);
}

HeadlessGame::~HeadlessGame() {
    // Ends the host while _saveDir and _ownDir still exist.
    _host.reset();
}

void HeadlessGame::Boot() {
    _host->Boot();
}

void HeadlessGame::Step(int frames) {
    testsupport::Step(World(), frames);
}

bool HeadlessGame::RunUntil(int maxFrames, const std::function<bool()>& predicate) {
    return testsupport::RunUntil(World(), maxFrames, predicate);
}

bool HeadlessGame::RunUntilScene(const std::string& scene, int maxFrames) {
    return RunUntil(maxFrames, [&] { return World().ActiveSceneName() == scene; });
}

bool HeadlessGame::BootToFirstStage() {
    Boot();
    // The second wait starts only once the scene is active, and allows 60 more frames, one second,
    // for the farmer.
    return RunUntilScene("Farm_10000") && RunUntil(60, [] { return game::GameManager::Player() != nullptr; });
}

bool HeadlessGame::BootUntilLoaded() {
    Boot();
    return RunUntil(60 * 60, [] {
        auto* m = game::UserDataManager::InstanceIfAny();
        // PlayerMoney dereferences Currency() unchecked, so the wait covers it too.
        return m && m->IsLoaded && game::UserDataManager::Currency();
    });
}

bool HeadlessGame::OpenBuilding(int buildingId, int maxFrames) {
    game::BuildingManager* buildings = game::GameManager::Building();
    game::BuildingBehaviour* building = buildings ? buildings->GetBuilding(buildingId) : nullptr;
    if (!building) return false;
    building->Build();
    return RunUntil(maxFrames, [buildingId] {
        const game::BuildingData* data = game::UserDataManager::Building()->GetBuildingData(buildingId);
        // Looked up anew after each frame; a missing record counts as not open yet.
        return data && data->IsOpen && !game::GameManager::Input()->IsLocked;
    });
}

void HeadlessGame::LoseFocus() {
    World().SetApplicationFocus(false);
    World().SetApplicationPause(true);
}

void HeadlessGame::RegainFocus() {
    // The reverse order of LoseFocus: pause ends before focus returns.
    World().SetApplicationPause(false);
    World().SetApplicationFocus(true);
}

int PlayerMoney() {
    return static_cast<int>(game::UserDataManager::Currency()->GetAmount(game::CURRENCY_TYPE::MONEY));
}

bool SaveAndWait() {
    game::UserDataManager* data = game::UserDataManager::Instance();
    // A refused Save returns false without waiting.
    return data->Save() && data->WaitForSaves();
}

// Needs a bound farmer, as after BootToFirstStage; BootUntilLoaded does not wait for one.
void GiveGoods(game::ITEM_TYPE type, int count) {
    game::ItemInfo* info = game::GameManager::Item()->GetItem(type);
    for (int i = 0; i < count; ++i) {
        game::ItemBehaviour* good = info->GetPoolItem();
        good->GetObject()->SetActive(true);
        game::GameManager::Player()->CarryModule()->AddItem(good, false, true);
    }
}

} // namespace testsupport
