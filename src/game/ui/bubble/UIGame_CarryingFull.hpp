#pragma once
// The full sign over a carrier that can carry no more, or over an output
// stack or money stack that has filled up. Its look is its template's.
#include "game/ui/bubble/UIGame_Bubble.hpp"
#include "game/world/stage/item/IItemBubbles.hpp"

namespace game {

class UIGame_CarryingFull : public UIGame_Bubble, public IFullBubble {
public:
    void InitializeBubble(engine::Transform* target, bool follow) override {
        UIGame_Bubble::InitializeBubble(target, follow);
    }
    void Shake() override { UIGame_Bubble::Shake(); }
    void Close() override { UIGame_Bubble::Close(); }
};

} // namespace game
