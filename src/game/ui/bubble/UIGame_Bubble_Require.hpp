#pragma once
// A customer's order bubble: the ordered item's icon, the count still
// missing, a bar of the items delivered and the patience ring. It follows
// its customer. Order bubbles come from the bubble pool "Balloon_Item".
//
//   bubble->Initialize(&customer->GetTransform(), itemInfo);   // shown
//   bubble->SetRequireAmount(5);
//   bubble->AddAmount(1);          // per item taken: count 4, bar at 1 of 5
//   bubble->SetWaitTimer(12.5f);   // seconds of patience left
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/bubble/UIGame_Bubble.hpp"
#include "game/ui/widget/UIRequireProgress.hpp"
#include "game/world/stage/item/IItemBubbles.hpp"

namespace game {

class UIGame_Bubble_Require : public UIGame_Bubble, public UIRequireProgress, public IOrderBubble {
public:
    // The ring turns red at or below this share of the patience, yellow at or below the next.
    static constexpr float RED_SHARE = 0.3f;
    static constexpr float YELLOW_SHARE = 0.6f;

    // The item's icon, an empty bar, no ring, nothing delivered; follows the
    // target, pops and shows.
    void Initialize(engine::Transform* target, const ItemInfo* item) override;
    void SetRequireAmount(int requireItemAmount) override;
    // Counts delivered items; the text shows how many are still missing.
    void AddAmount(int amount) override;
    // The ring's fill is the share of the order waiting time left; it is shown
    // only while that share is at most 1.
    void SetWaitTimer(float waitTime) override;
    void Close() override { UIGame_Bubble::Close(); }

    engine::Image* WaitTimer() const { return _imgWaitTimer.Get(); }

    template <class F> static void Describe(F& f) {
        f.Field("_imgIcon", &UIGame_Bubble_Require::_imgIcon)
            .Field("_txtAmount", &UIGame_Bubble_Require::_txtAmount)
            .Field("_sliderAmount", &UIGame_Bubble_Require::_sliderAmount)
            .Field("_imgWaitTimer", &UIGame_Bubble_Require::_imgWaitTimer);
    }

private:
    void ShowWaitTimer(bool show);

    engine::Ref<engine::Image> _imgWaitTimer;
};

} // namespace game
