#pragma once
// The guide quest panel: the current step's icons, text, progress ("3/10"
// and a bar), its cost (BUILD and UPGRADE steps: what is still to pay, green
// while the player has it, red otherwise), a claim and a search button.
// When a new step becomes current the panel first plays its completion
// display: the bar fills in 0.5 s, the label reads "Complete!", the effect
// plays and the panel punches; then it shows the new step (or hides when the
// line is over or the next step belongs to another stage). The panel stays
// registered with the event bus while hidden, so a GUIDE event shows it again.
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Signal.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/system/EventListenerBehaviour.hpp"

namespace game {

class SpecGuide;

class UIMain_Guide : public EventListenerBehaviour {
public:
    static constexpr float FILL_DURATION = 0.5f;
    static constexpr float PUNCH = 0.3f;
    static constexpr float PUNCH_DURATION = 0.5f;
    static constexpr engine::Color ENOUGH_COLOR{0, 1, 0, 1};
    static constexpr engine::Color NOT_ENOUGH_COLOR{1, 0, 0, 1};

    void Refresh();
    void OnClickClaim();
    void OnClickSearch();

    bool IsFxPlaying() const { return _isFxPlaying; }
    int LastGuideIndex() const { return _lastGuideIndex; }
    // How many completion displays have started.
    int CompletionCount() const { return _completionCount; }

    void OnStart() override;
    void OnAfterFrame() override;
    void OnDestroyed() override;
    void OnEventNotify(EVENT_TYPE eventType, const EventMessage& msg) override;

    template <class F> static void Describe(F& f) {
        EventListenerBehaviour::Describe(f);
        f.Field("_txtDesc", &UIMain_Guide::_txtDesc)
            .Field("_txtProgress", &UIMain_Guide::_txtProgress)
            .Field("_sliderProgress", &UIMain_Guide::_sliderProgress)
            .Field("_goCost", &UIMain_Guide::_goCost)
            .Field("_txtCost", &UIMain_Guide::_txtCost)
            .Field("_imgIcon", &UIMain_Guide::_imgIcon)
            .Field("_imgSubIcon", &UIMain_Guide::_imgSubIcon)
            .Field("_goComplete", &UIMain_Guide::_goComplete)
            .Field("_goSearch", &UIMain_Guide::_goSearch)
            .Field("_psClear", &UIMain_Guide::_psClear)
            .Field("_btnClaim", &UIMain_Guide::_btnClaim)
            .Field("_btnSearch", &UIMain_Guide::_btnSearch);
    }

private:
    void Show(bool show);
    void ShowCurrent(const SpecGuide& row);
    void StartCompletion(const SpecGuide& row);
    void RefreshCost();
    static void SetActive(engine::Object* o, bool active) {
        if (o) o->SetActive(active);
    }

    engine::Ref<engine::Text> _txtDesc;
    engine::Ref<engine::Text> _txtProgress;
    engine::Ref<engine::Slider> _sliderProgress;
    engine::Ref<engine::Object> _goCost;
    engine::Ref<engine::Text> _txtCost;
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Image> _imgSubIcon;
    engine::Ref<engine::Object> _goComplete;
    engine::Ref<engine::Object> _goSearch;
    engine::Ref<engine::Object> _psClear;
    engine::Ref<engine::Button> _btnClaim;
    engine::Ref<engine::Button> _btnSearch;
    int _lastGuideIndex = -1;
    bool _isFxPlaying = false;
    int _completionCount = 0;
    bool _missingLogged = false;
    engine::TweenPtr _fillTween;
    // The widgets' listeners; they end with this component.
    engine::Connection _claimClick;
    engine::Connection _searchClick;
};

} // namespace game
