// The save document: exact shape, round trips, tolerant reading and the
// completion of records at initialisation.
#include "UserDataFixture.hpp"

#include "game/userdata/UserDataDocument.hpp"

using namespace game;
using namespace userdata_test;

namespace {

class DocumentTest : public UserDataFixture {};

const std::string D = "\"LastDate\":\"0001-01-01T00:00:00\"";

} // namespace

TEST_F(DocumentTest, ANewGameIsWrittenCompactlyInTheFixedOrder) {
    const auto data = NewGame();
    const std::string expected =
        "{\"Currency\":{\"Currencies\":[{\"Amount\":200,\"ID\":10000},{\"Amount\":200,\"ID\":20000},"
        "{\"Amount\":200,\"ID\":30000},{\"Amount\":0,\"ID\":40000}]," +
        D +
        "},"
        "\"Building\":{\"Buildings\":[{\"IsOpen\":false,\"Level\":0,\"PlacedAmount\":0,\"ID\":10001},"
        "{\"IsOpen\":false,\"Level\":0,\"PlacedAmount\":0,\"ID\":10002},"
        "{\"IsOpen\":false,\"Level\":0,\"PlacedAmount\":0,\"ID\":10003},"
        "{\"IsOpen\":false,\"Level\":0,\"PlacedAmount\":0,\"ID\":10004}]," +
        D +
        "},"
        "\"Upgrade\":{\"Upgrades\":[{\"ID\":1,\"IsOpen\":false,\"Level\":0,\"IsAdDisable\":false},"
        "{\"ID\":2,\"IsOpen\":false,\"Level\":0,\"IsAdDisable\":false},"
        "{\"ID\":3,\"IsOpen\":false,\"Level\":0,\"IsAdDisable\":false},"
        "{\"ID\":4,\"IsOpen\":false,\"Level\":0,\"IsAdDisable\":false}]," +
        D +
        "},"
        "\"Guide\":{\"GuideIndex\":0,\"GuideProgress\":0,\"IsCurrentGuideComplete\":false," +
        D +
        "},"
        "\"Shop\":{\"ShopItems\":[{\"ID\":1,\"Count\":0},{\"ID\":2,\"Count\":0},{\"ID\":3,\"Count\":0}]," +
        D +
        "},"
        "\"Buff\":{\"Buffs\":[]," +
        D +
        "},"
        "\"Stage\":{\"Stages\":[{\"ID\":10000,\"IsOpen\":true,\"IsSelected\":true},"
        "{\"ID\":20000,\"IsOpen\":false,\"IsSelected\":false}],\"CurrentStageID\":10000," +
        D +
        "},"
        "\"Level\":{\"Level\":0,\"Exp\":0.0," +
        D +
        "},"
        "\"Tree\":{\"TreeLevel\":-1," +
        D +
        "},"
        "\"LastSessionDate\":0}";
    EXPECT_EQ(UserDataDocument::Write(*data), expected);
}

TEST_F(DocumentTest, ASavedGameRoundTripsMemberForMember) {
    auto data = NewGame();
    data->Currency.Add(CURRENCY_TYPE::MONEY, 4800);
    data->Building.TryBuild(10001);
    data->Building.TryBuild(10001);
    data->Building.GetBuildingData(10002)->PlacedAmount = 17;
    data->Currency.Add(CURRENCY_TYPE::MONEY, 1000);
    data->Upgrade.TryUpgrade(*data->Upgrade.GetUpgrade(1), true);
    data->Guide.Progress(QUEST_TYPE::SELL, 3, 4);
    data->Shop.ShopItems[1].Count = 2;
    data->Buff.ActiveBuff(BUFF_TYPE::POWER_UP, 120);
    data->Buff.SetInfiniteBuff(BUFF_TYPE::AD_REMOVE);
    data->Stage.UnlockStage(20000);
    data->Stage.SelectStage(20000);
    data->Level.Exp = 0.1f;
    data->Tree.TreeLevel = 1;
    data->LastSessionDate = 1234567890123;
    data->Building.LastDate = "2026-12-20T06:30:05";
    const std::string first = UserDataDocument::Write(*data);

    auto read = UserDataDocument::Read(first);
    EXPECT_EQ(UserDataDocument::Write(*read), first);
    read->Initialize(); // nothing is added to a complete document
    EXPECT_EQ(UserDataDocument::Write(*read), first);

    // Table rows come back with the records.
    const BuildingData* stall = read->Building.GetBuildingData(10001);
    ASSERT_NE(stall->SpecLevel, nullptr);
    EXPECT_EQ(stall->SpecLevel->level, 1);
    EXPECT_EQ(stall->GetCost().second, 30);
    EXPECT_EQ(read->Upgrade.GetUpgrade(1)->SpecLevel->value, 10);
    EXPECT_EQ(read->Stage.GetStage(20000)->Spec->farmName, "Sunny");
    EXPECT_EQ(read->Shop.GetShopItem("gems")->Count, 2);
    EXPECT_EQ(read->Level.Exp, 0.1f);
    EXPECT_NE(first.find("\"Exp\":0.1,"), std::string::npos) << first;
}

TEST_F(DocumentTest, ReadingIsTolerantOfOrderUnknownAndMissingMembers) {
    // Members out of order, an unknown member, a null tree part, a building
    // list that lacks rows, one shop record of three, a missing STAR record
    // and a stored completion flag that is wrong.
    const std::string doc =
        "{\"Tree\":null,\"Extra\":{\"x\":1},"
        "\"Building\":{\"Buildings\":[{\"ID\":10003,\"Level\":0,\"IsOpen\":true,\"Future\":5}]},"
        "\"Guide\":{\"IsCurrentGuideComplete\":true,\"GuideIndex\":1,\"GuideProgress\":4},"
        "\"Shop\":{\"ShopItems\":[{\"Count\":1,\"ID\":1}]},"
        "\"Currency\":{\"Currencies\":[{\"ID\":10000,\"Amount\":5000}]}}";
    auto data = UserDataDocument::Read(doc);
    data->Initialize();

    EXPECT_EQ(data->Tree.TreeLevel, -1);
    ASSERT_EQ(data->Building.Buildings.size(), 4u);
    EXPECT_EQ(data->Building.Buildings[0].ID, 10003); // stored records keep their place
    EXPECT_TRUE(data->Building.Buildings[0].IsOpen);
    EXPECT_EQ(data->Building.Buildings[1].ID, 10001);
    EXPECT_EQ(data->Building.Buildings[3].ID, 10004);
    ASSERT_EQ(data->Shop.ShopItems.size(), 3u); // completed by position
    EXPECT_EQ(data->Shop.ShopItems[1].ID, 2);
    EXPECT_TRUE(data->Shop.GetShopItem("starter_pack")->IsSoldOut());
    EXPECT_EQ(data->Currency.GetAmount(CURRENCY_TYPE::MONEY), 5000);
    EXPECT_EQ(data->Currency.GetAmount(CURRENCY_TYPE::STAR), 0); // appended
    EXPECT_EQ(data->Currency.Currencies.back().ID, 40000);
    EXPECT_FALSE(data->Guide.IsCurrentGuideComplete); // recomputed: 4 of 10
    EXPECT_EQ(data->Guide.GuideProgress, 4);
    EXPECT_EQ(data->Guide.AlreadyProgressed, 4);

    // Written back in the fixed order whatever the read order was.
    const std::string out = UserDataDocument::Write(*data);
    EXPECT_LT(out.find("\"Currency\""), out.find("\"Building\""));
    EXPECT_LT(out.find("\"Level\":{"), out.find("\"Tree\""));
    EXPECT_EQ(out.find("Extra"), std::string::npos);
}

TEST_F(DocumentTest, AnUnreadableDocumentNamesWhatIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"{\"Currency\":", "not a JSON document"},
        {"[1,2]", "the document: expected an object"},
        {"{\"Level\":{\"Level\":\"three\"}}", "Level.Level: expected an integer"},
        {"{\"Building\":{\"Buildings\":[{},{\"Level\":1.5}]}}",
         "Building.Buildings[1].Level: expected an integer"},
        {"{\"Currency\":{\"Currencies\":[{\"Amount\":99999999999}]}}",
         "Currency.Currencies[0].Amount: the number is out of range"},
        {"{\"Stage\":{\"Stages\":{}}}", "Stage.Stages: expected a list"},
        {"{\"Buff\":{\"Buffs\":[{\"IsActive\":1}]}}", "Buff.Buffs[0].IsActive: expected true or false"},
        {"{\"Guide\":7}", "Guide: expected an object"},
    };
    for (const auto& [doc, message] : cases) {
        SCOPED_TRACE(doc);
        try {
            UserDataDocument::Read(doc);
            ADD_FAILURE() << "read without error";
        } catch (const UserDataFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}
