/*
 * Runs one banner and two interstitials through the world's ad network. SetUp queues the first
 * requests and then initialises the SDK. Requesting and showing are gated separately: PutOff stops
 * requests on a day whose time is used up, and HeldBack stops interstitials from opening while a
 * holder is registered. When the last holder lets go through ReleaseAds, the requests that were
 * put off are made and a wanted banner returns. Notifications of an interstitial travel through a
 * handle to the P or L handlers, which log them and raise the matching bound event.
 */
#include "services/ads/ads_controller.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/sdk/main_loop.hpp"
#include "engine/sdk/offline_ads.hpp"
#include "services/parents/parents_store.hpp"

namespace ads = engine::sdk::ads;

// Missing settings count as test mode: the real units are used only when adsCodes is set and its
// testAds is off.
bool AdsController::UseTestIds() const {
    return !adsCodes || adsCodes->testAds;
}

std::string AdsController::InitializeAppId() const {
    return adsCodes ? adsCodes->AndroidId : std::string();
}
std::string AdsController::InitializeTestAppId() {
    return kTestAppId;
}
std::string AdsController::InitializeBanner() const {
    // Only the first listed unit is used. Without settings, or with an empty list, the result is
    // an empty string.
    return adsCodes && !adsCodes->bannersAndroid.empty() ? adsCodes->bannersAndroid[0] : std::string();
}
std::string AdsController::InitializeTestBanner() {
    return kTestBannerUnit;
}
std::string AdsController::InitializeInterstitial() const {
    return adsCodes && !adsCodes->interstitialsAndroid.empty() ? adsCodes->interstitialsAndroid[0]
                                                               : std::string();
}
std::string AdsController::InitializeTestInterstitial() {
    return kTestInterstitialUnit;
}

// Needs a world. The weak pointer is renewed on each call, so interstitialShowing can later ask
// the network without touching world().
ads::OfflineAdNetwork& AdsController::Network() {
    auto& net = engine::sdk::AdNetworkOf(world());
    network_ = net.weak_from_this();
    return net;
}

void AdsController::SetUp() {
    auto& net = Network();
    appId = adsCodes && adsCodes->testAds ? InitializeTestAppId() : InitializeAppId();
    ads::MobileAds::SetiOSAppPauseOnBackground(net, true);
    if (initializeBanner) RequestBanner();
    // Only the portrait interstitial is requested at set-up. A landscape one needs its own
    // RequestInterstitialLandscape call before ShowInterstitialLandscape does anything.
    RequestInterstitialPortrait();
    // The requests above wait in the SDK until it is initialised here.
    ads::MobileAds::Initialize(net, appId);
}

// The banner and both interstitials load with a request built here, so the child-directed tag and
// the test devices apply to all of them.
ads::AdRequest AdsController::Request() const {
    ads::AdRequest::Builder b;
    for (const char* device : kTestDevices) b.AddTestDevice(device);
    return b.TagForChildDirectedTreatment(true).Build();
}

bool AdsController::bannerShown() const {
    return bannerView && bannerView->visible() && bannerView->state() == ads::AdState::Loaded;
}

// Reads false when Network() was never called or the network is gone. It asks the network and not
// the fields, because the ad on screen may already have been replaced in its field.
bool AdsController::interstitialShowing() const {
    auto net = network_.lock();
    return net && net->showingInterstitial() != nullptr;
}

// A holder is listed once however often it calls, so a single ReleaseAds undoes repeated holds.
// The earlier state is read before the holder is added, so that hiding and closing happen only
// when the first holder arrives.
void AdsController::HoldAds(const engine::Component& holder) {
    const bool wasHeld = adsHeld();
    for (const auto& h : holders_)
        if (h.Get() == &holder) return;
    holders_.emplace_back(&holder);
    if (wasHeld) return;
    engine::log::Info("ads held back while {} shows", holder.gameObject().name);
    // bannerWanted_ is left alone here: ReleaseAds reads it to decide whether the banner comes
    // back.
    if (bannerView) bannerView->Hide();
    // The one on screen is no longer ours to reach by field: a fresh one was requested as it opened.
    if (auto showing = Network().showingInterstitial()) showing->Close();
}

void AdsController::ReleaseAds(const engine::Component& holder) {
    // The erase must run before adsHeld() is asked. With holders A and B, releasing A removes one
    // entry but B still holds, so nothing more happens; releasing B empties the list and goes on.
    // A component that held nothing erases 0 entries and changes nothing.
    if (std::erase_if(holders_, [&](const auto& h) { return h.Get() == &holder; }) == 0 || adsHeld()) return;
    engine::log::Info("ads may show again");
    // Comes before the banner is looked at, since RequestBanner may create or replace bannerView.
    RequestPutOff();
    if (bannerView && bannerWanted_) bannerView->Show();
}

// True means the request must be skipped. Callers store the answer in their own put-off flag, so a
// later request that is let through also clears the flag.
bool AdsController::PutOff(const char* what) {
    if (!parents::DayUsedUp(world().settings(), world().wallClock().Now().date)) return false;
    engine::log::Info("{} not requested: today's time is used up", what);
    return true;
}

// The day is checked once up front, so a day still used up leaves the flags set and does not log
// each skipped request again.
void AdsController::RequestPutOff() {
    if (!(bannerPutOff_ || portraitPutOff_ || landscapePutOff_) ||
        parents::DayUsedUp(world().settings(), world().wallClock().Now().date))
        return;
    if (bannerPutOff_) RequestBanner();
    if (portraitPutOff_) RequestInterstitialPortrait();
    if (landscapePutOff_) RequestInterstitialLandscape();
}

// Although const, this drops the holders that have been destroyed, whose handles read as empty;
// holders_ is mutable for that. A dead holder therefore can't keep the ads back.
bool AdsController::adsHeld() const {
    std::erase_if(holders_, [](const auto& h) { return !h.Get(); });
    return !holders_.empty();
}

bool AdsController::HeldBack(const char* what) const {
    if (!adsHeld()) return false;
    engine::log::Info("{} not shown: ads are held back", what);
    return true;
}

void AdsController::RequestBanner() {
    bannerPutOff_ = PutOff("banner");
    if (bannerPutOff_) return;
    adUnitIdBanner = UseTestIds() ? InitializeTestBanner() : InitializeBanner();
    const auto& screen = world().screen();
    // The width is the canvas width cut to a whole number, taken at the time of the request. A
    // later change of canvas size needs a new request to be followed.
    const auto size =
        ads::AdSize::AnchoredAdaptive(screen.orientation(), static_cast<int>(screen.canvasSize().x));
    // The old banner is destroyed before its successor is created, so the replaced view is not
    // left behind.
    if (bannerView) bannerView->Destroy();
    bannerView = ads::BannerView::Create(Network(), adUnitIdBanner, size, ads::AdPosition::Top);
    request = Request();
    bannerView->LoadAd(request);
    // A new request counts as wanting the banner, even after HideBanner. While ads are held it
    // still loads but stays hidden until ReleaseAds.
    bannerWanted_ = true;
    if (adsHeld())
        bannerView->Hide();
    else
        bannerView->Show();
}

std::shared_ptr<ads::InterstitialAd> AdsController::MakeInterstitial(bool portrait) {
    const std::string unit = UseTestIds() ? InitializeTestInterstitial() : InitializeInterstitial();
    auto ad = ads::InterstitialAd::Create(Network(), unit);
    // The controller may go before a notification does: a handle reads as empty then.
    engine::Handle<AdsController> self(this);
    using Handler = void (AdsController::*)(Sender&, const Args&);
    // Subscribes one member function to one notification. The five subscriptions are made before
    // LoadAd, so even a notification raised during loading finds its handler.
    auto wire = [&](ads::AdNotification& n, Handler h) {
        n.Subscribe([self, h](Sender& s, const Args& a) {
            if (AdsController* c = self.Get()) (c->*h)(s, a);
        });
    };
    wire(ad->OnAdLoaded, portrait ? &AdsController::HandleOnAdLoadedP : &AdsController::HandleOnAdLoadedL);
    wire(ad->OnAdFailedToLoad,
         portrait ? &AdsController::HandleOnAdFailedToLoadP : &AdsController::HandleOnAdFailedToLoadL);
    wire(ad->OnAdOpening, portrait ? &AdsController::HandleOnAdOpenedP : &AdsController::HandleOnAdOpenedL);
    wire(ad->OnAdClosed, portrait ? &AdsController::HandleOnAdClosedP : &AdsController::HandleOnAdClosedL);
    wire(ad->OnAdLeavingApplication, portrait ? &AdsController::HandleOnAdLeavingApplicationP
                                              : &AdsController::HandleOnAdLeavingApplicationL);
    ad->LoadAd(Request());
    return ad;
}

void AdsController::RequestInterstitialPortrait() {
    portraitPutOff_ = PutOff("portrait interstitial");
    if (portraitPutOff_) return;
    // An interstitial on screen is not destroyed, only dropped from its field; HoldAds can still
    // close it through the network.
    if (interstitialP && !interstitialP->showing()) interstitialP->Destroy();
    interstitialP = MakeInterstitial(true);
}

void AdsController::RequestInterstitialLandscape() {
    landscapePutOff_ = PutOff("landscape interstitial");
    if (landscapePutOff_) return;
    if (interstitialL && !interstitialL->showing()) interstitialL->Destroy();
    interstitialL = MakeInterstitial(false);
}

void AdsController::ShowInterstitialPortrait() {
    if (HeldBack("portrait interstitial")) return;
    if (interstitialP && interstitialP->IsLoaded()) interstitialP->Show();
    // Checked again after Show, so the replacement for an ad that has just been used is requested
    // while that ad is on screen. A missing ad is requested here too.
    if (!interstitialP || !interstitialP->IsLoaded()) RequestInterstitialPortrait();
}

void AdsController::ShowInterstitialLandscape() {
    // Unlike the portrait version, this does nothing when no landscape interstitial was ever
    // requested.
    if (!interstitialL || HeldBack("landscape interstitial")) return;
    if (interstitialL->IsLoaded()) interstitialL->Show();
    if (!interstitialL->IsLoaded()) RequestInterstitialLandscape();
}

void AdsController::ShowBanner() {
    // The wish is recorded even while ads are held, so that ReleaseAds can honour it.
    bannerWanted_ = true;
    if (bannerView && !adsHeld()) bannerView->Show();
}
void AdsController::HideBanner() {
    bannerWanted_ = false;
    if (bannerView) bannerView->Hide();
}
void AdsController::DestroyBanner() {
    if (!bannerView) return;
    bannerView->Destroy();
    // With the pointer empty, the other banner calls skip their work. Only a new RequestBanner
    // brings a banner back.
    bannerView.reset();
}
void AdsController::BannerFixedPosition(AdPosition adPosition) {
    if (bannerView) bannerView->SetPosition(adPosition);
}
void AdsController::BannerCustomPosition(engine::Vec2 adPosition) {
    if (!bannerView) return;
    // Fractions are cut towards zero: 12.9 becomes 12 and -3.7 becomes -3.
    bannerView->SetPosition(static_cast<int>(std::trunc(adPosition.x)),
                            static_cast<int>(std::trunc(adPosition.y)));
}

namespace {
// An event that was not set up is skipped, so a scene binds only those it needs.
void Raise(const engine::BoundEvent& e) {
    if (e.set) e.Invoke();
}
}  // namespace

// The P handlers serve the portrait interstitial and the L handlers the landscape one. Their log
// texts are the same, so the log alone does not tell which of the two was meant.
void AdsController::HandleOnAdLoadedP(Sender&, const Args&) {
    engine::log::Info("HandleAdLoaded event received");
    Raise(OnAdLoadedP);
}
// No retry is made here; another load starts with the next request or show call.
void AdsController::HandleOnAdFailedToLoadP(Sender&, const Args& args) {
    engine::log::Info("HandleFailedToReceiveAd event received with message: {}", args.message);
    Raise(OnAdFailedToLoadP);
}
void AdsController::HandleOnAdOpenedP(Sender&, const Args&) {
    engine::log::Info("HandleAdOpened event received");
    Raise(OnAdOpeningP);
}
void AdsController::HandleOnAdClosedP(Sender&, const Args&) {
    engine::log::Info("HandleAdClosed event received");
    Raise(OnAdClosedP);
}
void AdsController::HandleOnAdLeavingApplicationP(Sender&, const Args&) {
    engine::log::Info("HandleAdLeavingApplication event received");
    Raise(OnAdLeavingApplicationP);
}
void AdsController::HandleOnAdLoadedL(Sender&, const Args&) {
    engine::log::Info("HandleAdLoaded event received");
    Raise(OnAdLoadedL);
}
void AdsController::HandleOnAdFailedToLoadL(Sender&, const Args& args) {
    engine::log::Info("HandleFailedToReceiveAd event received with message: {}", args.message);
    Raise(OnAdFailedToLoadL);
}
void AdsController::HandleOnAdOpenedL(Sender&, const Args&) {
    engine::log::Info("HandleAdOpened event received");
    Raise(OnAdOpeningL);
}
void AdsController::HandleOnAdClosedL(Sender&, const Args&) {
    engine::log::Info("HandleAdClosed event received");
    Raise(OnAdClosedL);
}
void AdsController::HandleOnAdLeavingApplicationL(Sender&, const Args&) {
    engine::log::Info("HandleAdLeavingApplication event received");
    Raise(OnAdLeavingApplicationL);
}
