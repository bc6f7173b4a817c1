// The saved game survives what a phone does to it: a kill between save
// points loses at most the last half minute, a damaged save heals on the
// next start, and one game's world never shows up in another.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "engine/core/Log.hpp"
#include "engine/storage/SaveStore.hpp"
#include "game/system/SceneHandler.hpp"
#include "game/system/SystemManager.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserStage.hpp"
#include "game/world/actors/character/PlayerBehaviour.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/factory/Factory.hpp"
#include "game/world/sites/factory/FactoryBuilding.hpp"
#include "game/world/sites/stack/ItemStackArea.hpp"
#include "game/world/stage/item/ItemBehaviour.hpp"
#include "game/world/stage/item/ItemInfo.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/AutoSave.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/save/ISave.hpp"
#include "support/HeadlessGame.hpp"

using testsupport::HeadlessGame;
using namespace game;

namespace {

int Money() {
    return UserDataManager::Currency()->GetAmount(CURRENCY_TYPE::MONEY);
}

engine::SaveStore& Store(HeadlessGame& game) {
    return game.World().Service<engine::SaveStore>();
}

constexpr int kSecond = 60; // frames

} // namespace

TEST(SaveE2E, AKillBetweenSavePointsLosesAtMostTheLastHalfMinute) {
    testsupport::TempDir dir;
    {
        HeadlessGame game(1, dir.Str());
        game.Boot();
        ASSERT_TRUE(game.RunUntilScene("Farm_10000"));
        ASSERT_TRUE(UserDataManager::Instance()->Save()); // the last save point
        // Earned 5 s after it, before the first periodic save, and 9 s after
        // that save; killed a second later: no focus loss, no quit, nothing
        // written on the way out.
        const int interval = static_cast<int>(AutoSave::kInterval) * kSecond;
        game.Step(5 * kSecond);
        UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 1000);
        game.Step(interval + 4 * kSecond);
        UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 7);
        game.Step(1 * kSecond);
    }
    HeadlessGame again(2, dir.Str());
    again.Boot();
    ASSERT_TRUE(again.RunUntilScene("Farm_10000"));
    // At the kill the last periodic save is at most one interval old: the
    // first earning is in it.
    EXPECT_GE(Money(), 1200);
    EXPECT_LE(Money(), 1207);
}

TEST(SaveE2E, NothingIsWrittenPeriodicallyWhileNothingChanged) {
    HeadlessGame game;
    game.Boot();
    ASSERT_TRUE(game.RunUntilScene("Farm_10000"));
    ASSERT_TRUE(UserDataManager::Instance()->Save());
    const std::string when = Store(game).LoadText(UserDataManager::LAST_SAVE_TIME_KEY);
    Store(game).SetText(UserDataManager::LAST_SAVE_TIME_KEY, "marker");
    game.Step(static_cast<int>(AutoSave::kInterval) * 2 * kSecond + kSecond);
    EXPECT_EQ(Store(game).LoadText(UserDataManager::LAST_SAVE_TIME_KEY), "marker") << "no change, no save";
    EXPECT_FALSE(when.empty());
}

TEST(SaveE2E, AChangeToTheWorldsSlotsAloneIsSavedPeriodically) {
    struct Case {
        const char* what;
        // Changes one world slot; returns its key and its owner.
        std::function<std::pair<std::string, ISave*>()> change;
    } const cases[] = {
        {"the farmer's load",
         [] {
             testsupport::GiveGoods(ITEM_TYPE::TOMATO, 3);
             PlayerBehaviour* farmer = GameManager::Player();
             return std::pair<std::string, ISave*>{farmer->SaveKey(), farmer};
         }},
        {"a factory's output stack",
         [] {
             auto* factory = dynamic_cast<FactoryBuilding*>(GameManager::Building()->GetBuilding(10005));
             ItemStackArea* stack = factory->GetFactory()->GetItemStackArea();
             ItemBehaviour* good = GameManager::Item()->GetItem(ITEM_TYPE::KETCHUP)->GetPoolItem();
             good->GetObject()->SetActive(true);
             EXPECT_TRUE(stack->AddItem(good));
             return std::pair<std::string, ISave*>{stack->SaveKey(), stack};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessGame game;
        ASSERT_TRUE(game.BootToFirstStage());
        ASSERT_TRUE(UserDataManager::Instance()->Save());
        Store(game).SetText(UserDataManager::LAST_SAVE_TIME_KEY, "marker");
        const auto [key, slot] = c.change();
        game.Step(static_cast<int>(AutoSave::kInterval) * kSecond + kSecond);
        EXPECT_NE(Store(game).LoadText(UserDataManager::LAST_SAVE_TIME_KEY), "marker");
        EXPECT_EQ(Store(game).LoadText(key), slot->Save());
    }
}

TEST(SaveE2E, AnUnknownStageFallsBackToTheFirstAndTheRepairIsSaved) {
    testsupport::TempDir dir;
    {
        HeadlessGame game(1, dir.Str());
        game.Boot();
        ASSERT_TRUE(game.RunUntilScene("Farm_10000"));
        UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 300);
        game.LoseFocus();
        auto doc = nlohmann::ordered_json::parse(Store(game).LoadText(UserDataManager::USER_DATA_KEY));
        doc["Stage"]["CurrentStageID"] = 99999;
        for (auto& stage : doc["Stage"]["Stages"])
            stage["IsSelected"] = false;
        Store(game).SetText(UserDataManager::USER_DATA_KEY, doc.dump());
    }
    engine::Log::ClearCaptured();
    HeadlessGame again(2, dir.Str());
    again.Boot();
    ASSERT_TRUE(again.RunUntilScene("Farm_10000"));
    EXPECT_TRUE(engine::Log::Contains("Stage.CurrentStageID: 99999 is out of range; 10000 is used",
                                      engine::LogLevel::Warning));
    EXPECT_EQ(Money(), 500) << "the rest of the game is kept";
    again.LoseFocus();
    const auto saved = nlohmann::ordered_json::parse(Store(again).LoadText(UserDataManager::USER_DATA_KEY));
    EXPECT_EQ(saved["Stage"]["CurrentStageID"], 10000);
}

// Focus loss, stage travel and quit wait for the save store's writer: once
// each returns, another connection to the save database reads the newest
// save, and after a focus loss the player data knows it is done.
TEST(SaveE2E, SavePointsReturnOnceTheSaveIsOnTheDisk) {
    struct Case {
        const char* what;
        std::function<void(HeadlessGame&)> savePoint;
        bool told; // the player data takes the outcome at once (else at the next frame)
    };
    const Case cases[] = {
        {"focus loss", [](HeadlessGame& game) { game.World().SetApplicationFocus(false); }, true},
        {"stage travel", [](HeadlessGame&) { SystemManager::Scene()->LoadSceneAsync("Farm_10000"); }, false},
        {"quit", [](HeadlessGame& game) { game.World().Quit(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        HeadlessGame game(1, dir.Str());
        ASSERT_TRUE(game.BootToFirstStage());
        UserDataManager* data = UserDataManager::Instance();
        UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 987000);
        const std::string money = std::to_string(Money());
        ASSERT_TRUE(data->Save()); // handed to the writer
        c.savePoint(game);
        if (c.told) {
            EXPECT_EQ(data->LastSaveDone(), data->LastSaveHanded());
        }
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        std::string document;
        if (sqlite3_open_v2(Store(game).Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT value FROM save_values WHERE key = 'UserData'", -1, &st,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            document = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
        EXPECT_NE(document.find(money), std::string::npos) << "the newest save is on the disk";
    }
}
