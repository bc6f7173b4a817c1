#pragma once
// One currency's presentation: its icon and its pool of money elements (the
// notes that pile up on money stacks and fly to the player). Set up in the
// scene as an entry of CurrencyDataBase's list.
#include <memory>

#include "engine/assets/SpriteAtlas.hpp"
#include "engine/core/Document.hpp"
#include "engine/core/Object.hpp"
#include "game/system/Pool.hpp"
#include "game/userdata/UserCurrency.hpp"

namespace game {

class MoneyBehaviour;

class CurrencyData {
public:
    static constexpr const char* POOL_NAME = "Money_Pool";
    static constexpr int POOL_SIZE = 30;

    CURRENCY_TYPE CurrencyType = CURRENCY_TYPE::MONEY;
    engine::SpritePtr Icon;
    // The money element, carrying a MoneyBehaviour.
    engine::TemplateRef StackTemplate;

    // Builds the element pool (30 elements, no parent).
    void Initialize();
    // The next free money element, hidden until the taker shows it; nothing
    // without a pool or a template.
    template <class T = MoneyBehaviour> T* GetPooledObject() {
        engine::Object* element = _moneyPool ? _moneyPool->GetPooledObject() : nullptr;
        return element ? element->GetComponent<T>() : nullptr;
    }
    // Destroys every element of the pool; the pool can be used again.
    void ClearPool();
    Pool* MoneyPool() const { return _moneyPool.get(); }

    template <class F> static void Describe(F& f) {
        f.Field("CurrencyType", &CurrencyData::CurrencyType)
            .Field("Icon", &CurrencyData::Icon)
            .Field("StackTemplate", &CurrencyData::StackTemplate);
    }

private:
    std::unique_ptr<Pool> _moneyPool;
};

} // namespace game
