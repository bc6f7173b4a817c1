#pragma once
// What the buildings and the game manager ask of the build sequences, so that
// they reach them from below: the sequence manager implements it and the game
// manager hands it out.
//
//   if (IBuildSequences* tutorials = GameManager::Tutorial<IBuildSequences>())
//       tutorials->ActiveTutorial(TUTORIAL_TYPE::FARM, &GetTransform(), nullptr);
#include <functional>

#include "engine/text/EnumNames.hpp"

namespace engine {
class Transform;
}

namespace game {

enum class TUTORIAL_TYPE : int {
    BUILD_TOMATO = 0,
    CUSTOMER = 1,
    WORKER = 2,
    FARM = 3,
    JEEP = 4,
    BUILD_ANY = 5,
    WORKER_UPGRADE = 6
};
ENGINE_ENUM_NAMES(TUTORIAL_TYPE, BUILD_TOMATO, CUSTOMER, WORKER, FARM, JEEP, BUILD_ANY, WORKER_UPGRADE)

class IBuildSequences {
public:
    virtual ~IBuildSequences() = default;
    // A new set of sequences (at every player binding, i.e. stage entry).
    virtual void Initialize() = 0;
    // Runs the sequence of this type on the target.
    virtual void ActiveTutorial(TUTORIAL_TYPE type, engine::Transform* target,
                                std::function<void()> onTutorialEnd) = 0;
};

} // namespace game
