#pragma once
// Makes the world-space bubbles for the game world (GameManager::UIPool()).
// Order bubbles and full signs of carriers come from two pools under the
// bubble canvas, made on first use; money bubbles, stack bubbles and the full
// signs that stacks keep are fresh instances that their owners keep and reuse
// for their whole life.
//
//   UIGame_Bubble_Require* order = GameManager::UIPool()->GetRequireBubble();   // hidden
//   order->Initialize(&customer->GetTransform(), itemInfo);                     // shown
//   order->Close();          // hidden after its shrink, free in the pool: drop it at once
//
// A pooled bubble is free the moment it is hidden, so an owner that wants to
// keep a bubble hidden for a while (a stack's full sign) takes its own with
// CreateFullBubble instead of holding one from the pool.
//
// ClearAll (stage entry) destroys every pooled bubble; the pools refill on demand.
//
// It is also the maker of the bubbles of goods (the count over a pile, the
// full signs of carriers and stacks) that the world asks for through
// IItemBubbles; the game's setup connects the two.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Document.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "game/system/PoolGeneric.hpp"

namespace game {

class UIGame_Bubble_Money;
class UIGame_Bubble_Require;
class UIGame_Bubble_Stack;
class UIGame_CarryingFull;

class UIPoolManager : public engine::Component {
public:
    static constexpr const char* REQUIRE_POOL_NAME = "Balloon_Item";
    static constexpr const char* FULL_POOL_NAME = "Full_Bubble";
    static constexpr int POOL_SIZE = 10;

    UIPoolManager();
    ~UIPoolManager() override;

    // A free order bubble from the pool, hidden until its Initialize.
    UIGame_Bubble_Require* GetRequireBubble();
    // A free full sign from the pool, hidden.
    UIGame_CarryingFull* GetFullBubble();
    // New hidden instances at the root of the active scene, owned by the caller.
    UIGame_Bubble_Money* GetBubbleMoney();
    UIGame_Bubble_Stack* GetBubbleStack();
    UIGame_CarryingFull* CreateFullBubble();
    // Destroys every pooled bubble (stage entry).
    void ClearAll();

    PoolGeneric<UIGame_Bubble_Require>* BalloonPool() const { return _balloonPool.get(); }
    PoolGeneric<UIGame_CarryingFull>* FullBubblePool() const { return _fullBubblePool.get(); }

    template <class F> static void Describe(F& f) {
        f.Field("_requireBubbleTemplate", &UIPoolManager::_requireBubbleTemplate)
            .Field("_moneyBubbleTemplate", &UIPoolManager::_moneyBubbleTemplate)
            .Field("_stackBubbleTemplate", &UIPoolManager::_stackBubbleTemplate)
            .Field("_fullBubbleTemplate", &UIPoolManager::_fullBubbleTemplate)
            .Field("_balloonCanvas", &UIPoolManager::_balloonCanvas);
    }

private:
    // A new hidden instance of the template at the scene root; its component T.
    template <class T> T* CreateHidden(const engine::TemplateRef& templ, const char* what);
    engine::Transform* Canvas() const;

    engine::TemplateRef _requireBubbleTemplate;
    engine::TemplateRef _moneyBubbleTemplate;
    engine::TemplateRef _stackBubbleTemplate;
    engine::TemplateRef _fullBubbleTemplate;
    engine::Ref<engine::Object> _balloonCanvas;
    std::unique_ptr<PoolGeneric<UIGame_Bubble_Require>> _balloonPool;
    std::unique_ptr<PoolGeneric<UIGame_CarryingFull>> _fullBubblePool;
};

} // namespace game
