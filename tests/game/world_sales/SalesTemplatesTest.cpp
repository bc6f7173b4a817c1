// The shipped templates of the counter building, the customers, the money
// element and the bubbles: they load from the real data directory and are
// wired as the sales objects need them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Document.hpp"
#include "engine/core/World.hpp"
#include "game/ui/bubble/UIGame_Bubble_Money.hpp"
#include "game/ui/bubble/UIGame_Bubble_Require.hpp"
#include "game/ui/bubble/UIGame_Bubble_Stack.hpp"
#include "game/ui/bubble/UIGame_CarryingFull.hpp"
#include "game/world/counter/Counter.hpp"
#include "game/world/counter/CounterBuilding.hpp"
#include "game/world/customer/CustomerBehaviour.hpp"
#include "game/world/customer/CustomerSpawner.hpp"
#include "game/world/item/CarryModule.hpp"
#include "game/world/money/MoneyBehaviour.hpp"
#include "game/world/money/MoneyStack.hpp"

using namespace game;

namespace {

// Each test gets its own world over the shipped data directory, made current before the body runs.
// The tests read templates straight from the documents and run no frames, so they check the wiring
// of the data and not its behaviour in play.
class SalesTemplatesTest : public ::testing::Test {
protected:
    SalesTemplatesTest() {
        engine::WorldOptions options;
        options.dataDir = FARMSTAND_DATA_DIR;
        world = std::make_unique<engine::World>(std::move(options));
        world->MakeCurrent();
    }
    // Returns the template's component of type T, or null after recording a failure. A missing
    // template records two failures, one for the lookup and one for the null component. EXPECT
    // does not stop the test, so callers assert the pointer before they use it.
    template <class T> T* Root(const std::string& name) {
        engine::TemplateRef t = world->Documents().GetTemplate(name);
        EXPECT_TRUE(t) << name;
        T* component = t ? t.Get<T>() : nullptr;
        EXPECT_NE(component, nullptr) << name;
        return component;
    }
    std::unique_ptr<engine::World> world;
};

} // namespace

TEST_F(SalesTemplatesTest, CounterBuilding) {
    CounterBuilding* building = Root<CounterBuilding>("CounterBuilding");
    ASSERT_NE(building, nullptr);
    EXPECT_NE(building->GetPurchaseArea(), nullptr);
    Counter* counter = building->Counter();
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(counter->MoneyStack(), nullptr);
    // An exact value from the data: a change to the template's limit must be made here too.
    EXPECT_EQ(counter->MoneyStack()->MoneyMaxAmount, 48);
    // Asserted rather than expected, because the next line indexes the first entry.
    ASSERT_EQ(counter->CustomerSpawner().size(), 1u);
    CustomerSpawner* spawner = counter->CustomerSpawner()[0].Get();
    ASSERT_NE(spawner, nullptr);
    EXPECT_NE(spawner->StartPoint(), nullptr);
    // Every kind the first stage brings to its counter (six) has a place.
    EXPECT_GE(counter->StackParentCount(), 6u);
}

TEST_F(SalesTemplatesTest, CustomersMoneyAndBubbles) {
    for (const char* name : {"Customer_1", "Customer_2"}) {
        // The assertion below leaves the whole test, so a missing Customer_1 also skips Customer_2
        // and the bubbles.
        CustomerBehaviour* customer = Root<CustomerBehaviour>(name);
        ASSERT_NE(customer, nullptr);
        EXPECT_EQ(customer->GroupID, 0) << name;
        // The module is looked up on the customer's own object, and its storage transform must
        // already be set in the template.
        CarryModule* carry = customer->GetObject()->GetComponent<CarryModule>();
        ASSERT_NE(carry, nullptr) << name;
        EXPECT_TRUE(carry->StorageTransform) << name;
    }
    EXPECT_NE(Root<MoneyBehaviour>("MoneyElement"), nullptr);

    UIGame_Bubble_Require* require = Root<UIGame_Bubble_Require>("Bubble_Require");
    ASSERT_NE(require, nullptr);
    EXPECT_NE(require->Icon(), nullptr);
    EXPECT_NE(require->AmountText(), nullptr);
    EXPECT_NE(require->AmountSlider(), nullptr);
    EXPECT_NE(require->WaitTimer(), nullptr);
    UIGame_Bubble_Money* money = Root<UIGame_Bubble_Money>("Bubble_Money");
    ASSERT_NE(money, nullptr);
    EXPECT_NE(money->AmountText(), nullptr);
    UIGame_Bubble_Stack* stack = Root<UIGame_Bubble_Stack>("Bubble_Stack");
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(stack->AmountText(), nullptr);
    EXPECT_NE(stack->Icon(), nullptr);
    EXPECT_NE(Root<UIGame_CarryingFull>("Bubble_Full"), nullptr);
}
