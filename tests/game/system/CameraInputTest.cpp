// The stage camera rig by priority, the joystick's threshold and lock, and
// vibration behind the haptic option.
#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/CameraBrain.hpp"
#include "engine/camera/VirtualCamera.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/VirtualJoystick.hpp"
#include "game/system/IOptionSwitches.hpp"
#include "game/system/InputManager.hpp"
#include "game/system/Upward.hpp"
#include "game/system/Vibration.hpp"
#include "game/system/VirtualCameraController.hpp"
#include "platform/DeviceServices.hpp"
#include "platform/SimulatedVibrator.hpp"
#include "support/TempDir.hpp"

using namespace game;

namespace {

// Each test runs against one small scene written to a temporary folder and loaded into a real
// world, so the parts are exercised together as components. Set-up puts a script in place of the
// input, steps once, and then fetches the camera rig. From there the camera test changes targets
// and reads back priorities and the brain's live camera, the joystick test feeds one tilt per
// frame, and the vibration test reads the calls that the simulated device recorded.
class CameraInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The captured log is shared by the whole process, so clearing it keeps an error of an
        // earlier test from satisfying this one's log check.
        engine::Log::ClearCaptured();
        // Both cameras start at priority 10, so neither outranks the other until the rig acts. The
        // third list entry repeats Tutorial with another camera on purpose, to provoke the
        // duplicate error.
        dir.Write("scenes/Stage.json", R"({ "scene": "Stage", "objects": [
            { "name": "Player", "position": [3, 0, 4] },
            { "name": "Barn", "position": [-6, 0, 2] },
            { "name": "StartCam", "components": [ { "type": "VirtualCamera", "priority": 10, "followOffset": [0, 10, -8] } ] },
            { "name": "TutorialCam", "components": [ { "type": "VirtualCamera", "priority": 10, "followOffset": [0, 6, -5] } ] },
            { "name": "Main Camera", "tag": "MainCamera", "components": [
                { "type": "Camera" }, { "type": "CameraBrain", "blendTime": 0 },
                { "type": "VirtualCameraController", "cameraBrain": "Main Camera", "virtualCameras": [
                    { "cameraType": "Start", "virtualCamera": "StartCam" },
                    { "cameraType": "Tutorial", "virtualCamera": "TutorialCam" },
                    { "cameraType": "Tutorial", "virtualCamera": "StartCam" } ] } ] },
            { "name": "Joystick", "components": [ { "type": "VirtualJoystick" } ] },
            { "name": "Input", "components": [ { "type": "InputManager", "JoyStick": "Joystick" } ] } ] })");
        engine::WorldOptions o;
        o.dataDir = dir.Str();
        world = std::make_unique<engine::World>(std::move(o));
        script = &world->Service<engine::InputSystem>().UseScript();
        world->LoadScene("Stage");
        Step();
        rig = world->FindObject("Main Camera")->GetComponent<VirtualCameraController>();
        // A fatal failure during set-up makes GoogleTest skip the test body, so the tests use the
        // rig without a null check.
        ASSERT_NE(rig, nullptr);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Step(1.0f / 60);
    }
    // The name must be that of an object in the scene, because the lookup's result is dereferenced
    // unchecked.
    engine::VirtualCamera* Cam(const char* name) {
        return world->FindObject(name)->GetComponent<engine::VirtualCamera>();
    }
    // Declared before the world, so the folder is destroyed after it.
    testsupport::TempDir dir;
    std::unique_ptr<engine::World> world;
    // Neither this pointer nor the rig is owned here; both are obtained through the world and must
    // not be used after it is gone.
    engine::ScriptedInputSource* script = nullptr;
    VirtualCameraController* rig = nullptr;
};

} // namespace

TEST_F(CameraInputTest, TheLiveCameraFollowsPriority) {
    EXPECT_TRUE(engine::Log::Contains("camera Tutorial twice", engine::LogLevel::Error));
    EXPECT_EQ(rig->GetCamera(CAM_TYPE::Tutorial)->VirtualCamera(),
              Cam("TutorialCam")); // the first entry wins
    EXPECT_EQ(rig->GetCamera(CAM_TYPE::Gameplay), nullptr);
    EXPECT_FALSE(rig->Brain()->Enabled()); // off until the first target

    engine::Transform& player = world->FindObject("Player")->GetTransform();
    rig->SetMainTarget(CAM_TYPE::Start, &player);
    EXPECT_EQ(Cam("StartCam")->Priority(), VirtualCameraController::ACTIVE_CAMERA_PRIORITY);
    EXPECT_EQ(Cam("TutorialCam")->Priority(), VirtualCameraController::UNACTIVE_CAMERA_PRIORITY);
    EXPECT_TRUE(rig->Brain()->Enabled());
    EXPECT_EQ(VirtualCameraController::MainTarget(), &player);
    // The priorities already changed inside the call above; the step gives the brain a frame in
    // which to choose its live camera from them.
    Step();
    EXPECT_EQ(rig->Brain()->LiveCamera(), Cam("StartCam"));

    engine::Transform& barn = world->FindObject("Barn")->GetTransform();
    rig->SetMainTarget(CAM_TYPE::Tutorial, &barn);
    Step();
    EXPECT_EQ(rig->Brain()->LiveCamera(), Cam("TutorialCam"));
    EXPECT_EQ(Cam("TutorialCam")->LookAt(), barn.GetObject());
    EXPECT_EQ(VirtualCameraController::ActiveVirtualCamera()->CameraType(), CAM_TYPE::Tutorial);

    // Enabling the live type changes no priority.
    Cam("TutorialCam")->SetPriority(55);
    rig->EnableCamera(CAM_TYPE::Tutorial);
    EXPECT_EQ(Cam("TutorialCam")->Priority(), 55);

    // Targeting the live type again still re-targets and moves the brain to the target.
    engine::Transform& playerAgain = world->FindObject("Player")->GetTransform();
    // No step separates this call from the checks, so both effects happen within it. The rig lands
    // on the player's own position, (3, 0, 4), without the camera's follow offset of (0, 6, -5).
    rig->SetMainTarget(CAM_TYPE::Tutorial, &playerAgain);
    EXPECT_EQ(Cam("TutorialCam")->Follow(), playerAgain.GetObject());
    EXPECT_EQ(rig->GetTransform().Position(), playerAgain.Position());

    // Unlike SetMainTarget, this takes no target: it only changes which camera is live.
    rig->EnableCamera(CAM_TYPE::Start);
    Step();
    EXPECT_EQ(rig->Brain()->LiveCamera(), Cam("StartCam"));
}

TEST_F(CameraInputTest, JoystickThresholdAndLock) {
    InputManager* input = world->FindObject("Input")->GetComponent<InputManager>();
    struct Case {
        engine::Vec2 stick;
        bool locked;
        bool moving;
    };
    // The tilt is judged by squared length: (0.3, 0.2) gives 0.09 + 0.04 = 0.13, above the limit
    // of 0.1, so it counts as movement.
    const Case cases[] = {
        {{0.0f, 0.0f}, false, false},
        {{0.3f, 0.1f}, false, false}, // squared length exactly 0.1 counts as no movement
        {{0.3f, 0.2f}, false, true},
        {{0.0f, -1.0f}, false, true},
        {{0.0f, -1.0f}, true, false}, // locked: no movement whatever the tilt
    };
    for (const Case& c : cases) {
        // One component serves all cases, so each case sets both stick and lock before the frame
        // that reads the stick.
        script->SetStick(c.stick);
        input->IsLocked = c.locked;
        Step();
        // The stick's y becomes z on the ground plane: (0.3, 0.2) is expected as (0.3, 0, 0.2).
        EXPECT_EQ(input->MovementInput, engine::Vec3(c.stick.x, 0, c.stick.y)); // the lock keeps the vector
        EXPECT_EQ(input->IsMovementInput(), c.moving)
            << c.stick.x << "," << c.stick.y << " locked " << c.locked;
    }
}

TEST_F(CameraInputTest, VibrationFollowsTheHapticOption) {
    auto& vibrator =
        static_cast<platform::SimulatedVibrator&>(platform::DeviceServices::Of(*world).Vibrator());
    struct Switches : IOptionSwitches {
        bool haptic = false;
        bool IsHapticOn() override { return haptic; }
    } switches;
    SetUpward<IOptionSwitches>(*world, &switches);
    // Flipping this reference later, without registering the switches again, shows that the option
    // is read at each vibration call.
    bool& haptic = switches.haptic;
    Vibration::Vibrate(25);
    Vibration::Vibrate();
    EXPECT_TRUE(vibrator.Calls().empty());
    Vibration::Cancel(); // not gated
    haptic = true;
    Vibration::Vibrate(25);
    // Two calls in total means that both requests made with the option off left no trace, and the
    // indexing below needs this count.
    ASSERT_EQ(vibrator.Calls().size(), 2u);
    EXPECT_EQ(vibrator.Calls()[0].kind, "cancel");
    EXPECT_EQ(vibrator.Calls()[1].kind, "duration");
    EXPECT_EQ(vibrator.Calls()[1].milliseconds, 25);
    // The switches live on this test's stack while the world outlasts the test body, so the
    // pointer is withdrawn before they go.
    SetUpward<IOptionSwitches>(*world, nullptr);
}
