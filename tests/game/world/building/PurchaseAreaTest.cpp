// The purchase pad: payments in growing steps while the player stands on it,
// running out of money, leaving and coming back, and an already paid price.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/system/InputManager.hpp"
#include "game/system/Upward.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/building/PurchaseArea.hpp"
#include "game/world/sites/building/UnlockBuilding.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "game/world/stage/manager/IAdPickups.hpp"
#include "support/world/WorldCoreFixture.hpp"

using namespace game;
using namespace worldcore;

namespace {

// Walks a player onto and off a purchase pad in a one-building stage and checks when money is
// paid, how much, and when the building opens. A test sets the money and the building record,
// enters the stage, calls the pad's enter and exit handlers directly and runs frames. Run compares
// the record before and after a frame, so payments are read from the stored amount and not from
// the pad. Times count from enteredAt, which EnterPad sets. Pad goes through the stage's managers,
// so Enter("Stage") has to come first.
constexpr int kOffice = 10001;

// A rise of the paid amount seen in one frame, with at in seconds since enteredAt. Two payments
// inside the same frame would show up as a single, larger one.
struct Payment {
    double at;
    int amount;
    bool operator==(const Payment&) const = default;
};

// The game manager's object with the joystick's input manager.
const char* kGameWithInput = R"({ "name": "Game", "components": [
    { "type": "BuildingManager" }, { "type": "TutorialManager" }, { "type": "CurrencyDataBase" },
    { "type": "InputManager" }, { "type": "GameManager" } ] })";

// A stage with one closed building priced 10 and its pad.
class PadWorld : public CoreWorld {
public:
    // The price is the last value of the second row. The expected payments rest on it: 1 + 2 + 3 +
    // 4 = 10. The path in _buildings has to match the parent and name given to BuildingObject.
    PadWorld() : CoreWorld(DefaultSheets({{kOffice, "Area"}}, {{kOffice, 0, "None", 0, 10}})) {
        WriteScene("Stage", std::string("[") + kGameWithInput + R"(,
            { "name": "Buildings", "components": [ { "type": "StageBuildingHelper", "_buildings": ["Buildings/Office"] } ],
              "children": [ )" + BuildingObject("Buildings", "Office", "UnlockBuilding", kOffice) +
                                "] } ]");
        // The world keeps a pointer to a member that dies before the base class, so the destructor
        // has to withdraw it.
        SetUpward<IAdPickups>(*world, &adPickups);
    }
    void SetMoney(int amount) { Data().Currency.GetCurrency(CURRENCY_TYPE::MONEY)->SetAmount(amount); }
    int Money() { return Data().Currency.GetAmount(CURRENCY_TYPE::MONEY); }
    // Usable before the stage is entered, which lets a test fill in an amount already paid and
    // have the stage start from it.
    BuildingData& Record() { return *Data().Building.GetBuildingData(kOffice); }
    PurchaseArea* Pad() { return GameManager::Building()->GetBuilding(kOffice)->GetPurchaseArea(); }

    // Runs frames, noting every payment onto the record and when the building opened.
    void Run(float seconds) {
        const int frames = testsupport::Frames(seconds);
        for (int i = 0; i < frames; ++i) {
            // Taken afresh for each frame, so a change is dated to the frame that made it. The
            // time is read after Step.
            const int before = Record().PlacedAmount;
            const bool wasOpen = Record().IsOpen;
            Step();
            // A strict rise is needed: the build sets the amount back from 10 to 0, and that drop
            // must not count as a payment.
            if (Record().PlacedAmount > before)
                payments.push_back({Time() - enteredAt, Record().PlacedAmount - before});
            if (Record().IsOpen && !wasOpen) builtAt = Time() - enteredAt;
        }
    }
    void EnterPad() {
        enteredAt = Time();
        Pad()->OnPlayerEnter(nullptr);
    }

    std::vector<Payment> payments;
    std::vector<std::pair<double, int>> pickups;
    // Notes each money pickup with the time it was asked for.
    struct AdPickups : IAdPickups {
        // Keeps absolute times, unlike payments, so the test subtracts enteredAt itself.
        explicit AdPickups(PadWorld& w) : owner(w) {}
        PadWorld& owner;
        void SpawnMoneyItem(int remain) override { owner.pickups.emplace_back(owner.Time(), remain); }
    } adPickups{*this};
    ~PadWorld() { SetUpward<IAdPickups>(*world, nullptr); }
    double enteredAt = 0;
    // Stays negative until Run sees the building go from closed to open, the same sign the case
    // table uses for "not built".
    double builtAt = -1;
};

void ExpectPayments(const std::vector<Payment>& actual, const std::vector<Payment>& expected,
                    const char* name) {
    // Guards the indexing below. A failed ASSERT leaves just this helper, and the calling test
    // goes on with its other checks.
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i) {
        // The tolerance is far below a frame (about 0.0167 s), so a payment one frame early or
        // late fails.
        EXPECT_NEAR(actual[i].at, expected[i].at, 1e-4) << name << " payment " << i;
        EXPECT_EQ(actual[i].amount, expected[i].amount) << name << " payment " << i;
    }
}

} // namespace

// Payments come 0.05 s apart from 0.55 s on, each one unit larger, capped by the money left. With
// 4 owned the steps are 1, 2 and then 1 instead of 3, so 10 - 4 = 6 remains and the pickup is
// asked for at the next step, 0.70. With enough money the build also comes one step after the last
// payment, at 0.75.
TEST(PurchaseAreaTest, PaysInGrowingStepsUntilPaidOrBroke) {
    const struct {
        const char* name;
        int money;
        int placedBefore;
        std::vector<Payment> payments;
        double builtAt;   // < 0: not built
        int pickupRemain; // < 0: no pickup asked for
        double pickupAt;
    } cases[] = {
        {"ample money", 1000, 0, {{0.55, 1}, {0.60, 2}, {0.65, 3}, {0.70, 4}}, 0.75, -1, 0},
        {"4 owned", 4, 0, {{0.55, 1}, {0.60, 2}, {0.65, 1}}, -1, 6, 0.70},
        {"no money", 0, 0, {}, -1, 10, 0.55},
        {"already paid", 0, 10, {}, 0.55, -1, 0},
    };
    for (const auto& c : cases) {
        // A new world for each case, so payments, pickups and builtAt start empty.
        PadWorld w;
        w.SetMoney(c.money);
        w.Record().PlacedAmount = c.placedBefore;
        w.Enter("Stage");
        ASSERT_TRUE(w.Pad()->GetObject()->ActiveSelf()) << c.name << ": the pad is offered";
        w.EnterPad();
        // Runs well past the latest expected event at 0.75 s, so extra payments or a second pickup
        // request would be noticed.
        w.Run(1.5f);

        ExpectPayments(w.payments, c.payments, c.name);
        if (c.builtAt < 0) {
            EXPECT_FALSE(w.Record().IsOpen) << c.name;
            EXPECT_EQ(w.Pad()->RemainAmount(), c.pickupRemain) << c.name;
            EXPECT_EQ(w.Pad()->GetComponentInChildren<engine::Text>()->GetText(),
                      std::to_string(c.pickupRemain))
                << c.name;
        } else {
            EXPECT_NEAR(w.builtAt, c.builtAt, 1e-4) << c.name;
            EXPECT_EQ(w.Record().PlacedAmount, 0) << c.name << ": the build resets the paid amount";
            EXPECT_FALSE(w.Pad()->GetObject()->ActiveSelf())
                << c.name << ": the pad is hidden until the reveal";
        }
        if (c.pickupRemain < 0) {
            EXPECT_TRUE(w.pickups.empty()) << c.name;
        } else {
            // Exactly one request, although the player goes on standing there without money until
            // 1.5 s.
            ASSERT_EQ(w.pickups.size(), 1u) << c.name;
            EXPECT_NEAR(w.pickups[0].first - w.enteredAt, c.pickupAt, 1e-4) << c.name;
            EXPECT_EQ(w.pickups[0].second, c.pickupRemain) << c.name;
        }
        // What is left after paying the open part of the price, and not below zero: 1000 - 10 =
        // 990, while 4 - 10 gives 0. An already paid price costs nothing more.
        EXPECT_EQ(w.Money(), std::max(0, c.money - (10 - c.placedBefore))) << c.name;
    }
}

// The paid amount lives in the record and survives leaving, but the step size does not: the second
// visit pays 1 and 2 again, not 3 and 4.
TEST(PurchaseAreaTest, LeavingKeepsWhatWasPaidAndReturningStartsAgainAtOne) {
    PadWorld w;
    w.SetMoney(1000);
    w.Enter("Stage");
    w.EnterPad();
    w.Run(0.6f); // 1 and 2 paid
    w.Pad()->OnPlayerExit(nullptr);
    // Long enough for many more steps, had leaving not stopped them. The label then shows 10 - 3 =
    // 7.
    w.Run(1.0f);
    EXPECT_EQ(w.Record().PlacedAmount, 3);
    EXPECT_EQ(w.Pad()->GetComponentInChildren<engine::Text>()->GetText(), "7");
    EXPECT_FALSE(w.Pad()->IsPurchasing());

    // Drops the first visit's entries. EnterPad also moves enteredAt, so the same times are
    // expected again.
    w.payments.clear();
    w.EnterPad();
    w.Run(0.6f);
    ExpectPayments(w.payments, {{0.55, 1}, {0.60, 2}}, "return");
}

TEST(PurchaseAreaTest, LockedPadIgnoresThePlayer) {
    PadWorld w;
    w.SetMoney(1000);
    w.Enter("Stage");
    // Locked before the player arrives, so it is the arrival itself that gets ignored.
    w.Pad()->SetLockState(true);
    w.EnterPad();
    w.Run(1.0f);
    EXPECT_TRUE(w.payments.empty());
    EXPECT_FALSE(w.Pad()->IsPurchasing());
    w.Pad()->OnPlayerExit(nullptr); // a departure still runs
    EXPECT_FALSE(w.Pad()->IsPlayerEnter());
}

TEST(PurchaseAreaTest, ALockedJoystickHoldsThePaymentsUntilTheFarmerCanWalkOff) {
    PadWorld w;
    w.SetMoney(1000);
    w.Enter("Stage");
    // As when a build re-arms the next pad under the farmer during its sequence.
    GameManager::Input()->SetLockJoyStick(true);
    w.EnterPad();
    w.Run(3.0f);
    EXPECT_TRUE(w.payments.empty());
    EXPECT_EQ(w.Money(), 1000);

    // Unlocked, the pad starts as on an arrival in the next frame (1/60 s
    // on): 1 unit 0.55 s after that.
    GameManager::Input()->SetLockJoyStick(false);
    // The pad was entered 3 s earlier, so the starting point is moved by hand to the moment of
    // unlocking.
    w.enteredAt = w.Time();
    // Ends between the second payment at about 0.617 s and a third one due at about 0.667 s.
    w.Run(0.64f);
    constexpr double frame = 1.0 / 60;
    ExpectPayments(w.payments, {{0.55 + frame, 1}, {0.60 + frame, 2}}, "after the lock");
    // Walking off then keeps the rest.
    w.Pad()->OnPlayerExit(nullptr);
    w.Run(1.0f);
    // 1000 less the 1 and 2 paid before walking off.
    EXPECT_EQ(w.Money(), 997);
}
