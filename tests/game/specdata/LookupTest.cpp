// Table manager lookups and localisation by key.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/World.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "game/specdata/IDeviceLanguage.hpp"
#include "game/specdata/Localize.hpp"
#include "game/specdata/LocalizeText.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/system/Upward.hpp"
#include "support/MemorySheets.hpp"

using namespace game;
using testsupport::Column;
using testsupport::Sheet;

namespace {

// A world with small tables served from memory.
class LookupTest : public ::testing::Test {
protected:
    // Loaded tables and the Localize state are static and outlive a test, so both are cleared
    // before new sheets are served.
    void SetUp() override {
        world.MakeCurrent();
        SheetLoader::UnloadAllTables();
        Localize::ResetForTests();
        // The callback builds the document afresh from the members on each request, so a test can
        // replace a sheet in specData and see it after Load(true). A name other than "SpecData"
        // gets the localisation sheets.
        testsupport::ServeSheets([this](std::string_view name) -> std::optional<std::string> {
            SheetJson doc = {
                {"jsonObject", testsupport::CompleteSheets(name == "SpecData" ? specData : specLocalize)}};
            return doc.dump();
        });
        // Rows 2 and 3 are both CORN, so a lookup by type has to choose between them.
        specData["SpecItem"] = Sheet({{"id:int", {"1", "2", "3"}},
                                      {"itemType:ITEM_TYPE", {"TOMATO", "CORN", "CORN"}},
                                      {"nameKey:string", {"TOMATO", "CORN", "CORN_GOLD"}},
                                      {"iconKey:string", {"", "", ""}},
                                      {"price:int", {"5", "8", "80"}},
                                      {"requireUnlock:bool", {"false", "false", "true"}}});
        // EMPLOYEE_SPEED appears twice, with 350 in row 1 and 999 in row 3, which tells a first
        // match from a last match.
        specData["SpecParameter"] =
            Sheet({{"id:int", {"1", "2", "3"}},
                   {"parameter:PARAMETER_TYPE", {"EMPLOYEE_SPEED", "PLAYER_SPEED", "EMPLOYEE_SPEED"}},
                   {"value:int", {"350", "400", "999"}},
                   {"isRate:bool", {"false", "false", "false"}},
                   {"iconKey:string", {"a", "b", "c"}},
                   {"nameKey:string", {"A", "B", "C"}}});
        specData["SpecBuilding"] = Sheet({{"id:int", {"10001"}}, {"nameKey:string", {"STALL"}}});
        // Rows 2 and 3 share building 10001 and level 1 and differ only in id and condition.
        specData["SpecBuildingLevel"] = Sheet({{"id:int", {"1", "2", "3"}},
                                               {"buildingID:int", {"10001", "10001", "10001"}},
                                               {"level:int", {"0", "1", "1"}},
                                               {"conditionType:CONDITION_TYPE", {"None", "None", "Guide"}}});
        // The English text puts {1} before {0}, so the order of the arguments and the order on
        // screen differ. BROKEN asks for {3}, an index that a single argument cannot fill.
        specLocalize["Localize"] = Sheet({{"id:string", {"QUEST_SELL", "TOMATO", "BROKEN"}},
                                          {"kr:string", {"{0} {1}개 판매", "토마토", "{3}"}},
                                          {"en:string", {"Sell {1} {0}", "Tomato", "Broken {3}"}}});
        manager = world.CreateObject("Specs")->AddComponent<SpecDataManager>();
    }
    // The served callback captures this fixture, so it is replaced before the fixture goes away.
    void TearDown() override {
        testsupport::ServeSheets({});
        SheetLoader::UnloadAllTables();
        Localize::ResetForTests();
    }

    engine::World world;
    SheetJson specData = SheetJson::object();
    SheetJson specLocalize = SheetJson::object();
    SpecDataManager* manager = nullptr;
};

} // namespace

TEST_F(LookupTest, InstanceIsTheSceneManager) {
    EXPECT_EQ(SpecDataManager::Instance(), manager);
}

TEST_F(LookupTest, ItemByTypeTakesTheFirstRowAndKeepsIt) {
    const SpecItem* corn = manager->GetSpecItem(ITEM_TYPE::CORN);
    ASSERT_NE(corn, nullptr);
    EXPECT_EQ(corn->id, 2);
    EXPECT_EQ(manager->GetSpecItem(3)->nameKey, "CORN_GOLD");
    // Comparing pointers shows that the lookups by id and by type hand out the same row object,
    // not copies.
    EXPECT_EQ(manager->GetSpecItem(2), corn);

    // Memoised: a reloaded table with another first CORN row does not change the answer.
    specData["SpecItem"] = Sheet({{"id:int", {"9"}}, {"itemType:ITEM_TYPE", {"CORN"}}});
    SpecItem::Load(true);
    // The table now holds only id 9, yet the answer is still the old row 2. The pointer remains
    // usable because rows handed out earlier survive a forced reload.
    EXPECT_EQ(manager->GetSpecItem(ITEM_TYPE::CORN), corn);
    EXPECT_EQ(manager->GetSpecItem(ITEM_TYPE::WHEAT), nullptr);
    EXPECT_EQ(manager->GetSpecItem(77), nullptr);
}

TEST_F(LookupTest, ParameterMissIsNotRemembered) {
    EXPECT_EQ(manager->GetParameter(PARAMETER_TYPE::EMPLOYEE_SPEED)->value, 350);
    EXPECT_EQ(manager->GetDefaultStat(PARAMETER_TYPE::EMPLOYEE_SPEED), 350);
    // A miss gives null from GetParameter but 0 from GetDefaultStat, so a caller of the latter
    // cannot tell a missing row from a stored 0.
    EXPECT_EQ(manager->GetParameter(PARAMETER_TYPE::CUSTOMER_COUNT), nullptr);
    EXPECT_EQ(manager->GetDefaultStat(PARAMETER_TYPE::CUSTOMER_COUNT), 0);

    specData["SpecParameter"] =
        Sheet({{"id:int", {"4"}}, {"parameter:PARAMETER_TYPE", {"CUSTOMER_COUNT"}}, {"value:int", {"3"}}});
    SpecParameter::Load(true);
    // The same type gave null before the reload. Had that miss been cached as the CORN hit is,
    // this would still be null.
    ASSERT_NE(manager->GetParameter(PARAMETER_TYPE::CUSTOMER_COUNT), nullptr);
    EXPECT_EQ(manager->GetParameter(PARAMETER_TYPE::CUSTOMER_COUNT)->value, 3);
}

TEST_F(LookupTest, BuildingLevelsByBuildingAndLevel) {
    EXPECT_EQ(manager->GetSpecBuilding(10001)->nameKey, "STALL");
    EXPECT_EQ(manager->GetSpecBuilding(10002), nullptr);
    EXPECT_EQ(manager->GetSpecBuildingLevel(10001, 0)->id, 1);
    EXPECT_EQ(manager->GetSpecBuildingLevel(10001, 1)->id, 2); // the first of two in file order
    // Both parts of the key must match: here the building exists without a level 5, and in the
    // next check level 0 exists but not for building 10002.
    EXPECT_EQ(manager->GetSpecBuildingLevel(10001, 5), nullptr);
    EXPECT_EQ(manager->GetSpecBuildingLevel(10002, 0), nullptr);
}

TEST_F(LookupTest, LoadSpecDataLoadsEveryTableAndMarksTheManager) {
    // A sheet that is absent stops a load, while an empty one loads as an empty table. Tables
    // without rows in SetUp therefore get an empty sheet, and those already filled are left alone.
    ForEachSpecTable([&]<class T>() {
        auto& sheets = T::ResourceName == "SpecData" ? specData : specLocalize;
        if (!sheets.contains(T::SheetName)) sheets[std::string(T::SheetName)] = SheetJson::object();
    });
    EXPECT_FALSE(manager->IsLoaded);
    manager->LoadSpecData();
    EXPECT_TRUE(manager->IsLoaded);
    bool all = true;
    // The result is folded with &&, so a single table left unloaded turns it false for good.
    ForEachSpecTable([&]<class T>() { all = all && T::isLoaded; });
    EXPECT_TRUE(all);
}

TEST_F(LookupTest, LocalizedTextsAndMissingKeys) {
    EXPECT_EQ(Localize::GetString("TOMATO"), "Tomato");
    // Keys are case-sensitive: "tomato" has no row, and a key without a row comes back as its own
    // text.
    EXPECT_EQ(Localize::GetString("tomato"), "tomato");
    EXPECT_EQ(Localize::GetString("NO_SUCH_KEY"), "NO_SUCH_KEY");
    // Argument 0 is the item and argument 1 the count, so "Sell {1} {0}" puts 20 first. The markup
    // in the argument passes through unchanged.
    EXPECT_EQ(Localize::GetStringFormat("QUEST_SELL", "<color=green>Tomato</color>", 20),
              "Sell 20 <color=green>Tomato</color>");
    // A format passed as a key works without a row.
    EXPECT_EQ(Localize::GetStringFormat("{2:D2} : {3:D2}", 0, 0, 5, 7), "05 : 07");
    // A text whose placeholders the arguments do not fill shows unformatted.
    engine::Log::ClearCaptured();
    EXPECT_EQ(Localize::GetStringFormat("BROKEN", 1), "Broken {3}");
    // The failure is not silent: the key appears in an error in the log, although the caller gets
    // a usable string.
    EXPECT_TRUE(engine::Log::Contains("BROKEN", engine::LogLevel::Error));
}

TEST_F(LookupTest, LanguageIsChosenOnceAndStored) {
    struct Case {
        std::optional<int> stored;
        int device;
        int expected;
    };
    const Case cases[] = {
        {std::nullopt, Localize::LANGUAGE_KOREAN, 23}, // Korean device keeps Korean
        {std::nullopt, 14, 10},                        // any other device language becomes English
        {7, Localize::LANGUAGE_KOREAN, 7},             // a stored number is used unchecked
    };
    struct Device : IDeviceLanguage {
        int language = Localize::LANGUAGE_ENGLISH;
        int SystemLanguage() override { return language; }
    } device;
    // The world is given a pointer to a local variable, so it has to be cleared before this test
    // returns.
    SetUpward<IDeviceLanguage>(world, &device);
    auto& prefs = world.Service<engine::PreferenceStore>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both the language held in memory and the stored number must go, or the previous case's
        // choice would answer for this one.
        Localize::ResetForTests();
        prefs.DeleteKey(Localize::LANGUAGE_KEY);
        if (c.stored) prefs.SetInt(Localize::LANGUAGE_KEY, *c.stored);
        device.language = c.device;
        EXPECT_EQ(Localize::Language(), c.expected);
        // The choice is written back, so a first run with device language 14 leaves 10 in the
        // store.
        EXPECT_EQ(prefs.FindInt(Localize::LANGUAGE_KEY), c.expected);
        // The text comes from the en column in each case, 23 included.
        EXPECT_EQ(Localize::GetString("TOMATO"), "Tomato");
    }
    // Chosen once: a later change of the device language is not seen.
    device.language = Localize::LANGUAGE_KOREAN;
    // The last case of the loop left 7 in force, and asking again does not consult the device.
    EXPECT_EQ(Localize::Language(), 7);

    int calls = 0;
    Localize::OnLanguageChange.push_back([&] { ++calls; });
    Localize::SetLanguage(Localize::LANGUAGE_KOREAN);
    // One SetLanguage call changes the current number, stores it and runs the listener once.
    EXPECT_EQ(Localize::Language(), 23);
    EXPECT_EQ(prefs.FindInt(Localize::LANGUAGE_KEY), 23);
    EXPECT_EQ(calls, 1);
    // The device object is a local and the world outlives it, so the pointer is withdrawn here.
    SetUpward<IDeviceLanguage>(world, nullptr);
}

TEST_F(LookupTest, SceneLabelsShowTheTextOfTheirKey) {
    engine::Object* o = world.CreateObject("Label");
    auto* label = o->AddComponent<engine::Text>();
    // The label's own text serves as the key, so it is set before the component that reads it is
    // added.
    label->SetText("TOMATO");
    auto* localized = o->AddComponent<LocalizeText>();
    EXPECT_EQ(label->GetText(), "TOMATO");
    // Adding the component leaves the label as it was; the translation happens during the next
    // step.
    world.Step(1.0f / 60);
    EXPECT_EQ(label->GetText(), "Tomato");
    EXPECT_EQ(localized->LocalizeKey(), "TOMATO");

    // Asked again, the shown text is taken as the key: no row, so it stays.
    localized->SetLocalize();
    EXPECT_EQ(label->GetText(), "Tomato");
    EXPECT_EQ(localized->LocalizeKey(), "Tomato");

    Localize::SetLocalizeText(*label, "QUEST_SELL", "Corn", 4);
    // {0} is "Corn" and {1} is 4. This static call writes to the label directly and leaves the
    // component's key alone.
    EXPECT_EQ(label->GetText(), "Sell 4 Corn");
    Localize::SetLocalizeText(*label, "MISSING");
    EXPECT_EQ(label->GetText(), "MISSING");

    // The label removed from the object: asking again touches nothing.
    world.Destroy(label);
    world.Step(1.0f / 60);
    localized->SetLocalizeText();
    localized->SetLocalize();
    // With no label there is no text to take a key from, so the key from the last successful
    // SetLocalize remains.
    EXPECT_EQ(localized->LocalizeKey(), "Tomato");
}
