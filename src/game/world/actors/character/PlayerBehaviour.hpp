#pragma once
// The farmer the user steers. At creation it binds the stage to the game
// manager and empties the per-stage registries (so it must be created before
// any building is switched on); on its first frame it starts the follow
// camera, turns the parameters and buffs into its speed, capacity and
// harvest reach, and registers the save slot of its carried goods
// ("Player_<stage id>": {"TOMATO":3,"CORN":0}).
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "game/world/actors/character/CharacterBehaviour.hpp"
#include "game/world/stage/save/ISave.hpp"

namespace game {

class PlayerFollowCam;
class PlayerQuestIndicator;

class PlayerBehaviour : public CharacterBehaviour, public ISave {
public:
    void Initialize() override;
    void RefreshParameter();

    // The save slot's payload: goods carried per kind.
    std::string Save() override;
    void Load(const std::string& data, ReadReport& report) override;
    std::string SaveKey() const;

    // The quest arrow, driven by the guide pointer.
    void ShowQuestIndicator(engine::Transform* target);
    void HideQuestIndicator();
    // Ten stars fly into the farmer with the amount in a bubble; nothing is credited.
    void PlayClaimStar(int amount);

    engine::CapsuleCollider* HarvestCollider() const { return _harvestCollider.Get(); }
    PlayerQuestIndicator* QuestIndicator() const { return _questIndicator.Get(); }
    PlayerFollowCam* FollowCam() const { return _followCam.Get(); }

    template <class F> static void Describe(F& f) {
        f.Field("_followCam", &PlayerBehaviour::_followCam)
            .Field("_harvestCollider", &PlayerBehaviour::_harvestCollider)
            .Field("_questIndicator", &PlayerBehaviour::_questIndicator)
            .Field("_moneyClaimBehaviour", &PlayerBehaviour::_moneyClaimBehaviour);
    }

    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;
    void OnApplicationQuit() override { _isQuit = true; }

private:
    engine::Ref<PlayerFollowCam> _followCam;
    engine::Ref<engine::CapsuleCollider> _harvestCollider;
    engine::Ref<PlayerQuestIndicator> _questIndicator;
    // The reward fly-in on the farmer (the money claim component).
    engine::Ref<engine::Component> _moneyClaimBehaviour;
    bool _isQuit = false;
    // The stat refresh on the player data's parameter and buff changes; they
    // end with the farmer, whichever game's data they were made with.
    engine::Connection _paramChange;
    engine::Connection _buffChange;
};

} // namespace game
