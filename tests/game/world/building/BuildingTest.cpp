// Buildings on a stage: which pads are offered by unlock condition, the build
// and its reveal, the registry's lookups, the income value and a save slot
// claimed twice.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Registry.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/building/PurchaseArea.hpp"
#include "game/world/sites/building/UnlockBuilding.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/save/ISave.hpp"
#include "game/world/stage/save/SaveManager.hpp"
#include "support/world/WorldCoreFixture.hpp"

using namespace game;
using namespace worldcore;

namespace game {

// A building with a fixed income value that counts its activations and, when
// given a key, registers a save slot at its initialisation.
class CoreTestBuilding : public BuildingBehaviour, public ISave {
public:
    int Gold = 0;
    std::string SlotKey;
    int Activations = 0;

    void Initialize() override {
        // When the key is already taken, the registration fails inside Initialize. The last test
        // relies on this to check that such a building is never activated.
        if (!SlotKey.empty()) GameManager::RegisterSave(SlotKey, this);
    }
    // Only counts. The base class's version is not called, so nothing else happens on activation.
    void ActiveBuilding() override { ++Activations; }
    // Gives 0 when there is no data or the building is closed, so the income test can set Gold
    // from the start and switch it on through IsOpen.
    int GetGoldValue() override { return Data() && Data()->IsOpen ? Gold : 0; }
    void Load(const std::string&, ReadReport&) override {}
    std::string Save() override { return "x"; }

    template <class F> static void Describe(F& f) {
        // The base fields are described first. The two added here can then be set by name from the
        // stage's scene text, as the tests do with "Gold" and "SlotKey".
        BuildingBehaviour::Describe(f);
        f.Field("Gold", &CoreTestBuilding::Gold).Field("SlotKey", &CoreTestBuilding::SlotKey);
    }
};
// Makes the class available under the name that the scenes give as a component type.
ENGINE_REGISTER_COMPONENT(CoreTestBuilding);

} // namespace game

namespace {

// Writes a stage whose building list holds every given building object.
void WriteStage(CoreWorld& w, const std::vector<std::pair<std::string, std::string>>& buildings) {
    std::string list, children;
    for (const auto& [name, object] : buildings) {
        // Builds two comma-separated lists side by side: the paths the stage helper refers to, and
        // the objects themselves. For A and B the paths read "Buildings/A", "Buildings/B". The
        // order given is the order listed, which matters when two buildings share an id.
        list += (list.empty() ? "" : ", ") + std::string("\"Buildings/") + name + "\"";
        children += (children.empty() ? "" : ", ") + object;
    }
    w.WriteScene("Stage", std::string("[") + kGameObject + R"(,
        { "name": "Buildings", "components": [ { "type": "StageBuildingHelper", "_buildings": [)" +
                              list + R"(] } ], "children": [ )" + children + "] } ]");
}

BuildingBehaviour* Building(int id) {
    return GameManager::Building()->GetBuilding(id);
}
// Follows the lookup result without a null check, so the id must belong to a building registered
// on the stage. The same holds for Shows, which also needs a child with the given name.
bool PadShown(int id) {
    return Building(id)->GetPurchaseArea()->GetObject()->ActiveSelf();
}
bool Shows(int id, const char* look) {
    return Building(id)->GetObject()->FindChild(look)->ActiveSelf();
}

} // namespace

TEST(BuildingTest, PadsFollowTheirUnlockConditions) {
    // In the level rows the values are building, level, condition type, condition value and cost.
    // Only 10001 has a second level, with a cost of 20; every other building is at its last level
    // as soon as it is open.
    CoreWorld w(
        DefaultSheets({{10001, "Area"}, {10002, "Area"}, {10003, "Area"}, {10004, "Area"}, {10005, "Area"}},
                      {{10001, 0},
                       {10001, 1, "None", 0, 20},
                       {10002, 0, "Guide", 3},
                       {10003, 0, "Building", 10001},
                       {10004, 0, "Building", 19999},
                       {10005, 0}}));
    WriteStage(w, {{"A", BuildingObject("Buildings", "A", "UnlockBuilding", 10001)},
                   {"B", BuildingObject("Buildings", "B", "UnlockBuilding", 10002)},
                   {"C", BuildingObject("Buildings", "C", "UnlockBuilding", 10003)},
                   {"D", BuildingObject("Buildings", "D", "UnlockBuilding", 10004)},
                   {"E", BuildingObject("Buildings", "E", "UnlockBuilding", 10005)}});
    // Set before the stage is entered, so that the building comes up open instead of changing
    // while the stage runs.
    w.Data().Building.GetBuildingData(10005)->IsOpen = true; // built already, its only level
    w.Enter("Stage");

    const struct {
        int id;
        bool shown;
        bool locked;
    } start[] = {
        {10001, true, false},  // no condition
        {10002, false, true},  // guide step 3 not reached
        {10003, false, true},  // names a closed building
        {10004, false, true},  // names a building the stage does not have
        {10005, false, false}, // at its last level
    };
    // Shown and locked are checked apart because a hidden pad need not be locked: 10005 is hidden
    // only because it has nothing left to offer.
    for (const auto& c : start) {
        EXPECT_EQ(PadShown(c.id), c.shown) << c.id;
        EXPECT_EQ(Building(c.id)->GetPurchaseArea()->IsLock(), c.locked) << c.id;
    }
    EXPECT_TRUE(Shows(10001, "Closed"));
    EXPECT_FALSE(Shows(10001, "Open"));
    EXPECT_TRUE(Shows(10005, "Open"));

    // The guide reaching step 3 unlocks B.
    w.Data().Guide.GuideIndex = 3;
    // The index is written before the event goes out, so that whoever reacts to the event reads
    // the new step.
    w.bus->Notify(EVENT_TYPE::GUIDE);
    EXPECT_TRUE(PadShown(10002));

    // Building A: the pad goes at once; the reveal after 1 s shows the open
    // look, offers the next level and unlocks C through the BUILD event.
    Building(10001)->OnPurchaseCompleted();
    // Checked before any time passes: the data opens at once, while the look and the pads wait for
    // the reveal.
    EXPECT_TRUE(w.Data().Building.GetBuildingData(10001)->IsOpen);
    EXPECT_FALSE(PadShown(10001));
    w.RunSeconds(0.5f);
    EXPECT_TRUE(Shows(10001, "Closed")) << "no new look before the reveal";
    EXPECT_FALSE(PadShown(10003));
    // 0.5 s and 0.6 s add up to 1.1 s, just past the reveal. Checking on both sides of the
    // one-second mark catches a reveal that comes too early as well as one that never comes.
    w.RunSeconds(0.6f);
    EXPECT_TRUE(Shows(10001, "Open"));
    EXPECT_FALSE(Shows(10001, "Closed"));
    EXPECT_TRUE(PadShown(10001)) << "the next level's pad";
    // 20 is the cost in the row for level 1, so the pad has moved on from level 0.
    EXPECT_EQ(Building(10001)->GetPurchaseArea()->RequireAmount(), 20);
    EXPECT_TRUE(PadShown(10003));
    EXPECT_FALSE(PadShown(10004));
    EXPECT_FALSE(PadShown(10005)) << "the last level never offers its pad again";

    // At its last level, A's build is refused and changes nothing.
    w.RunSeconds(3.0f);
    // This purchase still counts and takes A from level 0 to level 1. The second one, after
    // another pause, is the one refused, which is why Level ends at 1. The pauses let each reveal
    // finish before the next purchase.
    Building(10001)->OnPurchaseCompleted();
    w.RunSeconds(3.0f);
    Building(10001)->OnPurchaseCompleted();
    EXPECT_EQ(w.Data().Building.GetBuildingData(10001)->Level, 1);
    EXPECT_FALSE(PadShown(10001));
}

TEST(BuildingTest, RegistryLookupsAndIncomeValue) {
    // The last value in a level row is the item, 101 for the farm and 104 for the factory. It is
    // what the lookup by item type goes by.
    CoreWorld w(DefaultSheets(
        {{10001, "Farm"}, {10002, "Stall"}, {10003, "Factory"}, {10004, "Area"}},
        {{10001, 0, "None", 0, 10, 101}, {10002, 0}, {10003, 0, "None", 0, 10, 104}, {10004, 0}}));
    const auto income = [](int gold) { return R"(, "Gold": )" + std::to_string(gold); };
    WriteStage(w, {{"Farm", BuildingObject("Buildings", "Farm", "CoreTestBuilding", 10001, income(30))},
                   {"Counter", BuildingObject("Buildings", "Counter", "CoreTestBuilding", 10002, income(0))},
                   {"Factory", BuildingObject("Buildings", "Factory", "CoreTestBuilding", 10003, income(12))},
                   {"Twin", BuildingObject("Buildings", "Twin", "CoreTestBuilding", 10001, income(500))},
                   {"Area", BuildingObject("Buildings", "Area", "UnlockBuilding", 10004)}});
    w.Enter("Stage");
    BuildingManager* registry = GameManager::Building();

    // Five objects are listed but two share id 10001. Farm comes before Twin in the list, so Farm
    // keeps the id.
    EXPECT_EQ(registry->Buildings().size(), 4u) << "a second building with a taken id is not registered";
    EXPECT_EQ(registry->GetBuilding(10001)->GetObject()->Name(), "Farm");
    EXPECT_EQ(registry->GetBuilding(99999), nullptr);
    EXPECT_EQ(registry->GetBuilding(BUILDING_TYPE::Stall)->ID, 10002);
    EXPECT_EQ(registry->GetBuilding(BUILDING_TYPE::Exit), nullptr);
    // The lookup goes from item 104 through the level row to building 10003.
    EXPECT_EQ(registry->GetBuilding(static_cast<ITEM_TYPE>(104))->ID, 10003);

    EXPECT_EQ(GameManager::GetGoldValue(), 0) << "nothing open";
    // The twin reads the same data record as Farm, so it is open too and would report 500 if it
    // were asked.
    for (int id : {10001, 10002, 10003})
        w.Data().Building.GetBuildingData(id)->IsOpen = true;
    // Farm gives 30, the stall 0 and the factory 12, which makes 42. Counting the twin would give
    // 542.
    EXPECT_EQ(GameManager::GetGoldValue(), 42) << "the twin, not registered, counts nothing";
}

TEST(BuildingTest, ASaveKeyClaimedTwiceFailsTheStageNamingTheKey) {
    CoreWorld w(DefaultSheets({{10001, "Farm"}, {10002, "Farm"}}, {{10001, 0}, {10002, 0}}));
    const std::string slot = R"(, "SlotKey": "Stack_10000_TOMATO")";
    WriteStage(w, {{"First", BuildingObject("Buildings", "First", "CoreTestBuilding", 10001, slot)},
                   {"Second", BuildingObject("Buildings", "Second", "CoreTestBuilding", 10002, slot)}});
    // Both are open before the stage is entered, so both are brought up during loading, where the
    // second one meets the taken key.
    for (int id : {10001, 10002})
        w.Data().Building.GetBuildingData(id)->IsOpen = true;
    w.Enter("Stage");

    EXPECT_NE(GameManager::StageLoadError().find("Stack_10000_TOMATO"), std::string::npos)
        << GameManager::StageLoadError();
    // The key contains "Stack", not "Stage", so this match cannot come from the key itself.
    EXPECT_NE(GameManager::StageLoadError().find("Stage"), std::string::npos) << "names the stage";
    EXPECT_TRUE(engine::Log::Contains("Stack_10000_TOMATO", engine::LogLevel::Error));
    // The cast is valid because the scene above gives both objects the CoreTestBuilding component.
    auto* first = static_cast<CoreTestBuilding*>(Building(10001));
    auto* second = static_cast<CoreTestBuilding*>(Building(10002));
    EXPECT_EQ(first->Activations, 1) << "the first keeps its slot and comes up";
    EXPECT_EQ(second->Activations, 0) << "the second stops at its slot";
    // The failure of the second building must not remove the slot that the first one holds.
    EXPECT_TRUE(GameManager::Save()->IsRegistered("Stack_10000_TOMATO"));
}
