/*
 * Hands out bubbles in two ways: from pools built at the first request, or as single instances
 * made by CreateHidden. A template is checked before a pool or an instance is made from it, and a
 * failed check is logged and gives null, so callers must test the result. The canvas is read when
 * a pool is built, so it must be set before the first pooled request.
 */
#include "game/ui/bubble/UIPoolManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/ui/bubble/UIGame_Bubble_Money.hpp"
#include "game/ui/bubble/UIGame_Bubble_Require.hpp"
#include "game/ui/bubble/UIGame_Bubble_Stack.hpp"
#include "game/ui/bubble/UIGame_CarryingFull.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UIPoolManager);

// The header only forward-declares the bubble types. Constructor and destructor are defined here,
// where those types are complete, because they may need to destroy the pools.
UIPoolManager::UIPoolManager() = default;
UIPoolManager::~UIPoolManager() = default;

engine::Transform* UIPoolManager::Canvas() const {
    engine::Object* canvas = _balloonCanvas.Get();
    return canvas ? &canvas->GetTransform() : nullptr;
}

namespace {

// A missing or wrong template is a scene fault: report it once per request
// with the field that names it, and hand out nothing.
template <class T> bool CheckTemplate(const engine::TemplateRef& templ, const char* field) {
    if (!templ) {
        engine::Log::Error(std::string("[UIPoolManager] no bubble template set in ") + field);
        return false;
    }
    if (!templ.Get<T>()) {
        engine::Log::Error("[UIPoolManager] template '" + templ.Name() + "' of " + field +
                           " has no bubble of the expected kind");
        return false;
    }
    return true;
}

} // namespace

// Defined in this source file because its only callers are the three getters below.
template <class T> T* UIPoolManager::CreateHidden(const engine::TemplateRef& templ, const char* what) {
    if (!CheckTemplate<T>(templ, what)) return nullptr;
    engine::Object* made = GetWorld().Instantiate(templ);
    if (!made) return nullptr;
    // Hidden at once, so the new bubble does not show before its owner has placed it. Placing and
    // popping do not activate it; the owner must do that.
    made->SetActive(false);
    return made->GetComponent<T>();
}

UIGame_Bubble_Require* UIPoolManager::GetRequireBubble() {
    if (!_balloonPool) {
        // Checked only while there is no pool. A failed check leaves the pointer null, so the next
        // request checks and logs again.
        if (!CheckTemplate<UIGame_Bubble_Require>(_requireBubbleTemplate, "_requireBubbleTemplate"))
            return nullptr;
        _balloonPool = std::make_unique<PoolGeneric<UIGame_Bubble_Require>>(REQUIRE_POOL_NAME, POOL_SIZE,
                                                                            _requireBubbleTemplate, Canvas());
    }
    return _balloonPool->GetPooledObject();
}

UIGame_CarryingFull* UIPoolManager::GetFullBubble() {
    if (!_fullBubblePool) {
        if (!CheckTemplate<UIGame_CarryingFull>(_fullBubbleTemplate, "_fullBubbleTemplate")) return nullptr;
        _fullBubblePool = std::make_unique<PoolGeneric<UIGame_CarryingFull>>(FULL_POOL_NAME, POOL_SIZE,
                                                                             _fullBubbleTemplate, Canvas());
    }
    UIGame_CarryingFull* bubble = _fullBubblePool->GetPooledObject();
    // Hidden here whatever state the pool returned it in. Since a hidden bubble counts as free,
    // the caller should show it before another sign is requested.
    if (bubble) bubble->GetObject()->SetActive(false);
    return bubble;
}

UIGame_Bubble_Money* UIPoolManager::GetBubbleMoney() {
    return CreateHidden<UIGame_Bubble_Money>(_moneyBubbleTemplate, "_moneyBubbleTemplate");
}

UIGame_Bubble_Stack* UIPoolManager::GetBubbleStack() {
    return CreateHidden<UIGame_Bubble_Stack>(_stackBubbleTemplate, "_stackBubbleTemplate");
}

UIGame_CarryingFull* UIPoolManager::CreateFullBubble() {
    return CreateHidden<UIGame_CarryingFull>(_fullBubbleTemplate, "_fullBubbleTemplate");
}

void UIPoolManager::ClearAll() {
    // Empties the pools but keeps the pool objects, so later requests skip the template check.
    // Pointers taken from the pools must not be used afterwards; instances from CreateHidden are
    // not affected.
    if (_balloonPool) _balloonPool->Clear();
    if (_fullBubblePool) _fullBubblePool->Clear();
}

} // namespace game
