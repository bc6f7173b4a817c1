#pragma once
// The short notice before an interstitial ad: it stays 2 s of game time with
// the back key locked, then closes itself, lets the back key go and asks the
// ads for the interstitial.
#include "engine/core/Registry.hpp"
#include "game/ui/popup/UIPopupBase.hpp"

namespace game {

class UIPopup_Interstitial : public UIPopupBase {
public:
    static constexpr float NOTICE_TIME = 2;

    void Open() override;
    void ShowInterstitial();

    template <class F> static void Describe(F& f) { UIPopupBase::Describe(f); }
};

} // namespace game
