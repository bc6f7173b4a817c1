// Singletons register the first instance, remove later ones at the end of the
// frame, and are found or made on demand; keyed caches memoise hits only.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.hpp"
#include "game/system/DictionaryCache.hpp"
#include "game/system/SingletonBehaviour.hpp"

using namespace game;

namespace {

class Probe : public SingletonBehaviour<Probe> {
public:
    int setups = 0;

protected:
    void OnCreated() override {
        SingletonBehaviour::OnCreated();
        ++setups; // runs on a duplicate too, before its object goes
    }
};

enum class Kind { A = 0, B = 1 };
ENGINE_ENUM_NAMES(Kind, A, B)

} // namespace

TEST(SingletonTest, FirstInstanceStaysAndADuplicateIsGoneAtTheEndOfTheFrame) {
    engine::World world;
    Probe* first = world.CreateObject("First")->AddComponent<Probe>();
    engine::Ref<engine::Object> second = world.CreateObject("Second");
    Probe* duplicate = second->AddComponent<Probe>();
    EXPECT_EQ(duplicate->setups, 1);
    EXPECT_TRUE(second); // still there during the frame
    EXPECT_EQ(Probe::Instance(), first);
    world.Step(1.0f / 60);
    EXPECT_FALSE(second);
    EXPECT_EQ(Probe::Instance(), first);
}

TEST(SingletonTest, InstanceMakesANamedObjectWhenNoneIsActive) {
    engine::World world;
    // An instance on a switched-off object is neither created nor searched.
    engine::Object* off = world.CreateObject("Off");
    off->SetActive(false);
    off->AddComponent<Probe>();

    Probe* made = Probe::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetObject()->Name(), "Probe");
    EXPECT_EQ(Probe::Instance(), made);
    EXPECT_EQ(Probe::InstanceIfAny(), made);

    // Switching the other one on makes it a duplicate.
    engine::Ref<engine::Object> offRef = off;
    off->SetActive(true);
    world.Step(1.0f / 60);
    EXPECT_FALSE(offRef);
    EXPECT_EQ(Probe::Instance(), made);
}

TEST(SingletonTest, ADestroyedInstanceIsReplacedAndWorldsKeepTheirOwn) {
    auto world = std::make_unique<engine::World>();
    Probe* first = Probe::Instance();
    world->Destroy(first->GetObject());
    world->Step(1.0f / 60);
    EXPECT_EQ(Probe::InstanceIfAny(), nullptr);
    Probe* second = Probe::Instance();
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(second->setups, 1);

    engine::World other;
    EXPECT_EQ(Probe::InstanceIfAny(), nullptr); // `other` is current now
    EXPECT_NE(Probe::Instance(), second);
}

TEST(DictionaryCacheTest, HitsAreStoredAndMissesAskAgain) {
    DictionaryCache<std::string, std::shared_ptr<int>> cache;
    int calls = 0;
    auto make = [&](int v) {
        return [&calls, v] {
            ++calls;
            return v < 0 ? nullptr : std::make_shared<int>(v);
        };
    };
    EXPECT_EQ(*cache.TryGetValue("a", make(1)), 1);
    EXPECT_EQ(*cache.TryGetValue("a", make(2)), 1); // no second call
    EXPECT_EQ(calls, 1);

    EXPECT_EQ(cache.TryGetValue("missing", make(-1)), nullptr);
    EXPECT_EQ(cache.TryGetValue("missing", make(-1)), nullptr);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(cache.Cache().size(), 1u);

    cache.Clear();
    EXPECT_TRUE(cache.Cache().empty());
    EXPECT_EQ(*cache.TryGetValue("a", make(5)), 5);
    EXPECT_EQ(calls, 4);

    // Enumeration keys and pointer values.
    int target = 7;
    DictionaryCache<Kind, int*> byKind;
    EXPECT_EQ(byKind.TryGetValue(Kind::B, [&] { return &target; }), &target);
    EXPECT_EQ(byKind.TryGetValue(Kind::A, [] { return static_cast<int*>(nullptr); }), nullptr);
    EXPECT_EQ(byKind.Cache().count(Kind::B), 1u);
}
