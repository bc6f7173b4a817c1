#pragma once
// Every scene change after the boot: empties the event bus, loads the scene in
// the background behind the loading cover, plays the slider's fixed tail
// (2.0 s of game time once the load is ready) and only then lets the new scene
// replace the old one. A request while a load runs is dropped.
//
//   SystemManager::Scene()->LoadSceneAsync("Farm_10000");
//
// A scene name the build does not have is refused with an error naming it;
// the loader stays free and the bus is left alone.
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Slider.hpp"

namespace game {

class SceneHandler : public engine::Component {
public:
    void LoadSceneAsync(std::string_view sceneName);
    bool IsLoading() const { return _isLoading; }
    // The loading slider's value (0 to 1).
    float SliderValue() const;

    template <class F> static void Describe(F& f) {
        f.Field("_loadingScene", &SceneHandler::_loadingScene)
            .Field("_sliderLoading", &SceneHandler::_sliderLoading);
    }

private:
    engine::Routine LoadSceneRoutine(std::string sceneName);
    void ShowCover(bool show);
    void SetSlider(float value);
    void TweenSlider(float to, float duration);

    engine::Ref<engine::Object> _loadingScene;
    engine::Ref<engine::Slider> _sliderLoading;
    float _sliderValue = 0; // kept as well, for a cover without a slider
    bool _isLoading = false;
};

} // namespace game
