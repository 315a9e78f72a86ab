#pragma once
// The ad network that runs on this machine, one per world (its SdkSystem owns it): loads resolve
// after a delay on the unscaled clock, filled or not by a fill rate drawn from the world's random
// generator; banners and the showing interstitial are drawn over the app from the creatives in
// assets/ads/.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/sdk/ads.hpp"

namespace engine::platform {
class Platform;
}

namespace engine::sdk::ads {

// A settings asset (assets/settings/AdsBackend.json).
struct AdsBackendSettings {
    float fillRate = 1;   // share of loads that are filled, 0 to 1
    float loadDelay = 1;  // seconds from a request to its outcome
    std::string failureMessage = "No fill";
    std::vector<std::string> banners;                // asset paths, taking turns per load
    std::vector<std::string> interstitialsPortrait;  // paired by index with the landscape ones
    std::vector<std::string> interstitialsLandscape;
    std::string closeButton;
};

class OfflineAdNetwork : public std::enable_shared_from_this<OfflineAdNetwork> {
  public:
    // Reads assets/settings/AdsBackend.json when the record type is registered, otherwise keeps
    // the defaults.
    explicit OfflineAdNetwork(World& world);
    OfflineAdNetwork(const OfflineAdNetwork&) = delete;
    OfflineAdNetwork& operator=(const OfflineAdNetwork&) = delete;

    void SetSettings(const AdsBackendSettings& settings) { settings_ = settings; }
    const AdsBackendSettings& settings() const { return settings_; }

    // Advances the network's clock, resolves due loads and delivers queued notifications.
    void Pump(double unscaledDelta);
    // Everything back to a fresh start: no ads, not initialised, clock at 0 (tests).
    void Reset();

    // Draws the banners and the showing interstitial.
    void Draw(platform::Platform& platform);
    // Takes every pointer sample while an interstitial shows; the close button closes it.
    bool FilterPointer(const PointerInput& p);
    // Takes every key press while an interstitial shows; the back key closes it.
    bool FilterKey(int code);

    // The interstitial on screen, if any.
    InterstitialAd* showingInterstitial() const { return showing_.get(); }
    std::vector<std::shared_ptr<BannerView>> liveBanners() const;
    // Where the close button is, in canvas units.
    static Rect CloseButtonRect(Vec2 canvasSize);
    double now() const { return now_; }

    // --- used by the ad classes ---------------------------------------------------------------
    void Track(const std::shared_ptr<Ad>& ad);
    void StartLoad(Ad& ad, const AdRequest& request, const char* kind);
    void Notify(Ad& ad, AdNotification Ad::*which, AdEventArgs args = {});
    void SetShowing(std::shared_ptr<InterstitialAd> ad) { showing_ = std::move(ad); }
    void ClearShowing(const InterstitialAd* ad);

    std::string appId;
    bool initialized = false;
    bool pauseOnBackground = false;

  private:
    std::string PickCreative(const std::vector<std::string>& list, int& index);

    struct Pending {
        std::shared_ptr<Ad> ad;  // kept alive until told, even once its owner let it go
        AdNotification Ad::*which;
        AdEventArgs args;
    };
    World& world_;
    AdsBackendSettings settings_;
    std::vector<std::weak_ptr<Ad>> ads_;
    std::vector<Pending> queue_;
    std::shared_ptr<InterstitialAd> showing_;
    double now_ = 0;
    std::size_t nextCreative_ = 0;
    bool closePressed_ = false;
    bool bodyPressed_ = false;
};

}  // namespace engine::sdk::ads
