// The player data over the game's own data set: a new game, every building
// built to its top and every upgrade bought, and the document read back.
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "game/specdata/SheetLoader.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/ITelemetry.hpp"
#include "game/userdata/UserDataDocument.hpp"

using namespace game;

// Runs one game over the game's own sheets instead of the fixture's tables: load the sheets,
// initialise the container, build and upgrade to the top, then write, read and write again.
// Loading comes first because the container takes its records from the tables. Most expectations
// are relations, such as one record per building, so they hold when the data is rebalanced.
TEST(GameDataTest, TheGameDataPlaysThroughAndRoundTrips) {
    engine::World world;
    world.MakeCurrent();
    // Tables are shared by the whole process, so rows left by an earlier test could mix with this
    // data set.
    SheetLoader::UnloadAllTables();
    world.CreateObject("Specs")->AddComponent<SpecDataManager>()->LoadSpecData(FARMSTAND_DATA_DIR);
    struct Telemetry : ITelemetry {
        std::vector<int> guideClears;
        void SendGuideClear(int index) override { guideClears.push_back(index); }
    } telemetry;
    SetUpward<ITelemetry>(world, &telemetry);
    std::vector<int>& guideClears = telemetry.guideClears;

    UserDataContainer data;
    data.Initialize();
    ASSERT_FALSE(SpecBuilding::GetList().empty());
    EXPECT_EQ(data.Building.Buildings.size(), SpecBuilding::GetList().size());
    EXPECT_EQ(data.Stage.CurrentStageID, SpecStage::GetList().front()->id);
    ASSERT_NE(data.Guide.CurrentSpec(), nullptr);
    EXPECT_EQ(data.Currency.GetAmount(CURRENCY_TYPE::MONEY), 200);

    for (BuildingData& b : data.Building.Buildings) {
        // The bound of 100 ends the loop if a level stops rising. A build below the top has to
        // succeed, one at the top has to be refused.
        for (int step = 0; step < 100 && !b.IsMaxLevel(); ++step)
            ASSERT_TRUE(data.Building.TryBuild(b.ID)) << b.ID;
        EXPECT_TRUE(b.IsMaxLevel()) << b.ID;
        EXPECT_FALSE(data.Building.TryBuild(b.ID));
    }
    data.Currency.Add(CURRENCY_TYPE::MONEY, 2'000'000'000);
    for (Upgrade& u : data.Upgrade.Upgrades)
        for (int step = 0; step < 100 && !u.IsMaxLevel(); ++step)
            ASSERT_TRUE(data.Upgrade.TryUpgrade(u, false)) << u.ID;
    EXPECT_GT(data.Level.Level, 0);
    EXPECT_GT(data.Currency.GetAmount(CURRENCY_TYPE::STAR), 0);
    EXPECT_FALSE(guideClears.empty());

    const std::string doc = UserDataDocument::Write(data);
    auto read = UserDataDocument::Read(doc);
    read->Initialize();
    EXPECT_EQ(UserDataDocument::Write(*read), doc);
    // Leaves no directory or rows of this data set behind for later tests.
    SheetLoader::SetDataDirectory("");
    SheetLoader::UnloadAllTables();
}
