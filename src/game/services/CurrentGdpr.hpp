#pragma once
// The consent rules over the consent strings the ads service stores (one
// character per purpose or vendor, "1" for yes, position n from 1). Nothing
// fills the strings; the game does not run the consent step.
#include <string>
#include <string_view>
#include <vector>

namespace game {

class CurrentGdpr {
public:
    static bool _isGdprOn;
    static std::string _purposeConsent, _vendorConsent, _vendorLi, _purposeLi, _partnerConsent;

    static constexpr int VENDOR_ID = 755;

    static void SetData() {}
    static bool IsGDPR() { return _isGdprOn; }
    static bool HasAttribute(std::string_view input, int index);
    static bool HasConsentFor(const std::vector<int>& purposes, std::string_view purposeConsent,
                              bool hasVendorConsent);
    static bool HasConsentOrLegitimateInterestFor(const std::vector<int>& purposes,
                                                  std::string_view purposeConsent, std::string_view purposeLI,
                                                  bool hasVendorConsent, bool hasVendorLegitInterest);
    static bool CanAdShow();
    static bool CanShowPersonalizedAds();
    static bool IsPartnerConsent(std::string_view partnerId);
};

} // namespace game
