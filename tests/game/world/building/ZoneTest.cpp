// The upgrade office's pad and the stage exit.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Image.hpp"
#include "game/system/IEventListener.hpp"
#include "game/system/Upward.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/building/ExitBuilding.hpp"
#include "game/world/sites/building/IPopupOpener.hpp"
#include "game/world/sites/building/UpgradeBuilding.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "support/world/WorldCoreFixture.hpp"

using namespace game;
using namespace worldcore;

namespace {

constexpr int kOffice = 10001;
constexpr int kExit = 10013;

// Keeps just the type of each event, in the order received, and drops the message.
class Listener : public IEventListener {
public:
    bool IsEventListening() override { return true; }
    void OnEventNotify(EVENT_TYPE type, const EventMessage&) override { events.push_back(type); }
    std::vector<EVENT_TYPE> events;
};

class ZoneWorld : public CoreWorld {
public:
    ZoneWorld()
        : CoreWorld(DefaultSheets({{kOffice, "Upgrade"}, {kExit, "Exit"}}, {{kOffice, 0}, {kExit, 0}})) {
        // The extra field points at a child that does not exist in this text yet. WithChild adds
        // it below under the same name, and the exit's Zone is handled the same way.
        const std::string office = BuildingObject("Buildings", "Office", "UpgradeBuilding", kOffice,
                                                  R"(, "UpgradeArea": "Buildings/Office/Upgrade")");
        const std::string exit =
            BuildingObject("Buildings", "Exit", "ExitBuilding", kExit, R"(, "_exit": "Buildings/Exit/Zone")");
        // Each building gets its zone as a further child.
        const std::string officeZone = R"({ "name": "Upgrade", "components": [ { "type": "BoxCollider" },
            { "type": "UpgradeArea", "_imgFiil": "Buildings/Office/Upgrade/Gauge" } ],
            "children": [ { "name": "Gauge", "components": [ { "type": "Image", "fillAmount": 0 } ] } ] })";
        // The id 20000 is what the exit test expects both as the newly opened stage and as the
        // popup's argument.
        const std::string exitZone = R"({ "name": "Zone", "components": [ { "type": "BoxCollider" },
            { "type": "ExitBehaviour", "NextStageID": 20000 } ] })";
        WriteScene("Stage", std::string("[") + kGameObject + R"(,
            { "name": "Buildings", "components": [ { "type": "StageBuildingHelper",
                  "_buildings": ["Buildings/Office", "Buildings/Exit"] } ],
              "children": [ )" + WithChild(office, officeZone) +
                                ", " + WithChild(exit, exitZone) + "] } ]");
        // Popups is a member and goes before the base class, so the destructor clears this pointer
        // again.
        SetUpward<IPopupOpener>(*world, &popups);
    }
    // Works on its own copy of the text and inserts right after the first opening of a child list.
    // The added comma requires at least one child to be there already, or the JSON would end in a
    // stray comma.
    static std::string WithChild(std::string object, const std::string& child) {
        const std::string marker = R"("children": [)";
        object.insert(object.find(marker) + marker.size(), " " + child + ",");
        return object;
    }
    std::vector<int> upgradePopups;
    std::vector<int> stagePopups;
    struct Popups : IPopupOpener {
        explicit Popups(ZoneWorld& w) : owner(w) {}
        ZoneWorld& owner;
        void OpenUpgradePopup(int stage) override { owner.upgradePopups.push_back(stage); }
        void OpenStagePopup(int stage) override { owner.stagePopups.push_back(stage); }
    } popups{*this};
    ~ZoneWorld() { SetUpward<IPopupOpener>(*world, nullptr); }
};

} // namespace

// A stay of 1.5 s is enough and 1.0 s is not, which puts the required time between the two.
TEST(ZoneTest, UpgradePadOpensThePopupAfterStandingOnIt) {
    const struct {
        float stay;
        bool opens;
    } cases[] = {{1.5f, true}, {1.0f, false}};
    for (const auto& c : cases) {
        ZoneWorld w;
        w.Data().Building.GetBuildingData(kOffice)->IsOpen = true;
        w.Enter("Stage");
        auto* office = static_cast<UpgradeBuilding*>(GameManager::Building()->GetBuilding(kOffice));
        UpgradeArea* area = office->GetUpgradeArea();
        ASSERT_TRUE(area->GetObject()->ActiveSelf()) << "shown once the office is open";

        area->OnPlayerEnter(nullptr);
        w.RunSeconds(c.stay);
        area->OnPlayerExit(nullptr);
        // Time goes on after leaving. In the short case 1.0 + 2.0 = 3.0 s pass in all, so a wait
        // that kept counting without the player would open the popup here.
        w.RunSeconds(2.0f);
        // In the long case exactly one entry is expected, carrying the stage id.
        EXPECT_EQ(w.upgradePopups, c.opens ? std::vector<int>{10000} : std::vector<int>{}) << c.stay;
        EXPECT_EQ(area->GetComponentInChildren<engine::Image>()->FillAmount(), 0.0f)
            << "leaving empties the gauge";
    }
}

// The target depends on the quest type and not on what is visible: the upgrade pad is returned for
// UPGRADE even though it is hidden while the office is closed.
TEST(ZoneTest, UpgradeOfficeGuidesBuildToItsPadAndOthersToItsUpgradePad) {
    ZoneWorld w;
    w.Enter("Stage");
    auto* office = static_cast<UpgradeBuilding*>(GameManager::Building()->GetBuilding(kOffice));
    EXPECT_FALSE(office->GetUpgradeArea()->GetObject()->ActiveSelf()) << "hidden while closed";
    EXPECT_EQ(office->GetGuideTarget(QUEST_TYPE::BUILD, 0), &office->GetPurchaseArea()->GetTransform());
    EXPECT_EQ(office->GetGuideTarget(QUEST_TYPE::UPGRADE, 0), &office->GetUpgradeArea()->GetTransform());
}

TEST(ZoneTest, ExitResetsTheMoneyOpensTheNextStageAndStartsTheTravel) {
    ZoneWorld w;
    w.Data().Building.GetBuildingData(kExit)->IsOpen = true;
    // Any amount other than 200 would do. It has to differ from the reset value for the reset to
    // show.
    w.Data().Currency.GetCurrency(CURRENCY_TYPE::MONEY)->SetAmount(5000);
    w.Enter("Stage");
    auto* exit = static_cast<ExitBuilding*>(GameManager::Building()->GetBuilding(kExit));
    ASSERT_TRUE(exit->GetExit()->GetObject()->ActiveSelf());
    // Checked beforehand, so that the open stage at the end is known to come from the exit.
    ASSERT_FALSE(w.Data().Stage.GetStage(20000)->IsOpen);

    Listener listener;
    // Attached just around the arrival, so events from entering the stage stay out of the list. It
    // is removed again because the listener is a local object.
    w.bus->AddListener(&listener);
    // No frame is run after this call, so the reset, the event, the opened stage and the popup all
    // have to happen within it.
    exit->GetExit()->OnPlayerEnter(nullptr);
    w.bus->RemoveListener(&listener);

    EXPECT_EQ(w.Data().Currency.GetAmount(CURRENCY_TYPE::MONEY), 200);
    EXPECT_EQ(listener.events, std::vector<EVENT_TYPE>{EVENT_TYPE::CURRENCY}) << "the HUD hears of the reset";
    EXPECT_TRUE(w.Data().Stage.GetStage(20000)->IsOpen);
    EXPECT_EQ(w.stagePopups, std::vector<int>{20000});
}
