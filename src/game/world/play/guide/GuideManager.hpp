#pragma once
// The world's side of the guide line (GameManager::Guide()): it forwards
// quest progress to the saved guide, finds the building the current step is
// about, points the farmer's arrow and the screen indicator at that
// building's guide target, flies the camera there on demand, and gives the
// guide panel its icons and text.
//
//   GameManager::Guide()->Progress(QUEST_TYPE::FARM, 101, 1);
//   GameManager::Guide()->ShowIndicator();
#include <functional>
#include <string>
#include <utility>

#include "engine/assets/Sprite.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Signal.hpp"
#include "game/specdata/SpecEnums.hpp"

namespace engine {
class Transform;
}

namespace game {

class GuideIndicator;

class GuideManager : public engine::Component {
public:
    void Progress(QUEST_TYPE questType, int flag, int progress);
    // A progress listener until the returned connection ends; its holder
    // keeps one, so it is never held twice.
    [[nodiscard]] engine::Connection AddOnProgressEvent(std::function<void()> callback) {
        return _onProgress.Connect(std::move(callback));
    }
    void ShowIndicator();
    void HideIndicator();
    // The camera look at the current target (3.05 s); ignored while one runs.
    void StartSearching();
    bool IsSearching() const { return _isSearching; }
    // Points the markers once the next stage's farmer is there (stage entry
    // hides them, and a reloaded game has had no step change to show them).
    void ShowOnStageStart() { _showOnStart = true; }

    // The building a step is about, or -1.
    static int GetQuestBuildingID(QUEST_TYPE questType, int flag);
    // The current step's guide target, or nothing.
    static engine::Transform* CurrentTarget();
    static std::pair<engine::SpritePtr, engine::SpritePtr> GetQuestIcon(QUEST_TYPE questType, int flag);
    static std::string GetQuestDescription(QUEST_TYPE questType, int flag, int clearProgress);

    GuideIndicator* Indicator() const { return _guideIndicator.Get(); }

    template <class F> static void Describe(F& f) {
        f.Field("_guideIndicator", &GuideManager::_guideIndicator);
    }

    void OnFrame() override;

private:
    void PointAt(engine::Transform* target);
    engine::Routine SearchRoutine(engine::Transform* target);

    engine::Ref<GuideIndicator> _guideIndicator;
    engine::Signal<> _onProgress;
    bool _isSearching = false;
    bool _showOnStart = true;
    int _stageFrames = 0;
};

} // namespace game
