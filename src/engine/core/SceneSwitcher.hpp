#pragma once
// The scenes of a world: which are loaded and which is active, the loads and
// unloads asked for, and the switch that carries them out at the start of a
// frame (the first phase of World::Step). The world owns one and forwards
// its scene calls to it (World::LoadScene, World::LoadSceneAsync, ...).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// How a scene load treats the scenes already loaded: Single replaces them
// all (objects kept across switches aside), Additive loads the scene next to
// them and leaves the active scene as it is.
enum class LoadSceneMode { Single, Additive };

// An asynchronous scene load: progress to 0.9 while loading, held there while
// activation is not allowed, 1 once the new scene has replaced the old ones
// (or, additively, stands beside them). An unload goes from 0 to 1 when the
// scene's objects are gone.
class SceneLoad {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    const std::string& SceneName() const { return _sceneName; }

private:
    friend class SceneSwitcher;
    std::string _sceneName;
    LoadSceneMode _mode = LoadSceneMode::Single;
    int _unloadSceneId = 0; // for an unload: the scene it removes
    float _progress = 0;
    bool _done = false;
    bool _allowActivation = true;
    bool _ready = false;
    int64_t _requestFrame = 0;
};

class SceneSwitcher {
public:
    // The world starts with one scene, named "", active.
    explicit SceneSwitcher(World& world);

    // See the World calls of the same names.
    bool LoadScene(std::string_view name, LoadSceneMode mode);
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name, LoadSceneMode mode);
    std::shared_ptr<SceneLoad> UnloadSceneAsync(std::string_view name);
    bool IsSceneLoaded(std::string_view name) const;
    bool SetActiveScene(std::string_view name);
    std::vector<std::string> LoadedSceneNames() const;
    const std::string& ActiveSceneName() const { return _activeSceneName; }
    int ActiveSceneId() const { return _activeSceneId; }
    void AddSceneEnteredListener(std::function<void(const std::string&)> listener);

    // The frame's switch: background loads that are ready and allowed, then
    // the direct loads asked for, then the unloads.
    void Process();

private:
    void SwitchToScene(const std::string& name);
    void AddScene(const std::string& name);
    void UnloadScene(SceneLoad& unload);

    World& _world;
    int _nextSceneId = 1;
    int _activeSceneId = 0;
    std::string _activeSceneName;
    struct LoadedScene {
        int id;
        std::string name;
    };
    std::vector<LoadedScene> _loadedScenes;
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
    };
    std::vector<PendingLoad> _pendingLoads;
    std::vector<std::shared_ptr<SceneLoad>> _asyncLoads;
    std::vector<std::shared_ptr<SceneLoad>> _pendingUnloads;
    std::vector<std::function<void(const std::string&)>> _sceneListeners;
};

} // namespace engine
