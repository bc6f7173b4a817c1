#include "game/system/SceneHandler.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/SaveStore.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/system/SystemManager.hpp"

namespace game {
namespace {
// The slider steps once the load is ready: target, tween time, then the waits.
struct TailStep {
    float to; // < 0: no tween
    float duration;
    float waits[2];
};
// The waits alone set the length: 0.3 + 0.2 + 0.4 + 0.4 + 0.7 = 2.0 s. The tweens run during them
// and add nothing.
constexpr TailStep kTail[] = {
    {0.6f, 0.2f, {0.2f, 0.1f}}, {0.65f, 0.1f, {0.1f, 0.1f}}, {0.8f, 0.3f, {0.3f, 0.1f}},
    {1.0f, 0.4f, {0.4f, 0.0f}}, {-1.0f, 0.0f, {0.7f, 0.0f}},
};
} // namespace

void SceneHandler::LoadSceneAsync(std::string_view sceneName) {
    if (_isLoading) return;
    if (!GetWorld().SceneExists(sceneName)) {
        const std::string missing =
            "the scene '" + std::string(sceneName) + "' is not in " + GetWorld().DataDir() + "/scenes";
        engine::Log::Error("[SceneHandler] Scene not found: " + std::string(sceneName));
        // During the start-up (the first stage) this stops the boot.
        if (SystemManager* system = SystemManager::InstanceIfAny()) system->FailBoot(missing);
        return;
    }
    // The saves made for the travel (the stage selection, the world slots)
    // are on the disk before the stage that made them goes.
    if (auto* store = GetWorld().FindService<engine::SaveStore>()) store->WaitForSaves();
    _isLoading = true;
    SystemManager::Instance()->Clear();
    StartRoutine(LoadSceneRoutine(std::string(sceneName)));
}

engine::Routine SceneHandler::LoadSceneRoutine(std::string sceneName) {
    auto load = GetWorld().LoadSceneAsync(sceneName);
    if (!load) {
        engine::Log::Error("[SceneHandler] Scene could not be loaded: " + sceneName);
        ShowCover(false);
        _isLoading = false;
        co_return;
    }
    // Set before the first wait, so a load that finishes early cannot replace the scene while the
    // cover is up.
    load->SetAllowSceneActivation(false);
    ShowCover(true);
    SetSlider(load->Progress());
    while (load->Progress() < 0.9f) {
        co_await engine::EndOfFrame();
        // Halved, so a progress of 0.8 shows as 0.4 and the tail has room to climb to 1. Progress
        // is read again because it may have passed 0.9 during the wait.
        if (load->Progress() < 0.9f) SetSlider(load->Progress() * 0.5f);
    }
    for (const TailStep& step : kTail) {
        if (step.to >= 0) TweenSlider(step.to, step.duration);
        for (float wait : step.waits)
            if (wait > 0) co_await engine::Seconds(wait);
    }
    ShowCover(false);
    load->SetAllowSceneActivation(true);
    _isLoading = false;
}

void SceneHandler::ShowCover(bool show) {
    if (engine::Object* cover = _loadingScene.Get()) cover->SetActive(show);
}

float SceneHandler::SliderValue() const {
    if (const engine::Slider* slider = _sliderLoading.Get()) return slider->Value();
    return _sliderValue;
}

void SceneHandler::SetSlider(float value) {
    _sliderValue = value;
    if (engine::Slider* slider = _sliderLoading.Get()) slider->SetValue(value);
}

// The slider moves with the tween library's default ease; a cover without a
// slider just keeps the value.
void SceneHandler::TweenSlider(float to, float duration) {
    // The target is stored at once: without a slider SliderValue jumps to it, with one it follows
    // the tween.
    _sliderValue = to;
    engine::Slider* slider = _sliderLoading.Get();
    if (!slider) return;
    // The tween's functions hold a Ref and test it at each call, since the slider may be destroyed
    // before the tween ends.
    engine::Ref<engine::Slider> ref = slider;
    engine::TweenManager::Current()
        .To<float>([ref] { return ref ? ref->Value() : 0.0f; },
                   [ref](const float& v) {
                       if (ref) ref->SetValue(v);
                   },
                   to, duration)
        ->SetTarget(slider);
}

ENGINE_REGISTER_COMPONENT(SceneHandler);

} // namespace game
