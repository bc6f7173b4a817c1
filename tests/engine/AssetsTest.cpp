// Text resources by name and templates by address.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/AddressStore.hpp"
#include "engine/assets/TextResources.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "support/TempDir.hpp"

using namespace engine;

namespace {

// Runs the text and template stores on small files written to a temporary directory. A test writes
// its files first, then calls MakeWorld, which points a new world at that directory, and takes the
// store it needs from the world as a service. Failures are read from the captured log, which is
// emptied before each test.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::ClearCaptured(); }
    World& MakeWorld() {
        WorldOptions o;
        o.dataDir = dir.Str();
        world = std::make_unique<World>(std::move(o));
        world->MakeCurrent();
        return *world;
    }
    // For the name X this gives { "template": "X", "object": { "name": "X" } }, the smallest
    // template these tests load.
    static std::string Template(const std::string& name) {
        return R"({ "template": ")" + name + R"(", "object": { "name": ")" + name + R"(" } })";
    }
    testsupport::TempDir dir;
    // Declared after dir and so destroyed before it: the world is gone by the time the directory
    // goes.
    std::unique_ptr<World> world;
};

} // namespace

TEST_F(AssetsTest, TextResourcesReadByNameAndKeepWhatTheyRead) {
    dir.Write("SpecData.json", R"({"Sheets": []})");
    dir.Write("Notes.txt", "plain text");
    World& w = MakeWorld();
    auto& texts = w.Service<TextResources>();

    const std::string* spec = texts.Get("SpecData");
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(*spec, R"({"Sheets": []})");
    ASSERT_NE(texts.Get("Notes"), nullptr);
    EXPECT_EQ(*texts.Get("Notes"), "plain text");
    EXPECT_TRUE(texts.Exists("SpecData"));

    // Read once: a changed file shows only after Clear.
    dir.Write("SpecData.json", "changed");
    EXPECT_EQ(*texts.Get("SpecData"), R"({"Sheets": []})");
    texts.Clear();
    EXPECT_EQ(*texts.Get("SpecData"), "changed");
    EXPECT_FALSE(Log::Contains("", LogLevel::Error));
}

TEST_F(AssetsTest, MissingOrBadlyNamedTextResourcesFailWithTheirNameAndPlace) {
    World& w = MakeWorld();
    auto& texts = w.Service<TextResources>();
    struct Case {
        const char* name;
        const char* logged;
    };
    // The first name is well formed but has no file. The other two are refused as names, one
    // because it would lead out of the data directory.
    const Case cases[] = {
        {"SpecLocalize", "SpecLocalize.json and "},
        {"../secrets", "not a valid resource name"},
        {"", "not a valid resource name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearCaptured();
        EXPECT_EQ(texts.Get(c.name), nullptr);
        EXPECT_TRUE(Log::Contains(c.logged, LogLevel::Error));
        EXPECT_FALSE(texts.Exists(c.name));
    }
}

TEST_F(AssetsTest, AddressesResolveThroughTheCatalogueOrByTemplateName) {
    dir.Write("templates/UIPopup_Shop.json", Template("UIPopup_Shop"));
    dir.Write("templates/OptionsPanel.json", Template("OptionsPanel"));
    // The address and the template name differ on purpose, so the checks can tell which one was
    // used.
    dir.Write("Addresses.json", R"({ "addresses": { "UIPopup_Option": "OptionsPanel" } })");
    World& w = MakeWorld();
    auto& store = w.Service<AddressStore>();

    TemplateRef byName = store.Load("UIPopup_Shop");
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName.Name(), "UIPopup_Shop");
    TemplateRef mapped = store.Load("UIPopup_Option");
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped.Name(), "OptionsPanel");
    EXPECT_TRUE(mapped == store.Load("UIPopup_Option")); // loaded once
    Object* popup = w.Instantiate(mapped);
    ASSERT_NE(popup, nullptr);
    // The object takes its name from the template, not from the address it was loaded by.
    EXPECT_EQ(popup->Name(), "OptionsPanel");

    // Adds an address at run time, beside those read from the catalogue.
    store.Register("Later", "UIPopup_Shop");
    EXPECT_EQ(store.Load("Later").Name(), "UIPopup_Shop");
    EXPECT_TRUE(store.Contains("Later"));

    EXPECT_FALSE(store.Contains("UIPopup_Missing"));
    // A failed load gives a reference that tests as false, and the log names the address.
    EXPECT_FALSE(store.Load("UIPopup_Missing"));
    EXPECT_TRUE(Log::Contains("no asset at address 'UIPopup_Missing'", LogLevel::Error));
}

TEST_F(AssetsTest, ABrokenCatalogueIsReportedAndAddressesStillResolveByName) {
    dir.Write("templates/UIPopup_Shop.json", Template("UIPopup_Shop"));
    dir.Write("Addresses.json", R"({ "addresses": { "Bad": 3 } })");
    World& w = MakeWorld();
    auto& store = w.Service<AddressStore>();
    // The number 3 is no template name, so that entry is reported, but a lookup by template name
    // does not depend on it.
    EXPECT_TRUE(store.Load("UIPopup_Shop"));
    EXPECT_TRUE(Log::Contains("address 'Bad' must name a template", LogLevel::Error));

    Log::ClearCaptured();
    // Written while the store is already in use, so a template file is read when it is first asked
    // for.
    dir.Write("templates/Broken.json", "{ not json");
    EXPECT_FALSE(store.Load("Broken"));
    EXPECT_TRUE(Log::Contains("Broken.json", LogLevel::Error));
}
