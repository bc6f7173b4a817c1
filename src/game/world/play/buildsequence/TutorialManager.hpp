#pragma once
// Runs the build sequences (GameManager::Tutorial()). One sequence object per
// TUTORIAL_TYPE, rebuilt at every stage entry, so what the sequences keep
// always belongs to the current stage.
//
//   GameManager::Tutorial()->ActiveTutorial(TUTORIAL_TYPE::BUILD_ANY, &building->GetTransform(), nullptr);
//
// A run: letterbox on and joystick locked; at the end of the frame the
// Tutorial camera goes live and the sequence's steps play; then the end
// callback. Sequences are not queued: one started while another runs runs
// alongside it with its own target, and the letterbox, the lock and the
// player's follow camera come back when the last of them ends.
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "game/world/play/buildsequence/TutorialBase.hpp"
#include "game/world/stage/manager/IBuildSequences.hpp"

namespace game {

class TutorialManager : public engine::Component, public IBuildSequences {
public:
    TutorialManager();
    ~TutorialManager() override;

    // A new set of sequences (at every player binding, i.e. stage entry).
    void Initialize() override;
    // Runs the sequence of this type on the target; an unknown type is
    // reported to the library logger and ignored.
    void ActiveTutorial(TUTORIAL_TYPE type, engine::Transform* target,
                        std::function<void()> onTutorialEnd) override;
    TutorialBase* GetTutorial(TUTORIAL_TYPE type) const;
    // Sequence runs that have not ended yet.
    int RunningCount() const { return _running; }

private:
    engine::Routine TutorialSequence(engine::Routine steps, std::function<void()> onTutorialEnd);
    // Letterbox, joystick lock and the live camera, for a sequence's start or end.
    void SetSequenceScreen(bool inSequence);

    std::map<TUTORIAL_TYPE, std::unique_ptr<TutorialBase>> _tutorialBases;
    int _running = 0;
};

} // namespace game
