/*
 * Binds each field of the ad settings struct to a string key and gives the two numeric fields
 * their ranges; until it has run, a newly made OfflineAdNetwork keeps the struct's default values.
 */
#include "engine/sdk/register.hpp"

#include "engine/meta/codec.hpp"
#include "engine/sdk/offline_ads.hpp"

namespace engine::sdk {

void RegisterSdkTypes() {
    using ads::AdsBackendSettings;
    // Range follows the field it bounds, so the two calls move together.
    meta::Register<AdsBackendSettings>("AdsBackendSettings")
        .Field("fillRate", &AdsBackendSettings::fillRate)
        .Range(0, 1)
        .Field("loadDelay", &AdsBackendSettings::loadDelay)
        .Range(0, 60)
        .Field("failureMessage", &AdsBackendSettings::failureMessage)
        .Field("banners", &AdsBackendSettings::banners)
        .Field("interstitialsPortrait", &AdsBackendSettings::interstitialsPortrait)
        .Field("interstitialsLandscape", &AdsBackendSettings::interstitialsLandscape)
        .Field("closeButton", &AdsBackendSettings::closeButton);
}

}  // namespace engine::sdk
