#pragma once
// The farmer's call into the money fly-in of the money stacks, as a replaceable
// slot with a safe default (nothing flies), one per world:
//
//   CharacterHooks::Of(world).startMoneyClaim = [](engine::Component* claim, CURRENCY_TYPE type, int amount)
//   {
//       static_cast<MoneyClaimBehaviour*>(claim)->Initialize(type, amount, nullptr);
//   };
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/World.hpp"
#include "game/userdata/UserCurrency.hpp"

namespace game {

class CharacterHooks final : public engine::WorldService {
public:
    explicit CharacterHooks(engine::World&) {}
    static CharacterHooks& Of(engine::World& world) { return world.Service<CharacterHooks>(); }

    // Sends the reward elements of `amount` from the claim component to the
    // farmer, crediting nothing.
    std::function<void(engine::Component* claim, CURRENCY_TYPE type, int amount)> startMoneyClaim =
        [](engine::Component*, CURRENCY_TYPE, int) {};
};

} // namespace game
