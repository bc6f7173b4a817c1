// The real "GameInit" and first stage documents and the pad and building
// shell templates: they load on the real data set and wire up as the stage
// needs them.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/storage/SaveStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/specdata/SpecBuildingLevel.hpp"
#include "game/system/SystemManager.hpp"
#include "game/system/VirtualCameraController.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/play/buildsequence/TutorialManager.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/building/ExitBuilding.hpp"
#include "game/world/sites/building/PurchaseArea.hpp"
#include "game/world/sites/building/UpgradeBuilding.hpp"
#include "game/world/sites/counter/Counter.hpp"
#include "game/world/sites/counter/CounterBuilding.hpp"
#include "game/world/sites/counter/CustomerBehaviour.hpp"
#include "game/world/sites/counter/CustomerSpawner.hpp"
#include "game/world/sites/farm/Farm.hpp"
#include "game/world/sites/farm/FarmBuilding.hpp"
#include "game/world/stage/currency/CurrencyDataBase.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/save/SaveManager.hpp"
#include "support/StageWorld.hpp"

using namespace game;

namespace {

// The real data directory, a system object without its boot, a new game.
class RealStage : public testsupport::RealDataStage {};

} // namespace

TEST_F(RealStage, GameInitAndTheFirstStageComeUp) {
    Enter("GameInit");
    ASSERT_TRUE(GameManager::IsInited());
    EXPECT_NE(GameManager::Building(), nullptr);
    EXPECT_NE(GameManager::Tutorial(), nullptr);
    ASSERT_NE(GameManager::Currency(), nullptr);
    for (CURRENCY_TYPE type : {CURRENCY_TYPE::MONEY, CURRENCY_TYPE::STAR}) {
        CurrencyData* currency = GameManager::Currency()->GetCurrency(type);
        ASSERT_NE(currency, nullptr) << static_cast<int>(type);
        // An icon is required for both currencies, so a currency entry without its picture fails
        // here.
        EXPECT_NE(currency->Icon, nullptr) << static_cast<int>(type);
    }

    Enter("Farm_10000");
    // The log is searched after both loads, so an error from either document counts.
    EXPECT_FALSE(engine::Log::Contains("[Document", engine::LogLevel::Error));
    EXPECT_NE(GameManager::Building(), nullptr) << "the game manager survives the stage load";

    // The cast also checks the class: a building that is missing or of another type gives null and
    // stops at the assertions below.
    auto* office = dynamic_cast<UpgradeBuilding*>(GameManager::Building()->GetBuilding(10001));
    auto* exit = dynamic_cast<ExitBuilding*>(GameManager::Building()->GetBuilding(10013));
    ASSERT_NE(office, nullptr);
    ASSERT_NE(exit, nullptr);
    ASSERT_NE(office->Data(), nullptr);
    EXPECT_EQ(exit->GetExit()->NextStageID, 20000);
    EXPECT_FALSE(exit->GetExit()->GetObject()->ActiveSelf()) << "the exit zone waits for the exit's build";

    // A new game: both wait for guide steps, so neither pad is offered yet.
    for (BuildingBehaviour* b :
         {static_cast<BuildingBehaviour*>(office), static_cast<BuildingBehaviour*>(exit)}) {
        PurchaseArea* pad = b->GetPurchaseArea();
        ASSERT_NE(pad, nullptr) << b->ID;
        // Hidden and locked are separate states of a pad, so both are checked.
        EXPECT_FALSE(pad->GetObject()->ActiveSelf()) << b->ID;
        EXPECT_TRUE(pad->IsLock()) << b->ID;
    }

    // Once the guide reaches the office's step its pad shows the price.
    UserDataManager::Guide()->GuideIndex = 11;
    // The index is a plain value; the notification is what makes the pads look at it again.
    SystemManager::Event()->Notify(EVENT_TYPE::GUIDE);
    PurchaseArea* pad = office->GetPurchaseArea();
    EXPECT_TRUE(pad->GetObject()->ActiveSelf());
    // The second part of the cost is the amount. The pad must hold it as a number and show the
    // same digits as text.
    EXPECT_EQ(pad->RequireAmount(), office->Data()->GetCost().second);
    EXPECT_EQ(pad->GetComponentInChildren<engine::Text>()->GetText(),
              std::to_string(office->Data()->GetCost().second));
}

TEST_F(RealStage, TheFarmerBindsAndBuysTheFirstFarmOnItsPad) {
    Enter("GameInit");
    Enter("Farm_10000");
    PlayerBehaviour* player = GameManager::Player();
    ASSERT_NE(player, nullptr) << "the stage's farmer bound itself";
    ASSERT_TRUE(GameManager::Save()->IsRegistered("Player_10000")) << "its slot registered after the clear";

    BuildingBehaviour* farm = GameManager::Building()->GetBuilding(10002);
    ASSERT_NE(farm, nullptr);
    PurchaseArea* pad = farm->GetPurchaseArea();
    ASSERT_TRUE(pad->GetObject()->ActiveSelf()) << "the first farm has no condition";
    const int price = pad->RequireAmount();
    // The balance is read before the farmer moves, so the check after the purchase can compare
    // exact amounts.
    const int money = UserDataManager::Currency()->GetAmount(CURRENCY_TYPE::MONEY);
    // A new game must start with enough money for the first farm, or the wait below would run out
    // for the wrong reason.
    ASSERT_GE(money, price);

    player->Warp(pad->GetTransform().Position());
    // The loop ends as soon as the farm opens and gives up after 90 frames, which is 1.5 s.
    for (int i = 0; i < 90 && !farm->Data()->IsOpen; ++i)
        world->Step(1.0f / 60);
    EXPECT_TRUE(farm->Data()->IsOpen) << "the pad saw the farmer arrive and took the price";
    EXPECT_FALSE(pad->GetObject()->ActiveSelf()) << "hidden until the build sequence's reveal";
    // The exact difference shows that the price was taken once, even though the farmer is still
    // standing on the pad.
    EXPECT_EQ(UserDataManager::Currency()->GetAmount(CURRENCY_TYPE::MONEY), money - price);

    // The farm's build sequence: the reveal after 1 s restarts the field
    // growing three times as fast.
    for (int i = 0; i < 66; ++i)
        world->Step(1.0f / 60);
    // This cast is unchecked and relies on building 10002 being a FarmBuilding in the real data.
    auto* farmBuilding = static_cast<FarmBuilding*>(farm);
    ASSERT_NE(farmBuilding->Farm(), nullptr);
    EXPECT_TRUE(farmBuilding->Farm()->IsGrowing());
    const float growth =
        static_cast<float>(farm->SpecLevel()->value2); // FARM_GROWTH_SPEED is 100 in a new game
    // A third of the level's time is expected: a value2 of 30 would give 10 s.
    EXPECT_NEAR(farmBuilding->Farm()->GetRequireTime(), growth / 3.0f, 1e-3f);
    EXPECT_EQ(pad->RequireAmount(), farm->Data()->GetCost().second) << "armed with the next level's price";
    EXPECT_TRUE(pad->IsLock()) << "the next level waits for its guide step";
}

TEST_F(RealStage, BuildingTheCounterShowsItsFirstCustomers) {
    // The flag is set before the stage is entered, so the counter's condition is already met when
    // its pad is set up.
    UserDataManager::Building()->GetBuildingData(10002)->IsOpen =
        true; // the counter waits for the tomato farm
    Enter("GameInit");
    Enter("Farm_10000");
    auto* counter = dynamic_cast<CounterBuilding*>(GameManager::Building()->GetBuilding(10003));
    ASSERT_NE(counter, nullptr);
    ASSERT_TRUE(counter->GetPurchaseArea()->GetObject()->ActiveSelf());
    ASSERT_EQ(counter->Counter()->CustomerSpawner().size(), 1u);
    CustomerSpawner* line = counter->Counter()->CustomerSpawner()[0].Get();
    // Counts the waiting customers plus the occupied order places. An order place can be null, so
    // the list's size alone would count too many.
    const auto customers = [line] {
        size_t n = line->WaitingCustomers().size();
        for (CustomerBehaviour* c : line->OrderCustomers())
            if (c) ++n;
        return n;
    };

    // The completion is called directly, so this test needs neither money nor a farmer on the pad.
    // The times below count from this call.
    counter->OnPurchaseCompleted();
    // The sequence is now at 1.1 s, just past the reveal, and no customer has been sent in yet.
    Run(1.1f);
    EXPECT_TRUE(counter->Data()->IsOpen);
    EXPECT_TRUE(counter->Counter()->GetObject()->ActiveSelf()) << "the counter shows at the reveal";
    EXPECT_EQ(customers(), 0u);
    // The total is now 2.1 s, just past the moment the first customer is sent in.
    Run(1.0f);
    EXPECT_EQ(customers(), 1u) << "one customer per line, sent in at 2 s";
    ASSERT_NE(VirtualCameraController::MainTarget(), nullptr);
    EXPECT_NE(VirtualCameraController::MainTarget()->GetObject()->GetComponent<CustomerBehaviour>(), nullptr)
        << "the camera follows the customer";
    // The total is now 6.7 s, just past the camera's return, and the line still holds the one
    // customer.
    Run(4.6f);
    EXPECT_EQ(customers(), 1u) << "no spawning while the sequence runs";
    EXPECT_EQ(VirtualCameraController::ActiveVirtualCamera()->CameraType(), CAM_TYPE::Start)
        << "back to the farmer at 6.5 s";
    // By 12.2 s the sequence is over. The exact number of customers depends on the spawning, so at
    // least two are asked for.
    Run(5.5f);
    EXPECT_GE(customers(), 2u) << "the line spawns again";
}

TEST_F(RealStage, PausingWritesTheStageSlotsOnlyOnceAFarmerIsBound) {
    engine::SaveStore& store = world->Service<engine::SaveStore>();
    Enter("GameInit");
    world->SetApplicationPause(true);
    // The pause is lifted again before the stage loads, so the next pause is a new change of
    // state.
    world->SetApplicationPause(false);
    EXPECT_FALSE(store.HasKey("Player_10000")) << "no farmer bound in GameInit";

    Enter("Farm_10000");
    world->SetApplicationPause(true);
    // One key each for the farmer, the counter and an output stack shows that the save reaches
    // different kinds of slot.
    for (const char* key : {"Player_10000", "Counter_10000", "Stack_10000_TOMATO"})
        EXPECT_TRUE(store.HasKey(key)) << key;
    EXPECT_FALSE(store.HasKey(UserDataManager::USER_DATA_KEY)) << "a pause writes the world slots only";
}
