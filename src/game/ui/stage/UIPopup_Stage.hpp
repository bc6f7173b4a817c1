#pragma once
// The stage travel popup that the stage exit opens with the next stage's id.
// It selects that stage, scrolls its strip of stage pictures by one stage
// (1 s wait, then 5 s), writes the stage's world save slots and loads the
// next stage's scene; only once the scene handler has taken the load does it
// empty the per-stage registries. A load that is refused leaves the player on
// the stage they were leaving, with its registries and selection kept. A
// second request while a travel runs is ignored.
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ui/popup/UIPopupBase.hpp"

namespace game {

class UIPopup_Stage_Slot;

class UIPopup_Stage : public UIPopupBase {
public:
    static constexpr float SCROLL_DELAY = 1;
    static constexpr float SCROLL_TIME = 5;

    void Open(int nextStageID);
    bool IsPlaying() const { return _isPlaying; }
    // Where the strip starts and ends for a stage at `index` of the stage list.
    static float StartY(int index, int spacing) { return static_cast<float>(index * spacing); }
    static float EndY(int index, int spacing) { return static_cast<float>((index + 1) * spacing); }

    template <class F> static void Describe(F& f) {
        UIPopupBase::Describe(f);
        f.Field("_slots", &UIPopup_Stage::_slots)
            .Field("_content", &UIPopup_Stage::_content)
            .Field("_spacing", &UIPopup_Stage::_spacing);
    }

private:
    using UIPopupBase::Open;
    void OnTravelEnd(int nextStageID, int leftStageID);

    std::vector<engine::Ref<UIPopup_Stage_Slot>> _slots; // not used by the travel
    engine::Ref<engine::RectTransform> _content;
    int _spacing = -1400;
    bool _isPlaying = false;
};

} // namespace game
