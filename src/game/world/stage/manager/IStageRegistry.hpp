#pragma once
// A registry of the current stage kept on the game manager's object tree (the
// buildings, the counter's demand): GameManager::Clear empties every one of
// them at stage entry, before the new stage's objects register.
namespace game {

class IStageRegistry {
public:
    virtual ~IStageRegistry() = default;
    virtual void ClearStage() = 0;
};

} // namespace game
