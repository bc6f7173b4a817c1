/*
 * Remembers one scene name per SCENE_TYPE in _cacheScenes and decides from it whether a request
 * activates a loaded scene or starts a load. LoadSceneAsync and LoadScene both ask TrySwitchScene
 * first, which updates the record before any load begins. Only the asynchronous path goes on to
 * LoadSceneRoutine, with the cover, the slider and the _isLoading gate.
 */
#include "game/system/SceneHandler_.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"

namespace game {

void SceneHandler_::LoadSceneAsync(SCENE_TYPE sceneType, std::string_view sceneName,
                                   engine::LoadSceneMode loadSceneMode, std::function<void()> onLoaded) {
    if (_isLoading) return;
    if (!GetWorld().SceneExists(sceneName)) {
        engine::Log::Error("[SceneHandler_] Scene not found: " + std::string(sceneName));
        return;
    }
    // Stored before TrySwitchScene, which runs it when the scene is already loaded.
    _onLoaded = std::move(onLoaded);
    _isLoading = true;
    if (TrySwitchScene(sceneType, sceneName)) {
        _isLoading = false;
        return;
    }
    StartRoutine(LoadSceneRoutine(std::string(sceneName), loadSceneMode));
}

void SceneHandler_::LoadScene(SCENE_TYPE sceneType, std::string_view sceneName) {
    if (!GetWorld().SceneExists(sceneName)) {
        engine::Log::Error("[SceneHandler_] Scene not found: " + std::string(sceneName));
        return;
    }
    if (!TrySwitchScene(sceneType, sceneName))
        GetWorld().LoadScene(sceneName, engine::LoadSceneMode::Additive);
}

void SceneHandler_::SwitchScene(SCENE_TYPE sceneType) {
    // A kind without a record leaves the active scene as it is; the callback runs either way.
    if (const SceneLoadData* data = RecordedScene(sceneType)) GetWorld().SetActiveScene(data->SceneName);
    RunAndForgetLoaded();
}

const SceneLoadData* SceneHandler_::RecordedScene(SCENE_TYPE sceneType) const {
    auto it = _cacheScenes.find(sceneType);
    // The pointer leads into the map. Entries are not erased and std::map does not move them, so
    // it stays valid while the component lives, but the name behind it changes with the next
    // request for another scene.
    return it == _cacheScenes.end() ? nullptr : &it->second;
}

bool SceneHandler_::TrySwitchScene(SCENE_TYPE sceneType, std::string_view sceneName) {
    engine::World& world = GetWorld();
    auto it = _cacheScenes.find(sceneType);
    if (it == _cacheScenes.end()) {
        _cacheScenes.emplace(sceneType, SceneLoadData{std::string(sceneName)});
        return false;
    }
    SceneLoadData& data = it->second;
    if (data.SceneName == sceneName) {
        // Recorded but gone (a single load replaced it): load it again.
        if (!world.IsSceneLoaded(sceneName)) return false;
        world.SetActiveScene(sceneName);
        if (_onLoaded) _onLoaded();
        return true;
    }
    // With Farm_10000 recorded, a request for Farm_20000 unloads the former if it is loaded,
    // records the latter and answers false, so the caller loads it.
    if (world.IsSceneLoaded(data.SceneName)) world.UnloadSceneAsync(data.SceneName);
    data.SceneName = std::string(sceneName);
    return false;
}

engine::Routine SceneHandler_::LoadSceneRoutine(std::string sceneName, engine::LoadSceneMode loadSceneMode) {
    auto load = GetWorld().LoadSceneAsync(sceneName, loadSceneMode);
    if (!load) {
        _isLoading = false;
        co_return;
    }
    ShowCover(true);
    while (load->Progress() < 0.99f) {
        SetSlider(load->Progress());
        co_await engine::NextFrame();
    }
    ShowCover(false);
    // Runs while _isLoading is still true, so a LoadSceneAsync made inside the callback is
    // ignored.
    RunAndForgetLoaded();
    _isLoading = false;
}

void SceneHandler_::RunAndForgetLoaded() {
    auto onLoaded = std::move(_onLoaded);
    // Cleared before the call, not after: a callback run from SwitchScene may start a new load,
    // and the callback stored by that load must survive. The explicit null is needed because a
    // moved-from std::function has no specified content.
    _onLoaded = nullptr;
    if (onLoaded) onLoaded();
}

void SceneHandler_::ShowCover(bool show) {
    if (engine::Object* cover = _loadingScene.Get()) cover->SetActive(show);
}

float SceneHandler_::SliderValue() const {
    if (const engine::Slider* slider = _sliderLoading.Get()) return slider->Value();
    return _sliderValue;
}

void SceneHandler_::SetSlider(float value) {
    _sliderValue = value;
    if (engine::Slider* slider = _sliderLoading.Get()) slider->SetValue(value);
}

ENGINE_REGISTER_COMPONENT(SceneHandler_);

} // namespace game
