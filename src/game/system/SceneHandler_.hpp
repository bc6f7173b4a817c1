#pragma once
// A second, more general scene loader that keeps one scene of each kind (a
// farm and a stage) loaded side by side. The game changes scenes through
// SceneHandler; this one is not called by it.
//
//   handler->LoadSceneAsync(SCENE_TYPE::FARM, "Farm_10000", engine::LoadSceneMode::Additive, [] { ... });
//   handler->SwitchScene(SCENE_TYPE::STAGE);   // the stage scene becomes the active one
//
// Asking for the kind's scene that is already loaded only makes it active;
// asking for another name unloads the kind's old scene and loads the new one
// behind the loading cover, whose slider follows the load's progress.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Slider.hpp"

namespace game {

enum class SCENE_TYPE { FARM = 0, STAGE = 1 };

// The scene recorded for one kind.
struct SceneLoadData {
    std::string SceneName;
};

class SceneHandler_ : public engine::Component {
public:
    // Ignored while a load runs. A name the build does not have is refused
    // with an error; the callback does not run.
    void LoadSceneAsync(SCENE_TYPE sceneType, std::string_view sceneName, engine::LoadSceneMode loadSceneMode,
                        std::function<void()> onLoaded);
    // Loads additively at the start of the next frame, unless the kind's scene
    // of that name is loaded already (then it becomes active at once).
    void LoadScene(SCENE_TYPE sceneType, std::string_view sceneName);
    // Makes the kind's recorded scene active and runs and forgets the callback.
    void SwitchScene(SCENE_TYPE sceneType);

    bool IsLoading() const { return _isLoading; }
    float SliderValue() const;
    // The scene name recorded for a kind, or nothing.
    const SceneLoadData* RecordedScene(SCENE_TYPE sceneType) const;

    template <class F> static void Describe(F& f) {
        f.Field("_loadingScene", &SceneHandler_::_loadingScene)
            .Field("_sliderLoading", &SceneHandler_::_sliderLoading);
    }

private:
    // True when the kind's scene of that name is loaded: it is made active and
    // the callback runs. Otherwise records the name (unloading the kind's
    // other scene) and answers false.
    bool TrySwitchScene(SCENE_TYPE sceneType, std::string_view sceneName);
    engine::Routine LoadSceneRoutine(std::string sceneName, engine::LoadSceneMode loadSceneMode);
    void RunAndForgetLoaded();
    void ShowCover(bool show);
    void SetSlider(float value);

    engine::Ref<engine::Object> _loadingScene;
    engine::Ref<engine::Slider> _sliderLoading;
    std::map<SCENE_TYPE, SceneLoadData> _cacheScenes;
    std::function<void()> _onLoaded;
    float _sliderValue = 0; // kept as well, for a cover without a slider
    bool _isLoading = false;
};

} // namespace game
