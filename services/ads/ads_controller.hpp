#pragma once
// The one ad controller of the main scene: sets the advertising SDK up, owns the banner and the
// two interstitials, and turns the SDK's notifications into bound events.
//
// Hooks stay inline so the app shell, which only looks this type up, links without us.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/meta/asset_ref.hpp"
#include "engine/meta/bound_event.hpp"
#include "engine/sdk/ads.hpp"
#include "services/ads/ads_settings.hpp"

class AdsController : public engine::Component {
  public:
    using AdPosition = engine::sdk::ads::AdPosition;

    engine::meta::AssetRef<AdsSettings> adsCodes;
    engine::BoundEvent OnAdLoadedP, OnAdClosedP, OnAdOpeningP, OnAdFailedToLoadP, OnAdLeavingApplicationP;
    engine::BoundEvent OnAdLoadedL, OnAdClosedL, OnAdOpeningL, OnAdFailedToLoadL, OnAdLeavingApplicationL;
    std::shared_ptr<engine::sdk::ads::BannerView> bannerView;
    std::shared_ptr<engine::sdk::ads::InterstitialAd> interstitialP, interstitialL;
    std::string appId;
    engine::sdk::ads::AdRequest request;
    std::string adUnitIdBanner;
    bool initializeBanner = false;

    const engine::meta::AssetRef<AdsSettings>& AdsCodes() const { return adsCodes; }
    void SetAdsCodes(const engine::meta::AssetRef<AdsSettings>& codes) { adsCodes = codes; }

    void Awake() override { SetUp(); }

    void RequestBanner();
    void RequestInterstitialPortrait();
    void RequestInterstitialLandscape();
    void ShowInterstitialPortrait();
    void ShowInterstitialLandscape();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void BannerFixedPosition(AdPosition adPosition);
    // Scene data passes the position's number.
    void BannerFixedPositionIndex(int adPosition) {
        BannerFixedPosition(static_cast<AdPosition>(adPosition));
    }
    void BannerCustomPosition(engine::Vec2 adPosition);

    engine::sdk::ads::AdRequest Request() const;

    // While any holder holds them (the grown-ups' screens, the rest screen) no ad shows: the
    // banner hides, a showing interstitial closes and none opens. When the last lets go the
    // banner comes back if the screens under asked for it meanwhile. A holder that is destroyed
    // lets go by itself at the next call.
    void HoldAds(const engine::Component& holder);
    void ReleaseAds(const engine::Component& holder);
    bool adsHeld() const;

    // The banner is loaded, not hidden and not destroyed: what the child sees.
    bool bannerShown() const;
    bool interstitialShowing() const;

    std::string InitializeAppId() const;
    static std::string InitializeTestAppId();
    std::string InitializeBanner() const;
    static std::string InitializeTestBanner();
    std::string InitializeInterstitial() const;
    static std::string InitializeTestInterstitial();

    using Sender = engine::sdk::ads::Ad;
    using Args = engine::sdk::ads::AdEventArgs;
    void HandleOnAdLoadedP(Sender& sender, const Args& args);
    void HandleOnAdFailedToLoadP(Sender& sender, const Args& args);
    void HandleOnAdOpenedP(Sender& sender, const Args& args);
    void HandleOnAdClosedP(Sender& sender, const Args& args);
    void HandleOnAdLeavingApplicationP(Sender& sender, const Args& args);
    void HandleOnAdLoadedL(Sender& sender, const Args& args);
    void HandleOnAdFailedToLoadL(Sender& sender, const Args& args);
    void HandleOnAdOpenedL(Sender& sender, const Args& args);
    void HandleOnAdClosedL(Sender& sender, const Args& args);
    void HandleOnAdLeavingApplicationL(Sender& sender, const Args& args);

    // The test-mode application id and the test devices every request lists, build settings.
    static constexpr const char* kTestAppId = "ca-app-pub-7305192847263104~5820417396";
    static constexpr const char* kTestBannerUnit = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestDevices[7] = {
        "SIMULATOR",
        "5f0c3a9e1b7d4c2a8e6f0b9d3c1a7e5f",
        "a83d27c6f1e94b0d5c72e8a1b6f3d940",
        "9C4E1A7B3F2D8E6C0A5B9D1F7E3C2A84",
        "E17B5D9A2C6F40E8B3D1A7C95F2E6B0D",
        "3A9F6C2E8D1B47F0A5E3C9D6B2F8A147",
        "D0B8E4A26F9C13E7B5A0D8F4C2E6A93B",
    };

  private:
    void SetUp();
    engine::sdk::ads::OfflineAdNetwork& Network();
    // The network of the world the controller woke in, for getters that scene tools also call
    // on a controller that is in no world.
    std::weak_ptr<engine::sdk::ads::OfflineAdNetwork> network_;
    bool HeldBack(const char* what) const;
    // On a day whose time is used up nothing is requested; what was put off is requested once
    // the ads may show again.
    bool PutOff(const char* what);
    void RequestPutOff();
    bool bannerPutOff_ = false, portraitPutOff_ = false, landscapePutOff_ = false;
    mutable std::vector<engine::Handle<const engine::Component>> holders_;
    bool bannerWanted_ = true;
    std::shared_ptr<engine::sdk::ads::InterstitialAd> MakeInterstitial(bool portrait);
    bool UseTestIds() const;
};
