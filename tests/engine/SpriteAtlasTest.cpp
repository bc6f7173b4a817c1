// Sprite atlases: documents, lookups by name, search order and bad documents.
#include <gtest/gtest.h>

#include "UiTestKit.hpp"
#include "engine/assets/SpriteAtlas.hpp"
#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"
#include "support/TempDir.hpp"

using namespace engine;
using uitest::DataAt;

namespace {

// Atlas JSON is written into a temporary data directory, a World is opened over it, and sprites
// are read back through the SpriteAtlasLibrary obtained from that World. The fixture supplies two
// good atlases that share one sprite name; its tests look these up or put a broken document beside
// them. The last test skips the fixture and checks the game's own data directory.
SpritePtr DotSprite() {
    auto s = std::make_shared<Sprite>();
    s->name = "dot";
    return s;
}

class SpriteAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearCaptured();
        // icon_shared is red here and blue in Backgrounds, so a lookup by bare name has two
        // candidates.
        dir.Write("atlases/Icons.json", R"({ "atlas": "Icons", "sprites": [
            { "name": "icon_truck", "shape": "RoundedRect", "color": "#FF8000", "label": "Tr", "size": [64, 64] },
            { "name": "icon_shared", "color": [1, 0, 0] } ] })");
        // With no "atlas" field, this atlas can take its name only from the file name.
        dir.Write("atlases/Backgrounds.json", R"({ "sprites": [
            { "name": "icon_shared", "color": [0, 0, 1] },
            { "name": "bg_grass", "texture": "grass", "rect": [0, 0, 64, 32], "border": [4, 4, 4, 4] } ] })");
    }
    // GoogleTest builds a new fixture object for each test, so files written by one test are not
    // seen by another.
    testsupport::TempDir dir;
};

} // namespace

TEST_F(SpriteAtlasTest, SpritesAreFoundByNameWithinAnAtlas) {
    World world(DataAt(dir));
    auto& atlases = SpriteAtlasLibrary::Of(world);
    SpriteAtlasPtr icons = atlases.Find("Icons");
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->SpriteCount(), 2);
    SpritePtr truck = icons->GetSprite("icon_truck");
    ASSERT_TRUE(truck);
    EXPECT_EQ(truck->atlas, "Icons");
    EXPECT_EQ(truck->shape, SpriteShape::RoundedRect);
    EXPECT_EQ(truck->label, "Tr");
    EXPECT_EQ(truck->size, Vec2(64, 64));
    // The green byte of #FF8000 is 0x80, which is 128 of 255, about 0.502.
    EXPECT_NEAR(truck->color.g, 128 / 255.0f, 1e-6f);
    EXPECT_FALSE(icons->GetSprite("ICON_TRUCK")); // exact names; callers lower-case
    EXPECT_FALSE(icons->GetSprite("icon_none"));
    EXPECT_EQ(atlases.Find("Icons"), icons); // loaded once

    SpritePtr grass = atlases.FindSprite("Backgrounds/bg_grass");
    ASSERT_TRUE(grass);
    EXPECT_TRUE(grass->HasTexture());
    EXPECT_EQ(grass->textureRect, Rect(0, 0, 64, 32));
    // A bare name searches the atlases in name order: Backgrounds before Icons.
    EXPECT_EQ(atlases.FindSprite("icon_shared")->atlas, "Backgrounds");
    // An atlas name before the slash bypasses the search order and reaches the sprite that the
    // bare name hides.
    EXPECT_EQ(atlases.FindSprite("Icons/icon_shared")->atlas, "Icons");
    EXPECT_FALSE(atlases.FindSprite("nothing"));
    EXPECT_EQ(atlases.AtlasNames(), (std::vector<std::string>{"Backgrounds", "Icons"}));

    // An atlas made in code joins the library.
    auto made = std::make_shared<SpriteAtlas>("Made", std::vector<SpritePtr>{DotSprite()});
    // No document named Made exists on disk, so the lookup below can succeed only through this
    // call.
    atlases.Add(made);
    EXPECT_EQ(atlases.FindSprite("Made/dot")->name, "dot");
}

TEST_F(SpriteAtlasTest, BadDocumentsNameTheFileAndTheSprite) {
    struct Case {
        const char* doc;
        const char* expect;
    };
    // Sprite positions in the messages count from 0: the second "a" is sprite 1 and clashes with
    // sprite 0.
    const Case cases[] = {
        {R"({ "sprites": [ { "name": "a" }, { "name": "a" } ] })",
         "sprite 1 'a': the name is used by sprite 0"},
        {R"({ "sprites": [ { "name": "a", "color": "#12" } ] })",
         "sprite 0 'a', field 'color': expected a colour"},
        {R"({ "sprites": [ { "name": "a", "shape": "Blob" } ] })", "field 'shape': 'Blob' is not a member"},
        {R"({ "sprites": [ { "name": "a", "colour": "#FFFFFF" } ] })", "field 'colour': no such field"},
        {R"({ "sprites": [ { "name": "a", "size": [-1, 4] } ] })", "the size cannot be negative"},
        {R"({ "sprites": [ { "shape": "Circle" } ] })", "sprite 0: a sprite needs a non-empty \"name\""},
        {R"({ "atlas": "Other", "sprites": [] })", "names the atlas \"Other\""},
        {R"({ "sprite": [] })", "needs a \"sprites\" list"},
        {R"({ "sprites": [ )", "line 1"},
    };
    for (const auto& c : cases) {
        dir.Write("atlases/Bad.json", c.doc);
        // A World for each case keeps an atlas remembered from the previous text from answering
        // for the new one.
        World world(DataAt(dir));
        auto& atlases = SpriteAtlasLibrary::Of(world);
        try {
            // Load reports a bad document by throwing, while Find below returns empty and logs the
            // error.
            atlases.Load("Bad");
            ADD_FAILURE() << "no error for " << c.doc;
        } catch (const DocumentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.expect), std::string::npos) << what;
            EXPECT_NE(what.find("Bad.json"), std::string::npos) << what;
        }
        // Clearing here proves that the error line comes from Find and not from the Load above.
        Log::ClearCaptured();
        EXPECT_FALSE(atlases.Find("Bad"));
        EXPECT_TRUE(Log::Contains("Bad.json", LogLevel::Error));
    }
    World world(DataAt(dir));
    EXPECT_FALSE(SpriteAtlasLibrary::Of(world).Find("Nowhere"));
    EXPECT_TRUE(Log::Contains("atlas 'Nowhere' not found", LogLevel::Error));
    // Followed as a path from the atlases folder, this would reach the real Icons.json, so the
    // empty result shows that names are not treated as paths.
    EXPECT_FALSE(SpriteAtlasLibrary::Of(world).Find("../atlases/Icons"));
}

TEST(ShippedAtlasTest, AtlasesHoldEverySpriteTheGameAsksFor) {
    WorldOptions options;
    options.dataDir = FARMSTAND_DATA_DIR;
    World world(std::move(options));
    auto& atlases = SpriteAtlasLibrary::Of(world);
    // Load is used because its exception would name the faulty file and sprite.
    for (const std::string& name : atlases.AtlasNames())
        EXPECT_TRUE(atlases.Load(name)) << name;

    std::vector<std::string> wanted = {"icon_buff_ad_remove", "icon_buff_move_speed", "icon_buff_power_up",
                                       "icon_guide_build",    "icon_guide_sell",      "icon_truck"};
    for (int i = 1; i <= 10; ++i)
        wanted.push_back("icon_worker" + std::to_string(i));
    // Every icon key of the data sheets.
    const Json& sheets = world.Documents().LoadJson("SpecData.json");
    // Sheets map column headers to lists of cells. Headers only need to begin with iconKey, and a
    // cell there that is not a string makes get throw.
    for (const auto& [sheet, columns] : sheets["jsonObject"].items())
        for (const auto& [header, cells] : columns.items())
            if (header.rfind("iconKey", 0) == 0)
                for (const auto& cell : cells)
                    wanted.push_back(cell.get<std::string>());
    // The fixed names make 6 + 10 = 16, so at least 15 must come from the sheets; a scan that
    // matched no column would fail here.
    EXPECT_GT(wanted.size(), 30u);
    for (const auto& name : wanted)
        EXPECT_TRUE(atlases.FindSprite(name)) << name;
}
