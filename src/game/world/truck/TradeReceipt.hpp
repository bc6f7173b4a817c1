#pragma once
// The trade receipt the truck opens once its orders are filled. The receipt
// popup implements ITradeReceipt and is set once, in the game's set-up;
// until then the plain receipt pays the plain claim at once: twice the total
// of the goods' prices.
//
//   TradeReceipt::Of(world).Open(orders, [](int amount) { ... pay amount ... });
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.hpp"
#include "game/world/counter/ItemRequirement.hpp"

namespace game {

class ITradeReceipt {
public:
    virtual ~ITradeReceipt() = default;
    // Shows the deal; calls `onClaim` with the payment when the player claims.
    virtual void Open(const std::vector<ItemRequirement>& orders, std::function<void(int)> onClaim) = 0;
};

// Twice the total of the goods' prices, claimed at once.
class PlainReceipt final : public ITradeReceipt {
public:
    static int PlainClaim(const std::vector<ItemRequirement>& orders);
    void Open(const std::vector<ItemRequirement>& orders, std::function<void(int)> onClaim) override;
};

class TradeReceipt final : public engine::WorldService {
public:
    explicit TradeReceipt(engine::World&) : _receipt(std::make_unique<PlainReceipt>()) {}
    static TradeReceipt& Of(engine::World& world) { return world.Service<TradeReceipt>(); }

    void Set(std::unique_ptr<ITradeReceipt> receipt) {
        _receipt = receipt ? std::move(receipt) : std::make_unique<PlainReceipt>();
    }
    void Open(const std::vector<ItemRequirement>& orders, std::function<void(int)> onClaim) {
        _receipt->Open(orders, std::move(onClaim));
    }

private:
    std::unique_ptr<ITradeReceipt> _receipt;
};

} // namespace game
