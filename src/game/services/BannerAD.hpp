#pragma once
// The banner unit: one banner view at the bottom of the screen, replaced by
// each request.
#include "game/services/ADUnitBase.hpp"

namespace game {

class BannerAD final : public ADUnitBase {
public:
    using ADUnitBase::ADUnitBase;
    ~BannerAD() override;

    void RequestBanner();
    void DestoryBanner();
    bool HasView() const { return _bannerView; }

private:
    bool _bannerView = false;
};

} // namespace game
