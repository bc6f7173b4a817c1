#pragma once
// The root of the game world, made once in "GameInit" and kept for the run.
// At its creation it starts the game clock and the music, builds GameConfig
// from the config table, initialises the catalogues and loads the current
// stage's scene. It owns the game's managers and hands them out:
//
//   GameManager::Building()->GetBuilding(10001);
//   GameManager::Config().ITEM_PICK_SPEED;
//   GameManager::RegisterSave(SlotKey::Counter(GameManager::CurrentStageID()), this);
//   GameManager::Item()->GetItem(ITEM_TYPE::TOMATO);
//
// Every stage scene's player binds itself (BindPlayer) and then empties the
// per-stage registries (Clear) before any building of the stage is switched
// on, so the new stage's objects register into empty registries.
//
// The managers are components on the game manager's object or its children
// (set up in "GameInit"); the getters find them there and remember them. The
// getters of managers that other areas own are resolved where they are
// called, so this header needs none of their headers: the game manager sits
// at the bottom of the world, and what it asks of the floors above goes
// through the small interfaces beside it (IBuildSequences, IStageRegistry). Every getter returns
// nothing when there is no game manager (or no such manager); Player() only
// after the stage's player has bound itself, and nothing again once its
// stage has been unloaded.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "game/system/SingletonBehaviour.hpp"
#include "game/world/stage/manager/GameConfig.hpp"

namespace game {

class ADItemManager;
class BuildingManager;
class CharacterBehaviour;
class CounterManager;
class CurrencyDataBase;
class GuideManager;
class InputManager;
class ISave;
class ItemInfoManager;
class PlayerBehaviour;
class SaveManager;
class TutorialManager;
class UIPoolManager;
class VirtualCameraController;
class WorkerManager;

class GameManager : public SingletonBehaviour<GameManager> {
public:
    GameManager();
    ~GameManager() override;

    // Set once the start-up initialisation has completed; never cleared.
    static bool IsInited();

    static CurrencyDataBase* Currency();
    template <class T = BuildingManager> static T* Building() { return Manager<T>(); }
    template <class T = TutorialManager> static T* Tutorial() { return Manager<T>(); }
    static SaveManager* Save();
    static const GameConfig& Config();
    template <class T = ItemInfoManager> static T* Item() { return Manager<T>(); }
    template <class T = UIPoolManager> static T* UIPool() { return Manager<T>(); }
    template <class T = CounterManager> static T* Counter() { return Manager<T>(); }
    template <class T = InputManager> static T* Input() { return Manager<T>(); }
    template <class T = VirtualCameraController> static T* Cam() { return Manager<T>(); }
    template <class T = GuideManager> static T* Guide() { return Manager<T>(); }
    template <class T = WorkerManager> static T* Worker() { return Manager<T>(); }
    template <class T = ADItemManager> static T* ADItem() { return Manager<T>(); }
    // The first component of type T on the game manager's object or its
    // children (switched off or not), or nothing.
    template <class T> static T* Manager();

    // The current stage's player, or nothing.
    template <class T = PlayerBehaviour> static T* Player();
    template <class T = CharacterBehaviour> static engine::Ref<T> PlayerCharacter() {
        return engine::Ref<T>(Player());
    }
    static engine::Object* PlayerObject();

    // Builds GameConfig, initialises the item and currency catalogues and the
    // ad pickups, sets IsInited.
    void Initialize();
    // Loads "Farm_{0}" of the current stage through the scene handler.
    void LoadGameScene();
    // The stage's player: kept, tutorials registered, parameters recomputed,
    // banner requested. Called by the player's creation hook.
    template <class T = PlayerBehaviour> void BindPlayer(T* player) {
        _player = player;
        OnPlayerBound();
    }
    // Empties every per-stage registry (bubbles, pools, the guide arrow, the
    // buildings, the counter's demand, the ad pickups, the save slots);
    // writes nothing.
    static void Clear();

    // Ads are active from the second stage on, and on the first once building
    // 10001 is open.
    static bool IsADActive();
    // The income value: the sum of every registered building's GetGoldValue.
    template <class T = BuildingManager> static int GetGoldValue() {
        T* buildings = Building<T>();
        return buildings ? buildings->GetGoldValue() : 0;
    }

    // The current stage's id (the first stage's before the player data has loaded).
    static int CurrentStageID();
    // Registers a savable world object of the current stage under `key`; its
    // stored text, when there is one, is handed to it at once. A key that
    // another object of the stage holds already fails the stage load
    // (FailStageLoad, naming the key) and throws SaveKeyConflict, so the
    // second object's set-up stops there. Nothing without a game manager.
    static void RegisterSave(const std::string& key, ISave* save);

    // Why the current stage failed to come up properly (empty when it did):
    // a scene fault such as two objects registering the same save key.
    static const std::string& StageLoadError();
    // Reports such a fault: an engine error naming the stage and the cause.
    static void FailStageLoad(const std::string& cause);

protected:
    void OnCreated() override;
    void OnApplicationPause(bool paused) override;

private:
    static GameManager* Registered();
    // The rest of BindPlayer, once the player is kept.
    void OnPlayerBound();
    // The manager kept in `slot` while it lives, else the first component of
    // the game object's tree that `cast` finds a manager in (kept from then
    // on), or nothing; the answer is what `cast` gave for it.
    void* FindManager(size_t slot, void* (*cast)(engine::Component*));
    static size_t NextManagerSlot();
    template <class T> static size_t ManagerSlot() {
        static const size_t slot = NextManagerSlot();
        return slot;
    }

    std::unique_ptr<SaveManager> _saveManager;
    std::unique_ptr<GameConfig> _config;
    // The bound player (a PlayerBehaviour), kept by its component part.
    engine::Ref<engine::Component> _player;
    // One slot per manager class that was asked for: the component and the
    // pointer to its T part.
    struct KeptManager {
        engine::Ref<engine::Component> component;
        void* typed = nullptr;
    };
    std::vector<KeptManager> _managers;
    std::string _stageLoadError;
    bool _isInited = false;
};

template <class T> T* GameManager::Player() {
    GameManager* gm = Registered();
    return gm ? static_cast<T*>(gm->_player.Get()) : nullptr;
}

template <class T> T* GameManager::Manager() {
    GameManager* gm = Registered();
    if (!gm) return nullptr;
    return static_cast<T*>(
        gm->FindManager(ManagerSlot<T>(), [](engine::Component* c) -> void* { return dynamic_cast<T*>(c); }));
}

} // namespace game
