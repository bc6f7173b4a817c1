/*
 * Queues requests to load and unload scenes and carries them out when Process runs, so a request
 * made in the middle of a frame changes no scene on the spot. The request calls check the name
 * first, then add to one of three queues: background loads, direct loads or unloads. Every loaded
 * scene gets a fresh number, and that number, not the name, ties root objects to their scene.
 * While a scene is being built its number is the active one, which is how its roots are attached
 * to it.
 */
#include "engine/core/SceneSwitcher.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/text/Format.hpp"

namespace engine {

// The unnamed first scene takes number 1, so the list of loaded scenes starts with one entry.
SceneSwitcher::SceneSwitcher(World& world) : _world(world) {
    _activeSceneId = _nextSceneId++;
    _loadedScenes.push_back({_activeSceneId, ""});
}

bool SceneSwitcher::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!_world.SceneExists(name)) {
        Log::Error(Format("Scene '{0}' couldn't be loaded: no such scene in {1}/scenes", std::string(name),
                          _world._dataDir));
        return false;
    }
    // A switch replaces whatever was asked for before it in this frame.
    if (mode == LoadSceneMode::Single) _pendingLoads.clear();
    // Returning true means queued, not loaded. Asking for A additively, then B as Single, then C
    // additively leaves B and C here; background loads and unloads are not dropped.
    _pendingLoads.push_back({std::string(name), mode});
    return true;
}

std::shared_ptr<SceneLoad> SceneSwitcher::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!_world.SceneExists(name)) {
        Log::Error(Format("Scene '{0}' couldn't be loaded: no such scene in {1}/scenes", std::string(name),
                          _world._dataDir));
        return nullptr;
    }
    auto load = std::make_shared<SceneLoad>();
    load->_sceneName = std::string(name);
    load->_mode = mode;
    // Process compares this with the current frame: a load asked for in frame 10 becomes ready in
    // frame 11 at the earliest.
    load->_requestFrame = _world._time.frameCount;
    _asyncLoads.push_back(load);
    return load;
}

std::shared_ptr<SceneLoad> SceneSwitcher::UnloadSceneAsync(std::string_view name) {
    auto scene = std::find_if(_loadedScenes.begin(), _loadedScenes.end(),
                              [name](const LoadedScene& s) { return s.name == name; });
    if (scene == _loadedScenes.end()) {
        Log::Error(Format("Scene '{0}' couldn't be unloaded: it is not loaded", std::string(name)));
        return nullptr;
    }
    auto unload = std::make_shared<SceneLoad>();
    unload->_sceneName = std::string(name);
    // The number is fixed now, because the name may be loaded again before Process gets here. If
    // scene 2 is replaced by a new scene 3 of the same name, this request finds no scene 2 and
    // leaves 3 alone.
    unload->_unloadSceneId = scene->id;
    unload->_requestFrame = _world._time.frameCount;
    _pendingUnloads.push_back(unload);
    return unload;
}

bool SceneSwitcher::IsSceneLoaded(std::string_view name) const {
    return std::any_of(_loadedScenes.begin(), _loadedScenes.end(),
                       [name](const LoadedScene& s) { return s.name == name; });
}

// Takes effect at once, unlike the loads. With two scenes of one name the one loaded first is
// chosen; an unknown name changes nothing.
bool SceneSwitcher::SetActiveScene(std::string_view name) {
    for (const LoadedScene& s : _loadedScenes)
        if (s.name == name) {
            _activeSceneId = s.id;
            _activeSceneName = s.name;
            return true;
        }
    return false;
}

std::vector<std::string> SceneSwitcher::LoadedSceneNames() const {
    std::vector<std::string> names;
    for (const LoadedScene& s : _loadedScenes)
        names.push_back(s.name);
    return names;
}

// Listeners hear of Single switches only, once the new scene is built; additive loads don't call
// them.
void SceneSwitcher::AddSceneEnteredListener(std::function<void(const std::string&)> listener) {
    _sceneListeners.push_back(std::move(listener));
}

void SceneSwitcher::Process() {
    // Background loads become ready the frame after they were asked for and
    // finish in order once allowed.
    while (!_asyncLoads.empty()) {
        for (auto& load : _asyncLoads) {
            SceneLoad& l = *load;
            if (!l._ready && _world._time.frameCount > l._requestFrame) {
                _world._documents->SceneDocument(l._sceneName); // parse now; a broken document fails here
                l._ready = true;
                l._progress = 0.9f;
            }
        }
        SceneLoad& first = *_asyncLoads.front();
        // The oldest load holds back the ones behind it: if A may not activate yet, B waits at 0.9
        // even when it is ready.
        if (!first._ready || !first._allowActivation) break;
        auto keep = _asyncLoads.front();
        // Taken off the queue before the scene is built, since building may add new loads to it;
        // `keep` holds the load alive meanwhile.
        _asyncLoads.erase(_asyncLoads.begin());
        if (keep->_mode == LoadSceneMode::Single)
            SwitchToScene(keep->_sceneName);
        else
            AddScene(keep->_sceneName);
        keep->_progress = 1.0f;
        keep->_done = true;
    }

    auto loads = std::move(_pendingLoads);
    // Working on a moved-out list means that loads asked for while these scenes are built wait for
    // the next Process.
    _pendingLoads.clear();
    for (const PendingLoad& load : loads) {
        if (load.mode == LoadSceneMode::Single)
            SwitchToScene(load.name);
        else
            AddScene(load.name);
    }

    // Unloads go last, so that a scene loaded in its place this frame keeps
    // the world from running out of scenes.
    auto unloads = std::move(_pendingUnloads);
    _pendingUnloads.clear();
    for (auto& unload : unloads)
        UnloadScene(*unload);
}

void SceneSwitcher::SwitchToScene(const std::string& name) {
    // Fetched before anything is destroyed, so a document that fails to parse leaves the old
    // scenes standing.
    const nlohmann::json& doc = _world._documents->SceneDocument(name);
    _world.DestroySceneRoots(World::kAllScenes);
    _activeSceneId = _nextSceneId++;
    _activeSceneName = name;
    _loadedScenes = {{_activeSceneId, name}};
    DocumentBuilder builder(_world, false);
    builder.BuildScene(doc, _world._documents->FullPath("scenes/" + name + ".json"));
    _world.NotifySceneEntered(name);
    for (size_t i = 0; i < _sceneListeners.size(); ++i)
        _sceneListeners[i](name);
}

void SceneSwitcher::AddScene(const std::string& name) {
    const nlohmann::json& doc = _world._documents->SceneDocument(name);
    const int id = _nextSceneId++;
    _loadedScenes.push_back({id, name});
    // The scene's roots are attached to the scene being built, not the active one.
    const int active = _activeSceneId;
    _activeSceneId = id;
    try {
        DocumentBuilder builder(_world, false);
        builder.BuildScene(doc, _world._documents->FullPath("scenes/" + name + ".json"));
    } catch (...) {
        _activeSceneId = active;
        // Matched by number, since another scene of the same name may be loaded too.
        std::erase_if(_loadedScenes, [id](const LoadedScene& s) { return s.id == id; });
        throw;
    }
    _activeSceneId = active;
}

void SceneSwitcher::UnloadScene(SceneLoad& unload) {
    unload._progress = 1.0f;
    // Set before the early returns, so a request that removes nothing also ends.
    unload._done = true;
    const int id = unload._unloadSceneId;
    // Already gone with a switch: nothing to do. The last scene stays.
    auto scene = std::find_if(_loadedScenes.begin(), _loadedScenes.end(),
                              [id](const LoadedScene& s) { return s.id == id; });
    if (scene == _loadedScenes.end()) return;
    if (_loadedScenes.size() < 2) {
        Log::Error(Format("Scene '{0}' couldn't be unloaded: it is the only scene", unload._sceneName));
        return;
    }
    _loadedScenes.erase(scene);
    _world.DestroySceneRoots(id);
    if (_activeSceneId == id) {
        // The oldest remaining scene takes over: with 1, 2 and 3 loaded and 2 active, unloading 2
        // makes 1 active.
        _activeSceneId = _loadedScenes.front().id;
        _activeSceneName = _loadedScenes.front().name;
    }
}

} // namespace engine
