// The worker house: its worker is made hidden at the start, set to work once
// the house is open, and shown off by the house's build sequence.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Registry.hpp"
#include "game/system/Upward.hpp"
#include "game/system/VirtualCameraController.hpp"
#include "game/world/play/buildsequence/TutorialManager.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/building/IWorkers.hpp"
#include "game/world/sites/worker/IHouseWorker.hpp"
#include "game/world/sites/worker/WorkerBuilding.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "support/world/WorldCoreFixture.hpp"

using namespace game;
using namespace worldcore;

namespace game {

// A worker that notes what its house asks of it.
class CoreTestHouseWorker : public engine::Component, public IHouseWorker {
public:
    // Calls are appended, not overwritten, so comparing the whole list also catches a call that
    // comes twice.
    std::vector<TASK_TYPE> areas;
    std::vector<int> activations;
    int effects = 0;
    void Initialize(TASK_TYPE taskType) override { areas.push_back(taskType); }
    void ActiveWorker(int upgradeId) override { activations.push_back(upgradeId); }
    void PlayEffect() override { ++effects; }
    // Left empty because the tests here do not look at stat refreshes.
    void RefreshParameter() override {}
};
ENGINE_REGISTER_COMPONENT(CoreTestHouseWorker);

} // namespace game

namespace {

constexpr int kHouse = 10010;

class HouseWorld : public CoreWorld {
public:
    // The last value of the level row, 1005, is the upgrade id that the tests expect to reach
    // ActiveWorker. The camera rig is there for the check on the camera's target during the build
    // sequence.
    HouseWorld() : CoreWorld(DefaultSheets({{kHouse, "Employee"}}, {{kHouse, 0, "None", 0, 10, 1005}})) {
        WriteScene("Stage", R"([ { "name": "Game", "components": [
                { "type": "BuildingManager" }, { "type": "TutorialManager" }, { "type": "CurrencyDataBase" },
                { "type": "GameManager" } ],
              "children": [
                )" + std::string(kCameraRig) +
                                R"( ] },
            { "name": "Buildings", "components": [ { "type": "StageBuildingHelper", "_buildings": ["Buildings/House"] } ],
              "children": [ )" + HouseObject() +
                                "] } ]");
        SetUpward<IWorkers>(*world, &workers);
    }
    static std::string HouseObject() {
        // The _house entry names the Roof child that is inserted below, so both have to use the
        // same name.
        std::string house = BuildingObject("Buildings", "House", "WorkerBuilding", kHouse,
                                           R"(, "TaskType": "Area2", "_house": ["Buildings/House/Roof"])");
        const std::string marker = R"("children": [)";
        // Puts Roof in front of the existing children: [ A ] becomes [ Roof, A ]. The comma after
        // it relies on the building already having a child, and the marker must occur in the text.
        // The first match is the one used.
        house.insert(house.find(marker) + marker.size(), R"( { "name": "Roof" },)");
        return house;
    }
    WorkerBuilding* House() {
        // The cast is unchecked and holds because HouseObject writes this id as a WorkerBuilding.
        return static_cast<WorkerBuilding*>(GameManager::Building()->GetBuilding(kHouse));
    }
    // Null until the house asks for its worker. The object belongs to the world, and this is a
    // plain pointer for the tests to look through.
    CoreTestHouseWorker* worker = nullptr;
    // Makes the house's worker.
    struct Workers : IWorkers {
        explicit Workers(HouseWorld& w) : owner(w) {}
        HouseWorld& owner;
        // Builds the worker in the same world as the house and remembers it, so the tests can
        // compare it with what the house hands out.
        engine::Component* InstantiateWorker() override {
            engine::Object* o = owner.world->CreateObject("Worker");
            owner.worker = o->AddComponent<CoreTestHouseWorker>();
            return owner.worker;
        }
    } workers{*this};
    // The member workers is gone before the base class is torn down, so its pointer is taken back
    // first.
    ~HouseWorld() { SetUpward<IWorkers>(*world, nullptr); }
};

} // namespace

// The worker already exists while the house is closed: it stands at the house's position,
// inactive, and has been given the task area from the scene's TaskType, but no upgrade id. The
// Roof object listed in _house is hidden too.
TEST(WorkerBuildingTest, ClosedHouseKeepsItsWorkerHidden) {
    HouseWorld w;
    w.Enter("Stage");
    ASSERT_NE(w.worker, nullptr);
    EXPECT_EQ(w.House()->WorkerCount(), 1u);
    EXPECT_EQ(w.House()->GetWorker(0), w.worker);
    EXPECT_FALSE(w.worker->GetObject()->ActiveSelf());
    EXPECT_EQ(w.worker->GetTransform().Position(), w.House()->GetTransform().Position());
    EXPECT_EQ(w.worker->areas, std::vector<TASK_TYPE>{TASK_TYPE::Area2});
    EXPECT_TRUE(w.worker->activations.empty());
    EXPECT_FALSE(w.House()->GetObject()->FindChild("Roof")->ActiveSelf());
}

// Checks on both sides of each step of the sequence: nothing at 0.9 s, activated by 1.1 s,
// highlighted by 2.1 s, finished by 4.1 s.
TEST(WorkerBuildingTest, OpeningTheHouseSetsTheWorkerToWorkAndShowsItOff) {
    HouseWorld w;
    w.Enter("Stage");
    w.House()->OnPurchaseCompleted();
    w.RunSeconds(0.9f);
    EXPECT_TRUE(w.worker->activations.empty()) << "before the reveal";
    w.RunSeconds(0.2f);
    EXPECT_EQ(w.worker->activations, std::vector<int>{1005}) << "the upgrade id of the level row";
    EXPECT_EQ(w.worker->effects, 0);
    w.RunSeconds(1.0f);
    EXPECT_EQ(w.worker->effects, 1) << "highlighted 1 s after the reveal";
    // By now the camera follows the worker, not the house that started the sequence.
    EXPECT_EQ(VirtualCameraController::MainTarget(), &w.worker->GetTransform());
    w.RunSeconds(2.0f);
    EXPECT_EQ(GameManager::Tutorial()->RunningCount(), 0) << "4 s in all";
}

TEST(WorkerBuildingTest, OpenHouseActivatesItsWorkerAtTheStart) {
    HouseWorld w;
    // Set before Enter, because an open house activates its worker while the stage starts. No
    // frames are run by the test, and the single entry shows it happens once.
    w.Data().Building.GetBuildingData(kHouse)->IsOpen = true;
    w.Enter("Stage");
    EXPECT_EQ(w.worker->activations, std::vector<int>{1005});
}
