// The tuning values read from the config table: all nine keys are needed and
// must parse; a missing or bad one stops the construction and names the key.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/specdata/SpecTables.hpp"
#include "game/world/stage/manager/GameConfig.hpp"
#include "support/MemorySheets.hpp"

using namespace game;

namespace {

// Serves a config sheet from memory and checks what GameConfig reads from it, the error it throws
// for an incomplete or malformed sheet, and its defaults. Each test that reads the sheet calls
// UseConfig before it constructs a GameConfig, because the constructor does the reading. This map
// is the complete set that the failure cases copy and spoil. Its values differ from the defaults
// checked in the last test, so a key left unread would show.
const std::map<std::string, std::string> kFullConfig = {
    {"CUSTOMER_ORDER_WAIT_TIME", "30"},  {"AD_BUFF_ITEM_SPAWN_TIME", "120"}, {"AD_BUFF_ITEM_DURATION", "60"},
    {"AD_MONEY_ITEM_SPAWN_TIME", "240"}, {"AD_MONEY_ITEM_VALUE", "2.5"},     {"LEVELUP_STAR", "4"},
    {"ITEM_PICK_SPEED", "0.1"},          {"MONEY_SPAWN_DELAY", "0.03"},      {"TREE_UNLOCK", "5"},
};

class GameConfigTest : public ::testing::Test {
protected:
    // The sheet source and the loaded tables are not members of the fixture, so they are reset
    // here to keep one test's rows out of the next.
    void TearDown() override {
        testsupport::ServeSheets({});
        SheetLoader::UnloadAllTables();
    }
    // The sheet is stored by column: the id and the value at the same index form one row, so both
    // arrays must grow together.
    void UseConfig(const std::map<std::string, std::string>& rows) {
        SheetJson ids = SheetJson::array(), values = SheetJson::array();
        for (const auto& [k, v] : rows) {
            ids.push_back(k);
            values.push_back(v);
        }
        SheetJson sheet = SheetJson::object();
        sheet["id:string"] = ids;
        sheet["value:string"] = values;
        SheetJson doc = {{"jsonObject", {{"SpecConfig", sheet}}}};
        const std::string text = doc.dump();
        // Tables loaded from an earlier config are dropped first; otherwise a later case in the
        // same test could still read the previous rows.
        SheetLoader::UnloadAllTables();
        // The text is captured by value because the callback is used after this method has
        // returned.
        testsupport::ServeSheets([text](std::string_view name) -> std::optional<std::string> {
            if (name == "SpecData") return text;
            return std::nullopt;
        });
    }
};

} // namespace

TEST_F(GameConfigTest, ReadsEveryKey) {
    UseConfig(kFullConfig);
    GameConfig config;
    EXPECT_EQ(config.CUSTOMER_ORDER_WAIT_TIME, 30);
    EXPECT_EQ(config.AD_BUFF_ITEM_SPAWN_TIME, 120);
    EXPECT_EQ(config.AD_BUFF_ITEM_DURATION, 60);
    EXPECT_EQ(config.AD_MONEY_ITEM_SPAWN_TIME, 240);
    EXPECT_FLOAT_EQ(config.AD_MONEY_ITEM_VALUE, 2.5f);
    EXPECT_EQ(config.LEVELUP_STAR, 4);
    EXPECT_FLOAT_EQ(config.ITEM_PICK_SPEED, 0.1f);
    EXPECT_FLOAT_EQ(config.MONEY_SPAWN_DELAY, 0.03f);
    EXPECT_EQ(config.TREE_UNLOCK, 5);
}

TEST_F(GameConfigTest, MissingOrBadValuesFailNamingTheKey) {
    // The bad values cover a word, a fraction for a whole-number key and a decimal comma. A parser
    // that stopped at the first odd character would read 1 from "1.5" and 0 from "0,05", so these
    // rows require the whole text to parse.
    const struct {
        const char* key;
        const char* value; // nullptr: the row is missing
    } cases[] = {
        {"TREE_UNLOCK", nullptr},    {"MONEY_SPAWN_DELAY", nullptr},
        {"LEVELUP_STAR", "ten"},     {"CUSTOMER_ORDER_WAIT_TIME", "1.5"},
        {"ITEM_PICK_SPEED", "0,05"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case leaves one wrong key at a time, so the key named in the error
        // can be told apart.
        auto rows = kFullConfig;
        if (c.value)
            rows[c.key] = c.value;
        else
            rows.erase(c.key);
        UseConfig(rows);
        try {
            GameConfig config;
            ADD_FAILURE() << c.key << " should have failed";
        } catch (const GameConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
            // A malformed value must be quoted in the message too; a missing row has no text to
            // quote.
            if (c.value) {
                EXPECT_NE(std::string(e.what()).find(c.value), std::string::npos) << e.what();
            }
        }
    }
}

TEST_F(GameConfigTest, DefaultsAreTheInitialValues) {
    // No sheet is served here, so the defaults have to come without the table.
    const GameConfig config = GameConfig::Defaults();
    EXPECT_EQ(config.CUSTOMER_ORDER_WAIT_TIME, 0);
    EXPECT_EQ(config.AD_BUFF_ITEM_SPAWN_TIME, 180);
    EXPECT_EQ(config.AD_MONEY_ITEM_SPAWN_TIME, 300);
    EXPECT_FLOAT_EQ(config.AD_MONEY_ITEM_VALUE, 5);
    EXPECT_FLOAT_EQ(config.ITEM_PICK_SPEED, 0.05f);
    EXPECT_FLOAT_EQ(config.MONEY_SPAWN_DELAY, 0.02f);
    EXPECT_EQ(config.TREE_UNLOCK, 3);
}
