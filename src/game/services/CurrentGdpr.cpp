/*
 * Answers whether ads, or personalized ads, may be shown under the stored consent strings.
 * CanAdShow and CanShowPersonalizedAds look up the vendor's two flags, then test lists of purposes
 * through the two HasConsent helpers, which read single positions with HasAttribute. The strings
 * are shared static state, read afresh on each call.
 */
#include "game/services/CurrentGdpr.hpp"

namespace game {

bool CurrentGdpr::_isGdprOn = false;
std::string CurrentGdpr::_purposeConsent;
std::string CurrentGdpr::_vendorConsent;
std::string CurrentGdpr::_vendorLi;
std::string CurrentGdpr::_purposeLi;
std::string CurrentGdpr::_partnerConsent;

// Positions count from 1: for "0100", index 2 reads input[1] and gives true. An index below 1 or
// past the end gives false.
bool CurrentGdpr::HasAttribute(std::string_view input, int index) {
    return index >= 1 && input.size() >= static_cast<size_t>(index) &&
           input[static_cast<size_t>(index) - 1] == '1';
}

bool CurrentGdpr::HasConsentFor(const std::vector<int>& purposes, std::string_view purposeConsent,
                                bool hasVendorConsent) {
    if (!hasVendorConsent) return false;
    for (int p : purposes)
        if (!HasAttribute(purposeConsent, p)) return false;
    return true;
}

// Each purpose may rest on a different basis. With both vendor flags true, purposes {2, 7},
// consent "01" and interest "0000001", 2 passes by consent and 7 by interest. Without the vendor's
// interest flag, 7 fails and so does the whole check.
bool CurrentGdpr::HasConsentOrLegitimateInterestFor(const std::vector<int>& purposes,
                                                    std::string_view purposeConsent,
                                                    std::string_view purposeLI, bool hasVendorConsent,
                                                    bool hasVendorLegitInterest) {
    for (int p : purposes) {
        const bool byInterest = HasAttribute(purposeLI, p) && hasVendorLegitInterest;
        const bool byConsent = HasAttribute(purposeConsent, p) && hasVendorConsent;
        if (!byInterest && !byConsent) return false;
    }
    return true;
}

bool CurrentGdpr::CanAdShow() {
    const bool vendorConsent = HasAttribute(_vendorConsent, VENDOR_ID);
    const bool vendorLi = HasAttribute(_vendorLi, VENDOR_ID);
    return HasConsentOrLegitimateInterestFor({2, 7, 9, 10}, _purposeConsent, _purposeLi, vendorConsent,
                                             vendorLi);
}

// Stricter than CanAdShow: purposes 1, 3 and 4 need consent, and legitimate interest does not
// count for them.
bool CurrentGdpr::CanShowPersonalizedAds() {
    const bool vendorConsent = HasAttribute(_vendorConsent, VENDOR_ID);
    const bool vendorLi = HasAttribute(_vendorLi, VENDOR_ID);
    return HasConsentFor({1, 3, 4}, _purposeConsent, vendorConsent) &&
           HasConsentOrLegitimateInterestFor({2, 7, 9, 10}, _purposeConsent, _purposeLi, vendorConsent,
                                             vendorLi);
}

bool CurrentGdpr::IsPartnerConsent(std::string_view partnerId) {
    return !partnerId.empty() && _partnerConsent.find(partnerId) != std::string::npos;
}

} // namespace game
