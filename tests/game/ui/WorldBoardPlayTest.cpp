// The world boards on the real data, played headless: the ketchup factory's
// board follows the goods handed over and the cycles run; the truck's board
// shows one row per ordered kind, counts the deliveries down and goes with
// the truck.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/system/InputManager.hpp"
#include "game/ui/board/UIGame_Factory.hpp"
#include "game/ui/board/UIGame_MultiRequirement.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/world/actors/character/CarryModule.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/counter/ItemRequirement.hpp"
#include "game/world/sites/factory/Factory.hpp"
#include "game/world/sites/factory/FactoryBuilding.hpp"
#include "game/world/sites/truck/JeepBehaviour.hpp"
#include "game/world/sites/truck/JeepBuilding.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "support/HeadlessGame.hpp"
#include "support/ScriptedPlayer.hpp"

using namespace game;
using testsupport::HeadlessGame;
using testsupport::ScriptedPlayer;

namespace {

constexpr int kTomatoFarm = 10002;
constexpr int kCounter = 10003;
constexpr int kCornFarm = 10004;
constexpr int kKetchupFactory = 10005;
constexpr int kTruckStop = 10009;

// Puts goods straight into the player's hands from the item pool, with no farm or pick-up
// involved. A count of 0 gives nothing, which the truck test relies on when the first order asks
// for a single piece.
void GiveGoods(ITEM_TYPE type, int count) {
    ItemInfo* info = GameManager::Item()->GetItem(type);
    for (int i = 0; i < count; ++i) {
        ItemBehaviour* good = info->GetPoolItem();
        good->GetObject()->SetActive(true);
        GameManager::Player()->CarryModule()->AddItem(good, false, true);
    }
}

class WorldBoardE2E : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the boot, so that the captured log holds nothing from a test that ran
        // earlier.
        engine::Log::ClearCaptured();
        ASSERT_TRUE(game.BootToFirstStage());
        UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 100000);
    }
    // Opens the building as its paid pad would and lets its build sequence end.
    void Open(int id) {
        // Build is called directly, and the wait allows 20 s of frames. It ends when the building
        // is open and the input is unlocked again; the tests steer the player afterwards, which
        // needs free input.
        GameManager::Building()->GetBuilding(id)->Build();
        ASSERT_TRUE(game.RunUntil(60 * 20, [id] {
            return UserDataManager::Building()->GetBuildingData(id)->IsOpen &&
                   !GameManager::Input()->IsLocked;
        })) << id;
    }
    // Gives null when the path leads nowhere, whereas SpriteAt below expects the object and its
    // Image to exist.
    static engine::Text* TextAt(engine::Object* board, const char* path) {
        engine::Object* o = board->FindChild(path);
        return o ? o->GetComponent<engine::Text>() : nullptr;
    }
    static engine::SpritePtr SpriteAt(engine::Object* board, const char* path) {
        return board->FindChild(path)->GetComponent<engine::Image>()->GetSprite();
    }

    // Declared before the player because the player is built on it: members are constructed in
    // this order and destroyed in reverse.
    HeadlessGame game;
    ScriptedPlayer player{game};
};

TEST_F(WorldBoardE2E, TheFactoryBoardShowsItsRecipeTheLoadInItsColoursAndTheCountdown) {
    Open(kKetchupFactory);
    Factory* factory =
        dynamic_cast<FactoryBuilding*>(GameManager::Building()->GetBuilding(kKetchupFactory))->GetFactory();
    ASSERT_NE(factory, nullptr);
    auto* board = factory->GetObject()->GetComponentInChildren<UIGame_Factory>(true);
    ASSERT_NE(board, nullptr) << "the factory has no board";
    engine::Object* b = board->GetObject();
    EXPECT_TRUE(b->ActiveInHierarchy());

    // Level 0 of the ketchup row: one tomato a bottle, one bottle a cycle of 6 s.
    ItemInfoManager* items = GameManager::Item();
    EXPECT_EQ(SpriteAt(b, "Recipe/Input"), items->GetItem(ITEM_TYPE::TOMATO)->Icon());
    EXPECT_EQ(SpriteAt(b, "Loaded/Icon"), items->GetItem(ITEM_TYPE::TOMATO)->Icon());
    EXPECT_EQ(SpriteAt(b, "Recipe/Output"), items->GetItem(ITEM_TYPE::KETCHUP)->Icon());
    // Two missing sprites would compare equal, so this check is what gives the icon comparisons
    // above their meaning.
    EXPECT_NE(SpriteAt(b, "Recipe/Input"), nullptr);
    EXPECT_EQ(TextAt(b, "Recipe/InputAmount")->GetText(), "1");
    EXPECT_EQ(TextAt(b, "Recipe/Batch")->GetText(), "");
    EXPECT_EQ(TextAt(b, "Recipe/OutputAmount")->GetText(), "1");
    engine::Text* loaded = TextAt(b, "Loaded/Amount");
    // The text reads goods placed over goods needed for a cycle. 0 of 1 is too few, hence the
    // short colour.
    EXPECT_EQ(loaded->GetText(), "0/1");
    EXPECT_EQ(loaded->GetColor(), UIGame_Factory::SHORT_COLOR);

    GiveGoods(ITEM_TYPE::TOMATO, 3);
    const engine::Vec3 zone = player.ZonePoint(factory->GetObject());
    // The condition also steers: it runs again as the frames pass, so the stick keeps pointing at
    // the zone until the factory starts.
    ASSERT_TRUE(game.RunUntil(60 * 30, [&] {
        player.SteerTowards(zone, 0.3f);
        return factory->IsProgressing();
    }));
    game.Step();
    // One step into the cycle about 5.98 s remain, which still rounds to 6.
    EXPECT_EQ(TextAt(b, "Progress/Timer")->GetText(), "6s");
    // Production is already running, yet the count reaches all three tomatoes given. The first
    // cycle therefore takes its tomato when it ends, not when it starts, and the half second
    // allowed here is well inside its 6 s.
    ASSERT_TRUE(game.RunUntil(30, [&] { return factory->PlacedAmount() == 3; }));
    player.ReleaseStick();
    game.Step();
    EXPECT_EQ(loaded->GetText(), "3/1");
    EXPECT_EQ(loaded->GetColor(), UIGame_Factory::ENOUGH_COLOR);

    // Three cycles use the three tomatoes; the board is short again and idle.
    ASSERT_TRUE(
        game.RunUntil(60 * 30, [&] { return factory->PlacedAmount() == 0 && !factory->IsProgressing(); }));
    // The wait above allows 30 s for three cycles of 6 s, 18 s together. The two further steps let
    // the board catch up with the idle factory before it is read.
    game.Step(2);
    EXPECT_EQ(loaded->GetText(), "0/1");
    EXPECT_EQ(loaded->GetColor(), UIGame_Factory::SHORT_COLOR);
    EXPECT_FALSE(board->IsRunning());
    EXPECT_EQ(TextAt(b, "Progress/Timer")->GetText(), "");
}

TEST_F(WorldBoardE2E, TheTruckBoardShowsTheOrderCountsItDownAndLeavesWithTheTruck) {
    // Opened one at a time: each Open returns after the building's sequence has ended, so the next
    // one starts with the input unlocked.
    for (int id : {kTomatoFarm, kCounter, kCornFarm, kTruckStop})
        Open(id);
    JeepBehaviour* truck =
        dynamic_cast<JeepBuilding*>(GameManager::Building()->GetBuilding(kTruckStop))->JeepBehaviour();
    ASSERT_TRUE(truck && truck->IsJeepWaiting());
    auto* board = truck->GetObject()->GetComponentInChildren<UIGame_MultiRequirement>(true);
    ASSERT_NE(board, nullptr) << "the truck has no board";
    ASSERT_TRUE(game.RunUntil(60 * 5, [&] { return truck->IsServable(); }));
    game.Step(30); // the pop has run
    EXPECT_TRUE(board->GetObject()->ActiveInHierarchy());

    const auto orders = truck->Requirements();
    ASSERT_FALSE(orders.empty());
    // The board may have more rows than the truck has orders. With two orders, rows 0 and 1 are
    // active and the rest hidden. That the rows suffice is checked next, where each ordered kind
    // must find its row.
    for (size_t i = 0; i < board->Rows().size(); ++i)
        EXPECT_EQ(board->Rows()[i]->GetObject()->ActiveSelf(), i < orders.size()) << "row " << i;
    for (const ItemRequirement& order : orders) {
        UIGame_Requirement* row = board->RowOf(order.RequireItemType);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->AmountText()->GetText(), std::to_string(order.RequireItemAmount));
        EXPECT_FALSE(row->Check()->GetObject()->ActiveSelf());
    }

    // One short of the first order: its row shows 1 still missing.
    const ItemRequirement first = orders.front();
    // An order of 3 gets 2 pieces here, so its row goes from "3" to "1". For an order of 1 nothing
    // is handed out and the wait below ends at once, with the row still at "1".
    GiveGoods(first.RequireItemType, first.RequireItemAmount - 1);
    const engine::Vec3 zone = player.ZonePoint(truck->GetObject());
    ASSERT_TRUE(game.RunUntil(60 * 30, [&] {
        player.SteerTowards(zone, 0.3f);
        return GameManager::Player()->CarryModule()->CarryingAmount() == 0;
    }));
    game.Step(10);
    UIGame_Requirement* firstRow = board->RowOf(first.RequireItemType);
    EXPECT_EQ(firstRow->AmountText()->GetText(), "1");

    // The rest of the order, brought on a second visit: every row checked,
    // and the board goes with the truck.
    player.ReleaseStick();
    // The player steps out of the zone before taking the remaining goods, so the delivery below
    // starts with a new approach.
    ASSERT_TRUE(player.WalkTo(player.Position() + engine::Vec3(0, 0, -5)));
    // Read again from the truck because the first visit changed what remains: the first order now
    // lacks 1, the others their full amount.
    for (const ItemRequirement& order : truck->Requirements())
        GiveGoods(order.RequireItemType, order.RemainAmount());
    ASSERT_TRUE(game.RunUntil(60 * 30, [&] {
        player.SteerTowards(zone, 0.3f);
        // The trade receipt's claim sends the truck off.
        player.ClaimPopups();
        return !truck->IsJeepWaiting();
    }));
    player.ReleaseStick();
    for (const ItemRequirement& order : orders) {
        // A finished row swaps its number for the check mark, so the one must be active and the
        // other not.
        EXPECT_TRUE(board->RowOf(order.RequireItemType)->Check()->GetObject()->ActiveSelf());
        EXPECT_FALSE(board->RowOf(order.RequireItemType)->AmountText()->GetObject()->ActiveSelf());
    }
    // ActiveSelf asks about the board's own switch: it has to be turned off itself, not merely be
    // hidden along with a parent.
    ASSERT_TRUE(game.RunUntil(60 * 2, [&] { return !board->GetObject()->ActiveSelf(); }));
}

} // namespace
