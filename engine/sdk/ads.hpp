#pragma once
// The advertising SDK as the app sees it: banners, interstitials, requests and the one-time
// set-up. The offline network behind it serves local creatives after a configurable delay and
// draws them over the app; notifications arrive on the main loop, never inside a call.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"

namespace engine::sdk::ads {

// The SDK's fixed banner places, stored by scene data as their numbers.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

// A banner size in canvas units.
struct AdSize {
    int width = 0;
    int height = 0;
    bool operator==(const AdSize&) const = default;

    // The anchored adaptive size for a full-width banner. Canvas units are turned into the
    // density-independent units ad sizes are ruled in at 3 units to one (1080 canvas units are a
    // 360-wide phone). Height = width / 320 * 50, at least 50 and at most 90; in landscape also at
    // most 15% of the screen height (but never under 50), so a wide screen keeps its content.
    static AdSize AnchoredAdaptive(ScreenOrientation orientation, int width);
    static constexpr int kUnitsPerDp = 3;
};

class AdRequest {
  public:
    class Builder {
      public:
        Builder& AddTestDevice(std::string id) {
            devices_.push_back(std::move(id));
            return *this;
        }
        Builder& TagForChildDirectedTreatment(bool on) {
            childDirected_ = on;
            return *this;
        }
        AdRequest Build() const { return AdRequest(devices_, childDirected_); }

      private:
        std::vector<std::string> devices_;
        bool childDirected_ = false;
    };

    AdRequest() = default;
    const std::vector<std::string>& testDevices() const { return testDevices_; }
    bool childDirected() const { return childDirected_; }
    // "test devices [A, B], child-directed true": how a request is written to the app log.
    std::string Describe() const;

  private:
    AdRequest(std::vector<std::string> devices, bool childDirected)
        : testDevices_(std::move(devices)), childDirected_(childDirected) {}
    std::vector<std::string> testDevices_;
    bool childDirected_ = false;
};

// What a notification carries; only failures have a message.
struct AdEventArgs {
    std::string message;
};

class Ad;
class OfflineAdNetwork;
using AdNotification = Event<Ad&, const AdEventArgs&>;

enum class AdState { Idle, Loading, Loaded, Failed, Showing, Destroyed };

// What banners and interstitials share: a unit id, a load and the five notifications.
class Ad : public std::enable_shared_from_this<Ad> {
  public:
    virtual ~Ad();
    const std::string& unitId() const { return unitId_; }
    AdState state() const { return state_; }
    // Sends the request to the network; the outcome arrives on a later frame. Loading again
    // replaces the pending load.
    void LoadAd(const AdRequest& request);
    // The creative the network served, for drawing (empty until loaded).
    const std::string& creative() const { return creative_; }

    AdNotification OnAdLoaded, OnAdFailedToLoad, OnAdOpening, OnAdClosed, OnAdLeavingApplication;

  protected:
    Ad(OfflineAdNetwork& network, std::string unitId);
    virtual const char* kind() const = 0;
    // Null once the network's world is gone: the ad then does nothing.
    std::shared_ptr<OfflineAdNetwork> network() const { return network_.lock(); }
    AdState state_ = AdState::Idle;

  private:
    friend class OfflineAdNetwork;
    std::weak_ptr<OfflineAdNetwork> network_;
    std::string unitId_;
    double dueAt_ = 0;  // unscaled network time the pending load resolves at
    std::string creative_;
    int creativeIndex_ = 0;
};

class BannerView final : public Ad {
  public:
    // Made through Create, so the network can track it weakly.
    static std::shared_ptr<BannerView> Create(OfflineAdNetwork& network, std::string unitId, AdSize size,
                                              AdPosition position);
    ~BannerView() override;

    void Show();
    void Hide();
    // Gone for good: not drawn, never loads again.
    void Destroy();
    void SetPosition(AdPosition position);
    // The banner's centre at (x, y) in canvas units (origin at the centre, y up).
    void SetPosition(int x, int y);

    AdSize size() const { return size_; }
    bool visible() const { return visible_; }
    bool hasCustomPosition() const { return custom_; }
    AdPosition position() const { return position_; }
    Vec2 customPosition() const { return customPosition_; }
    // Where the banner is drawn, in canvas units, for the canvas of the given size.
    Rect CanvasRect(Vec2 canvasSize) const;

  private:
    BannerView(OfflineAdNetwork& network, std::string unitId, AdSize size, AdPosition position)
        : Ad(network, std::move(unitId)), size_(size), position_(position) {}
    const char* kind() const override { return "banner"; }
    AdSize size_;
    AdPosition position_;
    Vec2 customPosition_;
    bool custom_ = false;
    bool visible_ = true;
};

class InterstitialAd final : public Ad {
  public:
    static std::shared_ptr<InterstitialAd> Create(OfflineAdNetwork& network, std::string unitId);
    ~InterstitialAd() override;

    bool IsLoaded() const { return state() == AdState::Loaded; }
    // Shows a loaded ad full screen over the app; it then takes every touch until its close
    // button is tapped. A shown ad no longer counts as loaded. Does nothing unless loaded.
    void Show();
    bool showing() const { return state() == AdState::Showing; }
    // What the close button does (tests and the back key).
    void Close();
    // What a tap on the creative does: the child would leave for the advertiser's page.
    void Click();
    void Destroy();

  private:
    InterstitialAd(OfflineAdNetwork& network, std::string unitId) : Ad(network, std::move(unitId)) {}
    const char* kind() const override { return "interstitial"; }
};

// The SDK's one-time set-up, of the network of one world.
class MobileAds {
  public:
    static void Initialize(OfflineAdNetwork& network, const std::string& appId);
    static bool initialized(const OfflineAdNetwork& network);
    static const std::string& appId(const OfflineAdNetwork& network);
    // An iOS option: the app pauses while a full-screen ad shows. Kept for the app to read back.
    static void SetiOSAppPauseOnBackground(OfflineAdNetwork& network, bool pause);
    static bool iOSAppPauseOnBackground(const OfflineAdNetwork& network);
};

}  // namespace engine::sdk::ads
