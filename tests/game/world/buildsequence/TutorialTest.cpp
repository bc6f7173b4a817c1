// The build sequences' runner: letterbox, joystick lock and cameras around a
// sequence's timed steps, unknown types, and two overlapping sequences.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Registry.hpp"
#include "game/system/InputManager.hpp"
#include "game/system/Upward.hpp"
#include "game/system/VirtualCameraController.hpp"
#include "game/world/play/buildsequence/ILetterbox.hpp"
#include "game/world/play/buildsequence/TutorialManager.hpp"
#include "game/world/sites/building/BuildingManager.hpp"
#include "game/world/sites/building/IPopupOpener.hpp"
#include "game/world/sites/building/UnlockBuilding.hpp"
#include "game/world/sites/truck/IJeepTutorialTarget.hpp"
#include "game/world/sites/worker/IWorkerTutorialTarget.hpp"
#include "game/world/stage/manager/GameManager.hpp"
#include "support/Upcalls.hpp"
#include "support/world/WorldCoreFixture.hpp"

using namespace game;
using namespace worldcore;

namespace game {

// A truck stop whose truck is a child object, sent in by the sequence.
class CoreTestTruckStop : public UnlockBuilding, public IJeepTutorialTarget {
public:
    // A count and not a flag, so a truck sent twice is noticed.
    int Sent = 0;
    // Hands back the Open child as if it were the truck. The building and its truck then have
    // different transforms, which lets a test tell which one the camera looks at.
    engine::Transform* SpawnJeepForTutorial() override {
        ++Sent;
        return &GetObject()->FindChild("Open")->GetTransform();
    }
};
// The stage names this type as a string, so it has to be registered before the scene can create
// it.
ENGINE_REGISTER_COMPONENT(CoreTestTruckStop);

// A worker that notes its effect and stat refreshes with the time they came.
class CoreTestWorker : public engine::Component, public IWorkerTutorialTarget {
public:
    // Absolute game times. The test subtracts its own start time from them.
    std::vector<double> effects, refreshes;
    void PlayEffect() override { effects.push_back(engine::Time::GameTime()); }
    void RefreshParameter() override { refreshes.push_back(engine::Time::GameTime()); }
};
ENGINE_REGISTER_COMPONENT(CoreTestWorker);

} // namespace game

namespace {

// A stage whose game manager carries the input manager and the camera rig.
class SequenceWorld : public CoreWorld {
public:
    // B is a truck stop but also an ordinary UnlockBuilding, so it serves both the truck test and
    // the overlap test. The worker stands apart from the buildings, as a root object.
    SequenceWorld() : CoreWorld(DefaultSheets({{10001, "Area"}, {10002, "Area"}}, {{10001, 0}, {10002, 0}})) {
        WriteScene("Stage", R"([ { "name": "Game", "components": [
                { "type": "BuildingManager" }, { "type": "TutorialManager" }, { "type": "CurrencyDataBase" },
                { "type": "InputManager" }, { "type": "GameManager" } ],
              "children": [
                )" + std::string(kCameraRig) +
                                R"( ] },
            { "name": "Buildings", "components": [ { "type": "StageBuildingHelper",
                "_buildings": ["Buildings/A", "Buildings/B"] } ],
              "children": [ )" + BuildingObject("Buildings", "A", "UnlockBuilding", 10001) +
                                ", " + BuildingObject("Buildings", "B", "CoreTestTruckStop", 10002) + R"(] },
            { "name": "Worker", "components": [ { "type": "CoreTestWorker" } ] } ])");
        SetUpward<ILetterbox>(*world, &letterboxLog);
    }
    ~SequenceWorld() { SetUpward<ILetterbox>(*world, nullptr); }
    engine::Transform* Target(int id) { return &GameManager::Building()->GetBuilding(id)->GetTransform(); }
    bool Locked() { return GameManager::Input()->IsLocked; }
    // Gives an empty value when no camera is live, so a comparison with a camera type fails
    // cleanly instead of reading through null.
    std::optional<CAM_TYPE> LiveCamera() {
        VirtualCameraCase* live = VirtualCameraController::ActiveVirtualCamera();
        return live ? std::optional<CAM_TYPE>(live->CameraType()) : std::nullopt;
    }
    // Looks at the Open child in the scene, not at the record. TryBuild comes before the sequence
    // in these tests, and the child still stays hidden until the reveal.
    bool Open(int id) {
        return GameManager::Building()->GetBuilding(id)->GetObject()->FindChild("Open")->ActiveSelf();
    }

    // Every call is logged, repeated values included. It is declared before letterboxLog, which
    // takes a reference to it.
    std::vector<bool> letterbox;
    struct LetterboxLog : ILetterbox {
        explicit LetterboxLog(std::vector<bool>& shown) : log(shown) {}
        std::vector<bool>& log;
        void SetLetterBox(bool show) override { log.push_back(show); }
    } letterboxLog{letterbox};
};

} // namespace

// The checks fall just before and after each moment: about 0.92 s and 1.12 s around the reveal at
// 1 s, then 2.92 s and 3.12 s around the end at 3 s.
TEST(TutorialTest, BuildSequenceRevealsAfterOneSecondAndEndsAfterThree) {
    SequenceWorld w;
    w.Enter("Stage");
    w.Data().Building.TryBuild(10001);
    int ended = 0;
    // Starts the sequence directly, without a purchase, which is why the test calls TryBuild
    // itself. The callback counts, so a second call would be seen.
    GameManager::Tutorial()->ActiveTutorial(TUTORIAL_TYPE::BUILD_ANY, w.Target(10001), [&] { ++ended; });

    // The letterbox and the joystick lock take hold within the call, before any frame. The camera
    // is checked after one frame.
    EXPECT_EQ(w.letterbox, std::vector<bool>{true});
    EXPECT_TRUE(w.Locked());
    w.Step(1);
    EXPECT_EQ(w.LiveCamera(), CAM_TYPE::Tutorial);
    EXPECT_EQ(VirtualCameraController::MainTarget(), w.Target(10001));

    w.RunSeconds(0.9f);
    EXPECT_FALSE(w.Open(10001)) << "before the reveal";
    w.RunSeconds(0.2f);
    EXPECT_TRUE(w.Open(10001));
    w.RunSeconds(1.8f);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(w.Locked());
    w.RunSeconds(0.2f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(w.Locked());
    EXPECT_EQ(w.letterbox, (std::vector<bool>{true, false}));
    // With the sequence over, the view goes back to the start camera.
    EXPECT_EQ(w.LiveCamera(), CAM_TYPE::Start);
    EXPECT_EQ(GameManager::Tutorial()->RunningCount(), 0);
}

// An unknown type must not lock the joystick or show the letterbox, as no sequence would follow to
// undo it. The end callback is not called either.
TEST(TutorialTest, AnUnknownTypeTouchesNothing) {
    SequenceWorld w;
    w.Enter("Stage");
    int ended = 0;
    GameManager::Tutorial()->ActiveTutorial(static_cast<TUTORIAL_TYPE>(42), w.Target(10001),
                                            [&] { ++ended; });
    // Longer than a whole build sequence of 3 s, so a late effect would show.
    w.RunSeconds(4.0f);
    EXPECT_TRUE(w.letterbox.empty());
    EXPECT_FALSE(w.Locked());
    EXPECT_EQ(ended, 0);
}

// The second sequence starts 0.5 s after the first, so reveals are due at 1.0 s and 1.5 s and the
// ends at 3.0 s and 3.5 s. Each must keep its own target and callback, while letterbox, lock and
// camera are shared and released by the last one to end.
TEST(TutorialTest, TwoOverlappingSequencesBothBuildAndTheLastToEndLiftsTheLetterbox) {
    SequenceWorld w;
    w.Enter("Stage");
    w.Data().Building.TryBuild(10001);
    w.Data().Building.TryBuild(10002);
    std::vector<int> ends;
    GameManager::Tutorial()->ActiveTutorial(TUTORIAL_TYPE::BUILD_ANY, w.Target(10001),
                                            [&] { ends.push_back(1); });
    // The second starts before the first one's reveal at 1 s.
    w.RunSeconds(0.5f);
    GameManager::Tutorial()->ActiveTutorial(TUTORIAL_TYPE::BUILD_ANY, w.Target(10002),
                                            [&] { ends.push_back(2); });
    // Now at 1.1 s, between the two reveals.
    w.RunSeconds(0.6f);
    EXPECT_TRUE(w.Open(10001)) << "the first keeps its own building";
    EXPECT_FALSE(w.Open(10002));
    // At 1.6 s the second reveal has passed too.
    w.RunSeconds(0.5f);
    EXPECT_TRUE(w.Open(10002));
    w.RunSeconds(1.5f); // the first ends at 3 s
    EXPECT_EQ(ends, std::vector<int>{1});
    EXPECT_TRUE(w.Locked()) << "the second still runs";
    EXPECT_EQ(GameManager::Tutorial()->RunningCount(), 1);
    // At 3.7 s both are over.
    w.RunSeconds(0.6f);
    EXPECT_EQ(ends, (std::vector<int>{1, 2}));
    EXPECT_FALSE(w.Locked());
    EXPECT_EQ(w.LiveCamera(), CAM_TYPE::Start);
    // Each start shows the letterbox, but it is lifted once. A false between the two ends would
    // mean the first one took it away from the second.
    EXPECT_EQ(w.letterbox, (std::vector<bool>{true, true, false}));
}

// Checks at 1.1, 2.1, 4.9 and 5.1 s, around the build at 1 s, the truck at 2 s and the end at 5 s.
TEST(TutorialTest, TruckStopSequenceSendsTheTruckAndLooksAtIt) {
    SequenceWorld w;
    w.Enter("Stage");
    // Unchecked cast, valid because the scene creates building 10002 as a CoreTestTruckStop.
    auto* stop = static_cast<CoreTestTruckStop*>(GameManager::Building()->GetBuilding(10002));
    w.Data().Building.TryBuild(10002);
    int ended = 0;
    GameManager::Tutorial()->ActiveTutorial(TUTORIAL_TYPE::JEEP, w.Target(10002), [&] { ++ended; });
    w.RunSeconds(1.1f);
    EXPECT_TRUE(w.Open(10002)) << "built after 1 s";
    EXPECT_EQ(stop->Sent, 0);
    w.RunSeconds(1.0f);
    EXPECT_EQ(stop->Sent, 1) << "the truck comes 1 s later";
    // The camera has moved on from the building to the transform that SpawnJeepForTutorial
    // returned.
    EXPECT_EQ(VirtualCameraController::MainTarget(), &stop->GetObject()->FindChild("Open")->GetTransform());
    w.RunSeconds(2.8f);
    EXPECT_EQ(ended, 0);
    w.RunSeconds(0.2f);
    EXPECT_EQ(ended, 1) << "5 s in all";
}

// Expected order: popup closed, effect on the worker after 1 s, popup reopened after 3 s.
TEST(TutorialTest, WorkerUpgradeSequenceClosesAndReopensTheUpgradePopup) {
    SequenceWorld w;
    struct Popups : IPopupOpener {
        explicit Popups(SequenceWorld& world) : w(world) {}
        SequenceWorld& w;
        std::vector<std::pair<double, int>> log; // time, +stage id opened / -1 closed
        void CloseUpgradePopup() override { log.emplace_back(w.Time(), -1); }
        void OpenUpgradePopup(int stage) override { log.emplace_back(w.Time(), stage); }
    } popups{w};
    // Declared after the world and the popups, so it is destroyed before both of them.
    testsupport::Lent<IPopupOpener> lent(*w.world, popups);
    const auto& popup = popups.log;
    w.Enter("Stage");
    auto* worker = w.world->FindObject("Worker")->GetComponent<CoreTestWorker>();

    // The target is the worker's transform, not a building's. No end callback is given, and the
    // sequence has to run through without one.
    GameManager::Tutorial()->ActiveTutorial(TUTORIAL_TYPE::WORKER_UPGRADE, &worker->GetTransform(), nullptr);
    w.Step(1); // the steps begin at the end of the frame
    // Counted from after the first frame, when the steps have begun. The tolerance of 0.06 s below
    // leaves room for a few frames.
    const double start = w.Time();
    ASSERT_EQ(popup.size(), 1u);
    EXPECT_EQ(popup[0].second, -1) << "closed first";
    // Goes past the reopening at 3 s, so the letterbox has been lifted as well by the time it is
    // checked.
    w.RunSeconds(3.5f);
    ASSERT_EQ(worker->effects.size(), 1u);
    EXPECT_NEAR(worker->effects[0] - start, 1.0, 0.06);
    EXPECT_EQ(worker->refreshes.size(), 1u);
    ASSERT_EQ(popup.size(), 2u);
    EXPECT_NEAR(popup[1].first - start, 3.0, 0.06);
    EXPECT_EQ(popup[1].second, 10000) << "reopened for the current stage";
    EXPECT_EQ(w.letterbox, (std::vector<bool>{true, false})) << "the letterbox throughout";
}
