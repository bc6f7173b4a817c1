#pragma once
// The purchase layer's placeholders: the shop manager on the system object
// (SystemManager::Shop()) and the product record do nothing; shop purchases
// change nothing.
#include "engine/core/Component.hpp"
#include "engine/core/Registry.hpp"

namespace game {

class IAP_Product {};

class ShopManager : public engine::Component {
public:
    void Initialize() {}
    template <class F> static void Describe(F&) {}
};

} // namespace game
