// Effect pools: effects by name, hidden again after their time, one pool per
// name, hidden instances reused in the order they were made.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.hpp"
#include "game/world/stage/effect/VFXFactory.hpp"
#include "support/Frames.hpp"
#include "support/TempDir.hpp"

using namespace game;

namespace {

class VFXFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("templates/Puff.json", R"({ "template": "Puff", "object": { "name": "Puff" } })");
        dir.Write("templates/Spark.json", R"({ "template": "Spark", "object": { "name": "Spark" } })");
        engine::WorldOptions o;
        o.dataDir = dir.Str();
        world = std::make_unique<engine::World>(std::move(o));
        world->MakeCurrent();
        engine::Object* holder = world->CreateObject("VFXFactory");
        factory = holder->AddComponent<VFXFactory>();
        factory->VFXTemplates = {world->Documents().GetTemplate("Puff"),
                                 world->Documents().GetTemplate("Spark")};
    }
    void Run(float seconds) { testsupport::Step(*world, testsupport::Frames(seconds)); }
    testsupport::TempDir dir;
    std::unique_ptr<engine::World> world;
    VFXFactory* factory = nullptr;
};

} // namespace

TEST_F(VFXFactoryTest, OverlappingRequestsMakeASecondObjectAndHiddenOnesAreReusedInOrder) {
    engine::Object* first = factory->GetVFX("Puff", 1.0f);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->Name(), "Puff_1");
    Run(0.5f);
    engine::Object* second = factory->GetVFX("Puff", 1.0f);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Name(), "Puff_2");
    EXPECT_EQ(second->Parent(), first->Parent());

    // Each hides after its own second of game time.
    Run(0.6f);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf());
    Run(0.5f);
    EXPECT_FALSE(second->ActiveSelf());

    // Both free: the first made is handed out again, and no third is made.
    EXPECT_EQ(factory->GetVFX("Puff", 1.0f), first);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(factory->Pools().at("Puff")->Items().size(), 2u);
}

TEST_F(VFXFactoryTest, EachNameGetsItsOwnPoolObjectUnderTheFactory) {
    engine::Object* puff = factory->GetVFX("Puff", 1.0f);
    engine::Object* spark = factory->GetVFX("Spark", 1.0f);
    ASSERT_NE(puff, nullptr);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(puff->Parent()->Name(), "Puff_Pool");
    EXPECT_EQ(spark->Parent()->Name(), "Spark_Pool");
    EXPECT_EQ(puff->Parent()->Parent(), factory->GetObject());
    EXPECT_EQ(spark->Parent()->Parent(), factory->GetObject());
    // A second request of a name keeps to its pool.
    EXPECT_EQ(factory->GetVFX("Puff", 1.0f)->Parent(), puff->Parent());
    EXPECT_EQ(factory->Pools().size(), 2u);
}

TEST_F(VFXFactoryTest, ANameWithoutATemplateGivesNothingAndMakesNoPool) {
    EXPECT_EQ(factory->GetVFX("Smoke", 1.0f), nullptr);
    EXPECT_TRUE(factory->Pools().empty());
    EXPECT_EQ(factory->GetObject()->Children().size(), 0u);
}
