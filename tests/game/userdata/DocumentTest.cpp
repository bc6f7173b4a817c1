// The save document: exact shape, round trips, tolerant reading and the
// completion of records at initialisation.
#include "UserDataFixture.hpp"

#include "game/userdata/UserDataDocument.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using namespace game;
using namespace userdata_test;
using Json = nlohmann::ordered_json;

namespace {

class DocumentTest : public UserDataFixture {};

// The date member as a new game writes it, without a comma, so the pieces around it must bring
// their own. It closes each of the nine parts; LastSessionDate stands outside them at the end.
const std::string D = "\"LastDate\":\"0001-01-01T00:00:00\"";

} // namespace

// The comparison is on the whole text, so spacing, member order and number form all count. The
// order differs between records: ID comes last in a building and first in an upgrade. Empty lists
// are written as [], and Exp keeps its decimal point as 0.0. Adding or moving a member in the
// writer means changing this text too.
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
    // Built twice, the stall reaches level 1, which the checks on its table row below depend on.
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
    data->LastSessionDate = 1234567890;
    // A date other than the default, so that a reader that dropped it and put the default back
    // would be noticed.
    data->Building.LastDate = "2026-12-20T06:30:05";
    const std::string first = UserDataDocument::Write(*data);

    auto read = UserDataDocument::Read(first);
    // Comparing the written texts covers every stored member at once, so a new member is checked
    // here as soon as the writer knows it.
    EXPECT_EQ(UserDataDocument::Write(*read), first);
    read->Initialize(); // nothing is added to a complete document
    EXPECT_EQ(UserDataDocument::Write(*read), first);

    // Table rows come back with the records.
    const BuildingData* stall = read->Building.GetBuildingData(10001);
    // The document stores ids and levels but no table rows, so this pointer can come only from a
    // lookup made while reading.
    ASSERT_NE(stall->SpecLevel, nullptr);
    EXPECT_EQ(stall->SpecLevel->level, 1);
    EXPECT_EQ(stall->GetCost().second, 30);
    EXPECT_EQ(read->Upgrade.GetUpgrade(1)->SpecLevel->value, 10);
    EXPECT_EQ(read->Stage.GetStage(20000)->Spec->farmName, "Sunny");
    EXPECT_EQ(read->Shop.GetShopItem("gems")->Count, 2);
    // Compared exactly, not approximately: the text written for a float must read back as the very
    // same float.
    EXPECT_EQ(read->Level.Exp, 0.1f);
    // The float is spelled in its short form. Widened to a double and written in full, 0.1f would
    // come out as 0.10000000149011612.
    EXPECT_NE(first.find("\"Exp\":0.1,"), std::string::npos) << first;
}

// Reading needs the tables only: a save reads (its rows attached) when no
// game world is current, as in a tool that checks save files.
TEST_F(DocumentTest, ASaveReadsWithNoGameWorldCurrent) {
    auto played = NewGame();
    played->Building.TryBuild(10001);
    played->Building.TryBuild(10001);
    const std::string text = UserDataDocument::Write(*played);
    {
        // A second world takes over as the current one and is then destroyed, which leaves no
        // current world although the fixture's own still exists.
        engine::World last;
        last.MakeCurrent();
    } // the current world is gone, none takes its place
    ASSERT_EQ(engine::World::CurrentOrNull(), nullptr);
    ReadReport report;
    // Declared outside the EXPECT_NO_THROW so that the result outlives the statement that checks
    // for exceptions.
    std::unique_ptr<UserDataContainer> read;
    EXPECT_NO_THROW(read = UserDataDocument::Read(text, &report));
    // Put back before the ASSERTs below, so that a failing one leaves the test with the fixture's
    // world current again.
    world.MakeCurrent();
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(report.Clean());
    const BuildingData* stall = read->Building.GetBuildingData(10001);
    ASSERT_NE(stall, nullptr);
    ASSERT_NE(stall->Spec, nullptr);
    ASSERT_NE(stall->SpecNextLevel, nullptr);
    EXPECT_EQ(stall->SpecLevel->level, 1);
    // The stall stands at level 1, so the row for the next level must be that of level 2.
    EXPECT_EQ(stall->SpecNextLevel->level, 2);
}

// The text writer spells the document as the tree's dump does, byte for byte,
// on a document with many records, texts that need escapes or are not ASCII,
// and numbers at their limits.
TEST_F(DocumentTest, TheTextIsTheTreeDumpedForEveryKindOfValue) {
    auto data = NewGame();
    // 300 records with ids from 20000 to 20299, levels from -3 to 3 and amounts up to 2981927. The
    // negative levels would be repaired by a read, but nothing is read here: the writer has to
    // spell whatever the records hold.
    for (int i = 0; i < 300; ++i) {
        BuildingData b;
        b.ID = 20000 + i;
        b.IsOpen = i % 3 == 0;
        b.Level = i % 7 - 3;
        b.PlacedAmount = i * 9973;
        data->Building.Buildings.push_back(b);
    }
    data->Currency.Currencies[0].Amount = std::numeric_limits<int32_t>::max();
    data->Currency.Currencies[1].Amount = std::numeric_limits<int32_t>::min();
    data->Buff.ActiveBuff(BUFF_TYPE::POWER_UP, 120);
    // A new game has no buffs, so the last one is the buff activated just before.
    data->Buff.Buffs.back().FinishTime = std::numeric_limits<int64_t>::min();
    data->Tree.TreeLevel = std::numeric_limits<int>::min();
    // The NUL character is added as a string of its own, because a literal turned into a string
    // without a length would end at it. The control characters before it are given with their
    // length, 8.
    const std::vector<std::string> texts = {
        "",
        "plain 2026-12-20T06:30:05",
        "\"quoted\" and back\\slash / slash",
        std::string("\b\f\n\r\t\x01\x1f\x7f", 8) + std::string(1, '\0') + "end",
        "\xeb\x86\x8d\xec\x9e\xa5 \xf0\x9f\x8d\x85 caf\xc3\xa9", // Korean, an emoji, an accent
    };
    // Both zeros, values that need an exponent, the ends of the float range and its smallest
    // steps. Infinity and NaN have no spelling in JSON; the library's dump writes null for them,
    // and the text writer has to do the same.
    const std::vector<float> reals = {0.0f,
                                      -0.0f,
                                      0.1f,
                                      1.0f,
                                      -2.5e-7f,
                                      123456792.0f,
                                      std::numeric_limits<float>::max(),
                                      std::numeric_limits<float>::lowest(),
                                      std::numeric_limits<float>::min(),
                                      std::numeric_limits<float>::denorm_min(),
                                      std::numeric_limits<float>::infinity(),
                                      -std::numeric_limits<float>::infinity(),
                                      std::numeric_limits<float>::quiet_NaN()};
    // The longer list sets the number of rounds, 13, and the five texts repeat by remainder: round
    // 7 uses text 2 for the building date and text 3 for the stage date. The two dates differ in
    // every round, so mixing them up would show.
    for (size_t i = 0; i < std::max(texts.size(), reals.size()); ++i) {
        data->Building.LastDate = texts[i % texts.size()];
        data->Stage.LastDate = texts[(i + 1) % texts.size()];
        data->Level.Exp = reals[i % reals.size()];
        data->LastSessionDate =
            i % 2 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
        SCOPED_TRACE(i);
        // The buffer starts with old content on purpose: a writer that appended to it instead of
        // replacing it would fail the comparison below.
        std::string reused = "left over from an earlier write";
        UserDataDocument::Write(*data, reused);
        EXPECT_EQ(reused, UserDataDocument::ToJson(*data).dump());
        // The form that returns a string and the one that fills a buffer must give the same bytes.
        EXPECT_EQ(UserDataDocument::Write(*data), reused);
    }
    // A text that is not UTF-8 fails the write as it fails the tree's dump.
    data->Guide.LastDate = "bad \xc3";
    // The byte 0xC3 opens a two-byte UTF-8 character and the text ends right after it. Both ways
    // of writing must throw the same exception type, so a caller can handle either with one catch.
    EXPECT_THROW(UserDataDocument::ToJson(*data).dump(), nlohmann::json::type_error);
    EXPECT_THROW(UserDataDocument::Write(*data), nlohmann::json::type_error);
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
    // Reading leaves a short list short; Initialize then adds the records that are missing. The
    // sizes checked below hold only after both calls.
    data->Initialize();

    EXPECT_EQ(data->Tree.TreeLevel, -1);
    // Buildings are matched by id: 10003 was stored and stays in front, and 10001, 10002 and 10004
    // follow in the order of a new game. Code that wants a building must therefore look it up by
    // id, not by position.
    ASSERT_EQ(data->Building.Buildings.size(), 4u);
    EXPECT_EQ(data->Building.Buildings[0].ID, 10003); // stored records keep their place
    EXPECT_TRUE(data->Building.Buildings[0].IsOpen);
    EXPECT_EQ(data->Building.Buildings[1].ID, 10001);
    EXPECT_EQ(data->Building.Buildings[3].ID, 10004);
    ASSERT_EQ(data->Shop.ShopItems.size(), 3u); // completed by position
    EXPECT_EQ(data->Shop.ShopItems[1].ID, 2);
    // The stored Count of 1 is enough to make this item sold out.
    EXPECT_TRUE(data->Shop.GetShopItem("starter_pack")->IsSoldOut());
    EXPECT_EQ(data->Currency.GetAmount(CURRENCY_TYPE::MONEY), 5000);
    EXPECT_EQ(data->Currency.GetAmount(CURRENCY_TYPE::STAR), 0); // appended
    EXPECT_EQ(data->Currency.Currencies.back().ID, 40000);
    EXPECT_FALSE(data->Guide.IsCurrentGuideComplete); // recomputed: 4 of 10
    EXPECT_EQ(data->Guide.GuideProgress, 4);
    // Nothing in the document has this name: it is filled from the stored progress of 4.
    EXPECT_EQ(data->Guide.AlreadyProgressed, 4);

    // Written back in the fixed order whatever the read order was.
    const std::string out = UserDataDocument::Write(*data);
    EXPECT_LT(out.find("\"Currency\""), out.find("\"Building\""));
    // The brace belongs to the search: "Level" is also a member of the building and upgrade
    // records, and without the brace the first hit would be one of those.
    EXPECT_LT(out.find("\"Level\":{"), out.find("\"Tree\""));
    // An unknown member is not carried along, so loading and saving drops it from the document.
    EXPECT_EQ(out.find("Extra"), std::string::npos);
}

TEST_F(DocumentTest, OnlyATextThatIsNoDocumentFailsAsAWhole) {
    // The texts fail for different reasons. The first breaks off in the middle; the second is
    // sound JSON but a list. The third closes all its brackets, so it is the depth that is
    // reported and not the syntax. The last is a proper object whose padding of 5 << 20, or
    // 5242880, characters makes it too long.
    const std::pair<std::string, const char*> cases[] = {
        {"{\"Currency\":", "not a JSON document"},
        {"[1,2]", "the document: expected an object"},
        {std::string(100000, '[') + std::string(100000, ']'), "nested more than 32 deep"},
        {"{\"Level\":{\"Level\":1}, \"Pad\":\"" + std::string(5 << 20, 'x') + "\"}", "more than the"},
    };
    for (const auto& [doc, message] : cases) {
        SCOPED_TRACE(message);
        try {
            UserDataDocument::Read(doc);
            // Reached only when Read returns normally, which is a failure for every one of these
            // texts.
            ADD_FAILURE() << "read without error";
        } catch (const UserDataFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            // Even for the text of over 5 million characters the message stays below 300, so it
            // can't contain the document itself.
            EXPECT_LT(std::string(e.what()).size(), 300u) << "the message stays short";
        }
    }
}

// Damage of every shape, one case each: a value of the wrong JSON type, a
// record that is no record, a list or part of another type. Each is
// repaired alone, with one line naming the member, what was there and what
// is used; everything else of the document loads as it was.
TEST_F(DocumentTest, DamageOfEveryShapeIsRepairedAloneWithOneLine) {
    // The game is played a little first, so that many members differ from their defaults. In a new
    // game a repair that reset too much could go unseen, because the lost value and the default
    // would be equal.
    auto played = NewGame();
    played->Currency.Add(CURRENCY_TYPE::MONEY, 800);
    played->Building.TryBuild(10001);
    played->Upgrade.TryUpgrade(*played->Upgrade.GetUpgrade(1), true);
    played->Shop.ShopItems[1].Count = 2;
    played->Buff.ActiveBuff(BUFF_TYPE::POWER_UP, 120);
    played->Stage.UnlockStage(20000);
    played->Stage.SelectStage(20000);
    played->Level.Exp = 40;
    played->Tree.TreeLevel = 1;
    const Json good = UserDataDocument::ToJson(*played);
    // A container that was built but not initialised. A part that can't be read at all comes back
    // in this state, since Read does not complete it.
    const Json fresh = UserDataDocument::ToJson(*std::make_unique<UserDataContainer>());

    // A marker that is compared with the expected value below. It must differ from every real
    // value in the table, or that case would erase a member instead of replacing it.
    const Json kLeftOut = "left out";
    // The value used depends on the member and sometimes on the rest of its record: a lost amount
    // becomes 0, the upgrade's lost level comes back as 1, and the flag of a building at level 0
    // becomes false. A list of the wrong type becomes empty, while a single bad record is left out
    // and its neighbours stay.
    const struct {
        const char* pointer;
        Json bad;
        const char* line;
        Json used; // the value read in its place, or kLeftOut for a record left out
    } cases[] = {
        {"/Currency/Currencies/0/Amount", "lots",
         "Currency.Currencies[0].Amount: '\"lots\"' is not an integer; 0 is used", 0},
        {"/Building/Buildings/0/IsOpen", 1,
         "Building.Buildings[0].IsOpen: '1' is not true or false; false is used", false},
        {"/Upgrade/Upgrades/0/Level", "2", "Upgrade.Upgrades[0].Level: '\"2\"' is not an integer; 1 is used",
         1},
        {"/Guide/GuideIndex", Json::array(), "Guide.GuideIndex: '[]' is not an integer; 0 is used", 0},
        {"/Buff/Buffs/0/FinishTime", 1.5, "Buff.Buffs[0].FinishTime: '1.5' is not an integer; 0 is used", 0},
        {"/Level/Exp", false, "Level.Exp: 'false' is not a number; 0 is used", 0.0},
        {"/Tree/LastDate", 7, "Tree.LastDate: '7' is not a text; '0001-01-01T00:00:00' is used",
         "0001-01-01T00:00:00"},
        {"/Shop/ShopItems/1", 2, "Shop.ShopItems[1]: '2' is not a record; it is left out", kLeftOut},
        {"/Stage/Stages", "all of them",
         "Stage.Stages: '\"all of them\"' is not a list; its records start anew", Json::array()},
        {"/Tree", 5, "Tree ('5' is not an object)", fresh["Tree"]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        const Json::json_pointer at(c.pointer);
        // A fresh copy for each case, so that the damage of one does not carry over into the next.
        Json damaged = good;
        damaged[at] = c.bad;
        ReadReport report;
        auto data = UserDataDocument::Read(damaged.dump(), &report);
        // Both lists of the report are joined, so the count below asks for one line in total,
        // whichever list it was put in.
        std::vector<std::string> lines = report.repairs;
        lines.insert(lines.end(), report.resetParts.begin(), report.resetParts.end());
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        // The table holds a part of the line, not necessarily all of it, so this searches instead
        // of comparing.
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
        Json expected = good;
        // For a record left out, the pointer /Shop/ShopItems/1 splits into the list
        // /Shop/ShopItems and the last piece "1". That piece is a text and the list is erased by
        // number, hence the conversion; the records behind it move up by one.
        if (c.used == kLeftOut)
            expected[at.parent_pointer()].erase(std::stoul(at.back()));
        else
            expected[at] = c.used;
        // Compared without calling Initialize, which would add the missing records again and hide
        // what reading alone produced.
        EXPECT_EQ(UserDataDocument::ToJson(*data), expected);
    }
}

// The silent resets of old: a member missing, null or spelled in another
// case, an empty list. Each is told in one line, and what the readable part
// of the record holds is kept: a currency or building whose id is lost takes
// the id its place has in a new game, so its amount or level stays; a
// building or upgrade above level 0 whose open flag is lost is open.
TEST_F(DocumentTest, MissingNullAndMisspelledMembersAreToldAndTheReadablePartKept) {
    auto played = NewGame();
    played->Currency.Add(CURRENCY_TYPE::MONEY, 320);
    // Two builds bring 10001 to level 1, while 10002 stays at level 0. The two cases with a lost
    // open flag need both: at level 1 the flag is taken to be true, at level 0 to be false.
    played->Building.TryBuild(10001);
    played->Building.TryBuild(10001);
    played->Building.TryBuild(10002);
    played->Upgrade.TryUpgrade(*played->Upgrade.GetUpgrade(1), true);
    played->Level.Level = 2;
    const Json good = UserDataDocument::ToJson(*played);
    // The case with the null Guide takes its expected part from here. The missing Stage is
    // compared with a container that was not initialised, because its list of stages is not
    // completed by reading.
    const Json fresh = UserDataDocument::ToJson(*NewGame());
    // Takes the document by value, so the good one stays whole. The last piece of the pointer is
    // used as a member name, so this suits members of an object, not entries of a list.
    auto without = [](Json doc, const char* pointer) {
        const Json::json_pointer at(pointer);
        doc[at.parent_pointer()].erase(at.back());
        return doc;
    };
    // Also works on its own copy; it serves both to make the damage and to describe the expected
    // result.
    auto with = [](Json doc, const char* pointer, Json value) {
        doc[Json::json_pointer(pointer)] = std::move(value);
        return doc;
    };
    // Rebuilds the object member by member, because a key can't be changed in place. The renamed
    // member keeps its position, and the values are not touched. An empty parent pointer means the
    // document itself, which is how a whole part is renamed.
    auto renamed = [](Json doc, const char* parent, const char* from, const char* to) {
        Json& object = doc[Json::json_pointer(parent)];
        Json renamed = Json::object();
        for (const auto& [key, value] : object.items())
            renamed[key == from ? std::string(to) : key] = value;
        object = renamed;
        return doc;
    };
    // Several cases expect the good document back although something was lost. Index 1 of the
    // buildings gives id 10002, and a currency id of 12345, which no currency has, is replaced by
    // 10000 from index 0. A misspelled name loses nothing either: the level under "level" is still
    // read as 2. In the other cases the expected document shows the default that took its place.
    const struct {
        const char* name;
        Json damaged;
        const char* line;
        Json read; // what the document reads as
    } cases[] = {
        {"an amount missing", without(good, "/Currency/Currencies/0/Amount"),
         "Currency.Currencies[0].Amount: missing; 0 is used", with(good, "/Currency/Currencies/0/Amount", 0)},
        {"an amount null", with(good, "/Currency/Currencies/0/Amount", nullptr),
         "Currency.Currencies[0].Amount: null; 0 is used", with(good, "/Currency/Currencies/0/Amount", 0)},
        {"a currency's id null", with(good, "/Currency/Currencies/0/ID", nullptr),
         "Currency.Currencies[0].ID: null; 10000 is used", good},
        {"a currency's id unknown", with(good, "/Currency/Currencies/0/ID", 12345),
         "Currency.Currencies[0].ID: 12345 is out of range; 10000 is used", good},
        {"a building's id missing", without(good, "/Building/Buildings/1/ID"),
         "Building.Buildings[1].ID: missing; 10002 is used", good},
        {"an open flag null above level 0", with(good, "/Building/Buildings/0/IsOpen", nullptr),
         "Building.Buildings[0].IsOpen: null; true is used", good},
        {"an open flag null at level 0", with(good, "/Building/Buildings/1/IsOpen", nullptr),
         "Building.Buildings[1].IsOpen: null; false is used",
         with(good, "/Building/Buildings/1/IsOpen", false)},
        {"an upgrade's level null", with(good, "/Upgrade/Upgrades/0/Level", nullptr),
         "Upgrade.Upgrades[0].Level: null; 1 is used", good},
        {"the level missing", without(good, "/Level/Level"), "Level.Level: missing; 0 is used",
         with(good, "/Level/Level", 0)},
        {"a member in another case", renamed(good, "/Level", "Level", "level"),
         "Level.Level: spelled 'level'; 2 is used", good},
        {"a part in another case", renamed(good, "", "Currency", "currency"),
         "Currency: spelled 'currency'; it is read", good},
        {"the buildings empty", with(good, "/Building/Buildings", Json::array()),
         "Building.Buildings: an empty list; its records start anew",
         with(good, "/Building/Buildings", Json::array())},
        {"the buildings null", with(good, "/Building/Buildings", nullptr),
         "Building.Buildings: null; its records start anew",
         with(good, "/Building/Buildings", Json::array())},
        {"a part null", with(good, "/Guide", nullptr), "Guide (null)", with(good, "/Guide", fresh["Guide"])},
        {"a part missing", without(good, "/Stage"), "Stage (missing)",
         with(good, "/Stage", UserDataDocument::ToJson(*std::make_unique<UserDataContainer>())["Stage"])},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadReport report;
        auto data = UserDataDocument::Read(c.damaged.dump(), &report);
        std::vector<std::string> lines = report.repairs;
        lines.insert(lines.end(), report.resetParts.begin(), report.resetParts.end());
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
        // The whole document is compared, so a repair that also touched a neighbouring member
        // would fail here.
        EXPECT_EQ(UserDataDocument::ToJson(*data), c.read);
    }
}

// Values of the right type that the game cannot have produced are repaired
// to the nearest sound value, each with one line naming field, value and
// the value used; nothing else of the document changes.
TEST_F(DocumentTest, DamagedValuesAreRepairedOneLineEach) {
    const Json good = UserDataDocument::ToJson(*NewGame());
    // Most members have a limit at both ends and take the nearer one: GuideIndex -1 becomes 0 and
    // 99 becomes 4, while TreeLevel may go down to -1. An amount of 99999999999 does not fit 32
    // bits, yet the line quotes it in full, so it has to be checked before it is narrowed.
    // Likewise 1e39 is beyond the float range and must become the largest float, not infinity.
    const struct {
        const char* pointer;
        Json bad;
        Json repaired;
        const char* line;
    } cases[] = {
        {"/Stage/CurrentStageID", 99999, 10000, "Stage.CurrentStageID: 99999 is out of range; 10000 is used"},
        {"/Guide/GuideIndex", -1, 0, "Guide.GuideIndex: -1 is out of range; 0 is used"},
        {"/Guide/GuideIndex", 99, 4, "Guide.GuideIndex: 99 is out of range; 4 is used"},
        {"/Guide/GuideProgress", -5, 0, "Guide.GuideProgress: -5 is out of range; 0 is used"},
        {"/Level/Level", -3, 0, "Level.Level: -3 is out of range; 0 is used"},
        {"/Level/Level", 2147483647, 3, "Level.Level: 2147483647 is out of range; 3 is used"},
        {"/Level/Exp", 1e39, 3.4028235e38, "Level.Exp: 1e+39 is out of range; 3.4028235E+38 is used"},
        {"/Level/Exp", -1.5, 0.0, "Level.Exp: -1.5 is out of range; 0 is used"},
        {"/Building/Buildings/0/Level", -1, 0, "Building.Buildings[0].Level: -1 is out of range; 0 is used"},
        {"/Building/Buildings/0/Level", 2147483647, 2,
         "Building.Buildings[0].Level: 2147483647 is out of range; 2 is used"},
        {"/Building/Buildings/1/PlacedAmount", -7, 0,
         "Building.Buildings[1].PlacedAmount: -7 is out of range"},
        {"/Upgrade/Upgrades/0/Level", 50, 2, "Upgrade.Upgrades[0].Level: 50 is out of range; 2 is used"},
        {"/Currency/Currencies/0/Amount", -100, 0,
         "Currency.Currencies[0].Amount: -100 is out of range; 0 is used"},
        {"/Currency/Currencies/0/Amount", 99999999999, 2147483647,
         "Amount: 99999999999 is out of range; 2147483647"},
        {"/Shop/ShopItems/0/Count", -2, 0, "Shop.ShopItems[0].Count: -2 is out of range; 0 is used"},
        {"/Tree/TreeLevel", -9, -1, "Tree.TreeLevel: -9 is out of range; -1 is used"},
        {"/Tree/TreeLevel", 3, 2, "Tree.TreeLevel: 3 is out of range; 2 is used"},
        {"/LastSessionDate", -1, 0, "LastSessionDate: -1 is out of range; 0 is used"},
        {"/LastSessionDate", 9223372036854775807, 253402300799,
         "LastSessionDate: 9223372036854775807 is out"},
    };
    for (const auto& c : cases) {
        // Some pointers occur twice in the table, so the trace names the bad value as well.
        SCOPED_TRACE(std::string(c.pointer) + " " + c.bad.dump());
        Json damaged = good;
        damaged[Json::json_pointer(c.pointer)] = c.bad;
        ReadReport report;
        auto data = UserDataDocument::Read(damaged.dump(), &report);
        // A value out of range is repaired on its own; it must never cost the whole part.
        EXPECT_TRUE(report.resetParts.empty());
        ASSERT_EQ(report.repairs.size(), 1u);
        EXPECT_NE(report.repairs[0].find(c.line), std::string::npos) << report.repairs[0];
        Json expected = good;
        expected[Json::json_pointer(c.pointer)] = c.repaired;
        EXPECT_EQ(UserDataDocument::ToJson(*data), expected);
    }

    // Buff times: a finish time past the clock's range, and one that a long
    // extension would carry past the 64-bit limit.
    Json buffs = good;
    // Four repairs are hidden in two records: the finish time of the first, and the type, finish
    // time and Infinite value of the second. The first record's other members are sound and must
    // not be reported.
    buffs["Buff"]["Buffs"] = Json::parse(R"([{"BuffType":1,"FinishTime":9223372036854775807,"Infinite":0,
        "IsActive":true},{"BuffType":7,"FinishTime":-4,"Infinite":5,"IsActive":false}])");
    ReadReport report;
    auto data = UserDataDocument::Read(buffs.dump(), &report);
    EXPECT_EQ(report.repairs.size(), 4u);
    ASSERT_EQ(data->Buff.Buffs.size(), 2u);
    EXPECT_EQ(data->Buff.Buffs[0].FinishTime, SaveCheck::kLatestTime);
    // A buff of unknown type 7 is kept as a POWER_UP and not dropped, so the list still has two
    // records.
    EXPECT_EQ(data->Buff.Buffs[1].BuffType, BUFF_TYPE::POWER_UP);
    EXPECT_EQ(data->Buff.Buffs[1].FinishTime, 0);
    EXPECT_EQ(data->Buff.Buffs[1].Infinite, 1);
    data->Initialize();
    // Adding the largest 64-bit number to a finish time above 0 would overflow, so the sum has to
    // stop at the limit. The extension goes to the existing MOVE_SPEED record, the first in the
    // list.
    data->Buff.ActiveBuff(BUFF_TYPE::MOVE_SPEED, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(data->Buff.Buffs[0].FinishTime, std::numeric_limits<int64_t>::max()) << "held at the limit";
}

TEST_F(DocumentTest, ARecordWhoseIdWasReadBeforeIsReadOnce) {
    Json doc = UserDataDocument::ToJson(*NewGame());
    Json& buildings = doc["Building"]["Buildings"];
    buildings[0]["IsOpen"] = true;
    // A copy and not a reference: the twin gets its own level without changing the first record,
    // and push_back may move the list's entries in memory.
    Json twin = buildings[0];
    // The level tells the two records apart, so the last check can see which one was read.
    twin["Level"] = 2;
    buildings.push_back(twin);
    ReadReport report;
    auto data = UserDataDocument::Read(doc.dump(), &report);
    ASSERT_EQ(report.repairs.size(), 1u);
    // The list had four records, 0 to 3, so the twin stands at index 4, and the line names the
    // later one as left out.
    EXPECT_NE(report.repairs[0].find("Building.Buildings[4]: a second record of 10001 is left out"),
              std::string::npos)
        << report.repairs[0];
    ASSERT_EQ(data->Building.Buildings.size(), 4u);
    // The first record wins by its position, even though the second has the higher level.
    EXPECT_EQ(data->Building.GetBuildingData(10001)->Level, 0) << "the first record counts";
}
