// Pools: the first switched-off instance is handed out, a new one is made when
// all are in use, template lists are kept apart, and Clear starts afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"
#include "game/system/Pool.hpp"
#include "game/system/PoolGeneric.hpp"
#include "support/TempDir.hpp"

using namespace game;

namespace {

class Coin : public engine::Component {
public:
    int value = 0;
    template <class F> static void Describe(F& f) { f.Field("value", &Coin::value); }
};
ENGINE_REGISTER_COMPONENT(Coin);

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("templates/Gold.json", R"({ "template": "Gold", "object": { "name": "Gold",
            "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
            "components": [ { "type": "Coin", "value": 5 } ] } })");
        dir.Write("templates/Silver.json", R"({ "template": "Silver", "object": { "name": "Silver",
            "components": [ { "type": "Coin", "value": 1 } ] } })");
        engine::WorldOptions o;
        o.dataDir = dir.Str();
        world = std::make_unique<engine::World>(std::move(o));
        gold = world->Documents().GetTemplate("Gold");
        silver = world->Documents().GetTemplate("Silver");
    }
    testsupport::TempDir dir;
    std::unique_ptr<engine::World> world;
    engine::TemplateRef gold, silver;
};

} // namespace

TEST_F(PoolTest, HandsOutTheFirstFreeInstanceAndGrowsWhenAllAreInUse) {
    Pool pool("Money_Pool", 30, gold, nullptr);
    engine::Object* a = pool.GetPooledObject();
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(pool.GetPooledObject(), a); // not switched on: still free
    a->SetActive(true);
    engine::Object* b = pool.GetPooledObject();
    EXPECT_NE(b, a);
    b->SetActive(true);
    a->SetActive(false);
    EXPECT_EQ(pool.GetPooledObject(), a);
    EXPECT_EQ(pool.Instances(0).size(), 2u);
    // Without a parent an instance keeps the template's placement at the root.
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(a->GetTransform().Position(), engine::Vec3(0, 1, 0));

    // A parent's pool puts instances at its origin, unrotated, scale kept.
    engine::Object* layer = world->CreateObject("Layer");
    layer->GetTransform().SetPosition({10, 0, 0});
    Pool under("Balloon_Item", 10, gold, &layer->GetTransform());
    engine::Object* c = under.GetPooledObject();
    EXPECT_EQ(c->Parent(), layer);
    EXPECT_EQ(c->GetTransform().LocalPosition(), engine::Vec3(0));
    EXPECT_NEAR(engine::math::Angle(c->GetTransform().LocalRotation(), engine::math::Identity()), 0.0f,
                1e-3f);
    EXPECT_EQ(c->GetTransform().LocalScale(), engine::Vec3(2));
}

TEST_F(PoolTest, TemplateListsAreKeptApart) {
    world->GetRandom().Seed(7);
    Pool pool("CUSTOMER", 3, std::vector<engine::TemplateRef>{gold, silver}, nullptr);
    // Take until both lists have an instance in use.
    for (int i = 0; i < 100 && (pool.Instances(0).empty() || pool.Instances(1).empty()); ++i)
        pool.GetPooledObject()->SetActive(true);
    ASSERT_FALSE(pool.Instances(0).empty());
    ASSERT_FALSE(pool.Instances(1).empty());
    for (auto& r : pool.Instances(0))
        EXPECT_EQ(r->Name(), "Gold");
    for (auto& r : pool.Instances(1))
        EXPECT_EQ(r->Name(), "Silver");

    // A free Gold does not stop a request that chose the Silver list from making one more.
    pool.Instances(0).front()->SetActive(false);
    const size_t golds = pool.Instances(0).size();
    const size_t silvers = pool.Instances(1).size();
    engine::Object* got = nullptr;
    for (int i = 0; i < 100; ++i) {
        got = pool.GetPooledObject();
        if (got->Name() == "Silver") break;
    }
    ASSERT_EQ(got->Name(), "Silver");
    EXPECT_EQ(pool.Instances(1).size(), silvers + 1);
    EXPECT_EQ(pool.Instances(0).size(), golds);
    EXPECT_FALSE(pool.Instances(0).front()->ActiveSelf());
}

TEST_F(PoolTest, ClearAndLostInstancesStartAfresh) {
    PoolGeneric<Coin> pool("Crate_Item", 2, std::vector<engine::TemplateRef>{gold}, nullptr);
    Coin* first = pool.GetPooledObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value, 5);
    first->GetObject()->SetActive(true);
    engine::Ref<Coin> kept = first;

    pool.Clear();
    world->Step(1.0f / 60);
    EXPECT_FALSE(kept); // destroyed with the pool's instances
    Coin* fresh = pool.GetPooledObject();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(pool.Instances(0).size(), 1u);

    // An instance destroyed elsewhere (a scene change) is never handed out again.
    world->Destroy(fresh->GetObject());
    world->Step(1.0f / 60);
    Coin* next = pool.GetPooledObject();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(pool.Instances(0).size(), 1u);

    // InitializePool makes `size` instances per template, all free.
    pool.InitializePool();
    EXPECT_EQ(pool.Instances(0).size(), 2u);
    for (auto& r : pool.Instances(0))
        EXPECT_FALSE(r->ActiveSelf());
}

TEST_F(PoolTest, GivenBackInstancesComeOutInCreationOrderWithoutAScan) {
    Pool pool("Money_Pool", 0, gold, nullptr);
    std::vector<engine::Object*> taken;
    for (int i = 0; i < 50; ++i) {
        taken.push_back(pool.GetPooledObject());
        taken.back()->SetActive(true);
    }
    // Given back out of order; one switched on again elsewhere, one given back twice.
    taken[30]->SetActive(false);
    taken[40]->SetActive(false);
    taken[7]->SetActive(false);
    taken[7]->SetActive(true);
    taken[7]->SetActive(false);
    taken[40]->SetActive(true);
    world->Destroy(taken[3]);
    taken[3]->SetActive(false); // being destroyed: never handed out
    for (engine::Object* expected : {taken[7], taken[30]}) {
        engine::Object* got = pool.GetPooledObject();
        EXPECT_EQ(got, expected);
        got->SetActive(true);
    }
    world->Step(1.0f / 60);
    // taken[3] is gone now and its memory may be handed out again, so the new
    // instance is compared with the 49 that still live.
    std::vector<engine::Object*> live = taken;
    live.erase(live.begin() + 3);
    engine::Object* made = pool.GetPooledObject();
    EXPECT_EQ(std::find(live.begin(), live.end(), made), live.end());
    EXPECT_EQ(pool.Instances(0).size(), 50u); // 49 left of the first and the new one

    // A pool gone before its instances leaves them safe to switch.
    {
        Pool shortLived("Crate_Item", 0, silver, nullptr);
        engine::Object* crate = shortLived.GetPooledObject();
        crate->SetActive(true);
        taken[0] = crate;
    }
    taken[0]->SetActive(false);
    EXPECT_EQ(taken[0]->ActiveSelfWatcherOf(), nullptr);
}
