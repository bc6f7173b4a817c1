// Sprites by name from the scene's atlases, cached on hits only; icon
// shortcuts through the hooks; popup templates by address.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.hpp"
#include "game/system/AssetHandler.hpp"
#include "game/system/IIconCatalogue.hpp"
#include "game/system/Upward.hpp"
#include "support/TempDir.hpp"

using namespace game;

namespace {

// Builds a small world from JSON files in a temporary directory and asks the AssetHandler on its
// System object for sprites, icons and popups. The files are written before the World is created
// on that directory, and each test then picks a scene through Load. icon_truck exists in both
// atlases, so the atlas of the returned sprite shows which was searched first.
class AssetHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("atlases/First.json", R"({ "atlas": "First", "sprites": [
            { "name": "icon_truck", "color": "#FF0000" }, { "name": "icon_buff_power_up" } ] })");
        dir.Write("atlases/Second.json", R"({ "atlas": "Second", "sprites": [
            { "name": "icon_truck", "color": "#00FF00" }, { "name": "icon_guide_sell" } ] })");
        dir.Write("templates/UIPopup_Option.json",
                  R"({ "template": "UIPopup_Option", "object": { "name": "Option" } })");
        // Second is listed before First, against name order, so the two search orders give
        // different trucks.
        dir.Write("scenes/Listed.json", R"({ "scene": "Listed", "objects": [ { "name": "System",
            "components": [ { "type": "AssetHandler", "_spriteAtlas": ["Second", "First"] } ] } ] })");
        dir.Write("scenes/Unlisted.json", R"({ "scene": "Unlisted", "objects": [ { "name": "System",
            "components": [ { "type": "AssetHandler" } ] } ] })");
        engine::WorldOptions o;
        o.dataDir = dir.Str();
        world = std::make_unique<engine::World>(std::move(o));
    }
    // Steps one frame after loading, before the component is fetched. The returned pointer is
    // borrowed from the world.
    AssetHandler* Load(const char* scene) {
        world->LoadScene(scene);
        world->Step(1.0f / 60);
        return world->FindObject("System")->GetComponent<AssetHandler>();
    }
    // Declared before the world, so it is destroyed after it and the data directory outlasts its
    // user.
    testsupport::TempDir dir;
    std::unique_ptr<engine::World> world;
};

} // namespace

TEST_F(AssetHandlerTest, SpritesComeFromTheFirstAtlasThatHasThemAndOnlyHitsAreCached) {
    AssetHandler* assets = Load("Listed");
    ASSERT_NE(assets, nullptr);
    auto truck = assets->GetSprite("icon_truck");
    ASSERT_TRUE(truck);
    EXPECT_EQ(truck->atlas, "Second"); // earlier in the list wins

    // Capitals find the lower-case sprite, cached under the name as asked.
    auto power = assets->GetSprite("icon_buff_POWER_UP");
    ASSERT_TRUE(power);
    // Both spellings give the same sprite, though each gets a cache entry of its own.
    EXPECT_EQ(assets->GetSprite("icon_buff_power_up"), power);
    EXPECT_EQ(assets->Sprites().Cache().count("icon_buff_POWER_UP"), 1u);
    EXPECT_EQ(assets->Sprites().Cache().count("icon_buff_power_up"), 1u);

    // A missing sprite gives nothing each time and is never cached.
    EXPECT_FALSE(assets->GetSprite("icon_worker1"));
    EXPECT_FALSE(assets->GetSprite("icon_worker1"));
    EXPECT_EQ(assets->Sprites().Cache().count("icon_worker1"), 0u);
}

TEST_F(AssetHandlerTest, IconShortcutsAndPopupTemplates) {
    AssetHandler* assets = Load("Unlisted");
    // Without a listed atlas every atlas is searched in name order.
    EXPECT_EQ(assets->GetSprite("icon_truck")->atlas, "First");
    // Only Second has this sprite, so the search has to go on past First.
    EXPECT_EQ(assets->GetSprite("icon_guide_sell")->atlas, "Second");

    // A local enum is enough here; its value 1 is what the catalogue receives as an int.
    enum class Param { SPEED = 1 };
    EXPECT_FALSE(assets->GetParameterSprite(Param::SPEED)); // the default catalogue knows no key
    struct Catalogue : IIconCatalogue {
        engine::SpritePtr truck;
        engine::SpritePtr CurrencyIcon(int type) override { return type == 10000 ? truck : nullptr; }
        // The key is in capitals on purpose: type 1 gives ICON_GUIDE_SELL, which must still find
        // icon_guide_sell.
        std::string ParameterIconKey(int type) override {
            return type == 1 ? std::string("ICON_GUIDE_SELL") : std::string();
        }
    } catalogue;
    catalogue.truck = assets->GetSprite("icon_truck");
    // The world is handed the address of a local object, so the catalogue must stay alive while it
    // is registered.
    SetUpward<IIconCatalogue>(*world, &catalogue);
    ASSERT_TRUE(assets->GetParameterSprite(Param::SPEED));
    EXPECT_EQ(assets->GetParameterSprite(Param::SPEED)->name, "icon_guide_sell");
    EXPECT_EQ(assets->GetCurrencyIcon(10000), catalogue.truck);
    // The world outlives this function, so the hook is cleared before the catalogue goes out of
    // scope.
    SetUpward<IIconCatalogue>(*world, nullptr);

    engine::TemplateRef popup = assets->LoadPopup("UIPopup_Option");
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup.Name(), "UIPopup_Option");
    // An unknown address gives an empty reference, which tests as false.
    EXPECT_FALSE(assets->LoadPopup("UIPopup_Missing"));
}
