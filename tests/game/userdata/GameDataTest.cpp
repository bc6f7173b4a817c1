// The player data over the game's own data set: a new game, every building
// built to its top and every upgrade bought, and the document read back; and
// a save written by an earlier build of the game, which still loads and
// writes back unchanged but for the records of rows added to the data since.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/World.hpp"
#include "game/specdata/SheetLoader.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/ITelemetry.hpp"
#include "game/userdata/UserDataDocument.hpp"

using namespace game;

namespace {

// A save as this data writes it back: unchanged, but for the records a new
// game has for rows the save does not know (a building, upgrade, stage or
// shop pack added to the sheets since), which follow the saved ones.
std::string WithNewRecords(const std::string& saved) {
    using Json = nlohmann::ordered_json;
    UserDataContainer fresh;
    fresh.Initialize();
    const Json newGame = Json::parse(UserDataDocument::Write(fresh));
    Json out = Json::parse(saved);
    for (const auto& [part, list] : {std::pair<const char*, const char*>{"Building", "Buildings"},
                                     {"Upgrade", "Upgrades"},
                                     {"Stage", "Stages"},
                                     {"Shop", "ShopItems"}}) {
        Json& records = out[part][list];
        std::set<int> known;
        for (const Json& r : records)
            known.insert(r["ID"].get<int>());
        for (const Json& r : newGame[part][list])
            if (!known.count(r["ID"].get<int>())) records.push_back(r);
    }
    return out.dump();
}

} // namespace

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

TEST(GameDataTest, AnEarlierBuildsSaveLoadsAndWritesBackByteForByte) {
    engine::World world;
    world.MakeCurrent();
    SheetLoader::UnloadAllTables();
    world.CreateObject("Specs")->AddComponent<SpecDataManager>()->LoadSpecData(FARMSTAND_DATA_DIR);
    // Six minutes of scripted play on the first stage.
    std::ifstream file(FARMSTAND_TEST_SAVES_DIR "/played_6min.json", std::ios::binary);
    ASSERT_TRUE(file) << "the save fixture is missing";
    std::stringstream text;
    text << file.rdbuf();
    const std::string saved = text.str();

    ReadReport report;
    auto data = UserDataDocument::Read(saved, &report);
    EXPECT_TRUE(report.Clean()) << "a sound save needs no repair";
    data->Initialize();
    EXPECT_EQ(UserDataDocument::Write(*data), WithNewRecords(saved));
    EXPECT_EQ(data->Guide.GuideIndex, 7);
    EXPECT_EQ(data->Currency.GetAmount(CURRENCY_TYPE::MONEY), 168);
    SheetLoader::SetDataDirectory("");
    SheetLoader::UnloadAllTables();
}
