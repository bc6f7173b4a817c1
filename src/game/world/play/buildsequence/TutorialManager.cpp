/*
 * Picks a sequence object by type, lets it take its target, and runs its steps inside a wrapper
 * that takes over the screen and gives it back. A count of running sequences is shared by the
 * wrappers, so overlapping runs don't release the letterbox, joystick and camera too early.
 * Initialize has to run before ActiveTutorial, since it fills the table of sequences.
 */
#include "game/world/play/buildsequence/TutorialManager.hpp"

#include "engine/core/Registry.hpp"
#include "engine/text/Format.hpp"
#include "game/system/DDebug.hpp"
#include "game/system/InputManager.hpp"
#include "game/system/Upward.hpp"
#include "game/system/VirtualCameraController.hpp"
#include "game/world/play/buildsequence/BuildTutorial.hpp"
#include "game/world/play/buildsequence/CustomerTutorial.hpp"
#include "game/world/play/buildsequence/FarmTutorial.hpp"
#include "game/world/play/buildsequence/ILetterbox.hpp"
#include "game/world/play/buildsequence/JeepTutorial.hpp"
#include "game/world/play/buildsequence/WorkerTutorial.hpp"
#include "game/world/play/buildsequence/WorkerUpgradeTutorial.hpp"
#include "game/world/stage/manager/GameManager.hpp"

namespace game {

TutorialManager::TutorialManager() = default;
TutorialManager::~TutorialManager() = default;

void TutorialManager::Initialize() {
    // A sequence still running belongs to the stage being left and holds a
    // sequence object about to be replaced: end it, and give the screen back.
    if (_running > 0) {
        StopAllRoutines();
        // A stopped routine never reaches its own decrement. Left at 1, the count would go to 2
        // and back to 1 in the next run, and the letterbox and lock would stay on.
        _running = 0;
        SetSequenceScreen(false);
    }
    _tutorialBases.clear();
    _tutorialBases[TUTORIAL_TYPE::BUILD_TOMATO] = std::make_unique<CustomerTutorial>();
    _tutorialBases[TUTORIAL_TYPE::CUSTOMER] = std::make_unique<CustomerTutorial>();
    _tutorialBases[TUTORIAL_TYPE::FARM] = std::make_unique<FarmTutorial>();
    _tutorialBases[TUTORIAL_TYPE::JEEP] = std::make_unique<JeepTutorial>();
    _tutorialBases[TUTORIAL_TYPE::BUILD_ANY] = std::make_unique<BuildTutorial>();
    _tutorialBases[TUTORIAL_TYPE::WORKER] = std::make_unique<WorkerTutorial>();
    _tutorialBases[TUTORIAL_TYPE::WORKER_UPGRADE] = std::make_unique<WorkerUpgradeTutorial>();
}

TutorialBase* TutorialManager::GetTutorial(TUTORIAL_TYPE type) const {
    // A lookup with find adds no empty entry for an unknown type, and the caller gets null.
    auto it = _tutorialBases.find(type);
    return it == _tutorialBases.end() ? nullptr : it->second.get();
}

void TutorialManager::ActiveTutorial(TUTORIAL_TYPE type, engine::Transform* target,
                                     std::function<void()> onTutorialEnd) {
    TutorialBase* tutorial = GetTutorial(type);
    if (!tutorial) {
        DDebug::LogError(
            engine::Format("TutorialManager.ActiveTutorial: TutorialBase not found for {0}", type));
        // The end callback is dropped here too, so it isn't called for an unknown type.
        return;
    }
    tutorial->ActiveTutorial(target);
    // The run takes its target and end callback now: another run started
    // before this one plays keeps its own.
    engine::Routine steps = tutorial->TutorialRoutine();
    StartRoutine(TutorialSequence(std::move(steps), std::move(onTutorialEnd)));
}

void TutorialManager::SetSequenceScreen(bool inSequence) {
    Upward<ILetterbox>(GetWorld()).SetLetterBox(inSequence);
    if (InputManager* input = GameManager::Input()) input->IsLocked = inSequence;
    // Only the way back is handled here; the Tutorial camera is enabled by TutorialSequence, after
    // the frame has ended.
    if (!inSequence)
        if (VirtualCameraController* cameras = GameManager::Cam()) cameras->EnableCamera(CAM_TYPE::Start);
}

engine::Routine TutorialManager::TutorialSequence(engine::Routine steps,
                                                  std::function<void()> onTutorialEnd) {
    // With two overlapping runs the count reaches 2; the first to end leaves 1 and the screen
    // stays, the second leaves 0 and restores it.
    ++_running;
    SetSequenceScreen(true);
    co_await engine::EndOfFrame();
    if (VirtualCameraController* cameras = GameManager::Cam()) cameras->EnableCamera(CAM_TYPE::Tutorial);
    co_await std::move(steps);
    // The screen comes back when the last running sequence ends.
    if (--_running == 0) SetSequenceScreen(false);
    // Called last, when the count and screen are already settled, so a sequence started from the
    // callback begins like any other. It is called even while another run is still playing.
    if (onTutorialEnd) onTutorialEnd();
}

ENGINE_REGISTER_COMPONENT(TutorialManager);

} // namespace game
