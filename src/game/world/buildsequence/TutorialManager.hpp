#pragma once
// Runs the build sequences (GameManager::Tutorial()). One sequence object per
// TUTORIAL_TYPE, rebuilt at every stage entry, so what the sequences keep
// always belongs to the current stage.
//
//   GameManager::Tutorial()->ActiveTutorial(TUTORIAL_TYPE::BUILD_ANY, &building->GetTransform(), nullptr);
//
// A run: letterbox on and joystick locked; at the end of the frame the
// Tutorial camera goes live and the sequence's steps play; then letterbox
// off, joystick unlocked, the player's follow camera live again, and the end
// callback. Sequences are not queued: one started while another runs runs
// alongside it, and the first to end lifts the letterbox and the lock.
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "game/world/buildsequence/TutorialBase.hpp"

namespace game {

class TutorialManager : public engine::Component {
public:
    TutorialManager();
    ~TutorialManager() override;

    // A new set of sequences (at every player binding, i.e. stage entry).
    void Initialize();
    // Runs the sequence of this type on the target; an unknown type is
    // reported to the library logger and ignored.
    void ActiveTutorial(TUTORIAL_TYPE type, engine::Transform* target, std::function<void()> onTutorialEnd);
    TutorialBase* GetTutorial(TUTORIAL_TYPE type) const;
    // Sequence runs that have not ended yet.
    int RunningCount() const { return _running; }

private:
    engine::Routine TutorialSequence(TutorialBase* tutorial);
    // Letterbox, joystick lock and the live camera, for a sequence's start or end.
    void SetSequenceScreen(bool inSequence);

    std::map<TUTORIAL_TYPE, std::unique_ptr<TutorialBase>> _tutorialBases;
    std::function<void()> _onTutorialEnd;
    int _running = 0;
};

} // namespace game
