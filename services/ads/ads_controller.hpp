#pragma once
// The one ad controller of the main scene: sets the advertising SDK up, owns the banner and the
// two interstitials, and turns the SDK's notifications into bound events.
#include "engine/core/component.hpp"
#include "engine/meta/asset_ref.hpp"
#include "engine/meta/bound_event.hpp"
#include "services/ads/ads_settings.hpp"

class AdsController : public engine::Component {
public:
    engine::meta::AssetRef<AdsSettings> adsCodes;
    engine::BoundEvent OnAdLoadedP, OnAdClosedP, OnAdOpeningP, OnAdFailedToLoadP, OnAdLeavingApplicationP;
    engine::BoundEvent OnAdLoadedL, OnAdClosedL, OnAdOpeningL, OnAdFailedToLoadL, OnAdLeavingApplicationL;
    bool initializeBanner = false;

    const engine::meta::AssetRef<AdsSettings>& AdsCodes() const { return adsCodes; }
    void SetAdsCodes(const engine::meta::AssetRef<AdsSettings>& codes) { adsCodes = codes; }
};
