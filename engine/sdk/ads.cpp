/*
 * Imitates an ad SDK with local pictures. Ads and network refer to each other weakly, so either
 * may go first; the network holds strongly only the interstitial on screen and ads with queued
 * notifications. Loading an ad merely gives it a due time: Pump, fed with elapsed time, resolves
 * the loads that are due and then delivers the queue. Draw paints loaded banners with the
 * interstitial over them, and the two filters swallow input for as long as one is showing.
 */
#include "engine/sdk/ads.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/meta/registry.hpp"
#include "engine/meta/settings_asset.hpp"
#include "engine/platform/platform.hpp"
#include "engine/sdk/offline_ads.hpp"

namespace engine::sdk::ads {

// A width of 1080 is 360 dp; 360 * 50 / 320 = 56.25 rounds to 56, so the height is 168 units. A
// width of 1920 is 640 dp, whose 100 is clamped to 90, giving 270 units.
AdSize AdSize::AnchoredAdaptive(ScreenOrientation orientation, int width) {
    const int widthDp = width / kUnitsPerDp;
    int heightDp = std::clamp(static_cast<int>(std::lround(widthDp * 50.0 / 320.0)), 50, 90);
    if (IsLandscape(orientation)) {
        const int screenHeightDp = static_cast<int>(Screen::kCanvasShort) / kUnitsPerDp;
        // The floor of 50 is applied last and so beats the 15% cap: a screen 360 dp high caps the
        // banner at 54, while one of 300 dp would cap it at 45, which is raised to 50.
        heightDp = std::max(50, std::min(heightDp, screenHeightDp * 15 / 100));
    }
    return {width, heightDp * kUnitsPerDp};
}

std::string AdRequest::Describe() const {
    std::string devices;
    for (const auto& d : testDevices_) devices += (devices.empty() ? "" : ", ") + d;
    return fmt::format("test devices [{}], child-directed {}", devices, childDirected_);
}

// --- ads --------------------------------------------------------------------------------------

Ad::Ad(OfflineAdNetwork& network, std::string unitId)
    : network_(network.weak_from_this()), unitId_(std::move(unitId)) {}

Ad::~Ad() = default;

void Ad::LoadAd(const AdRequest& request) {
    if (auto net = network())
        net->StartLoad(*this, request, kind());
    else
        log::Warning("{} {} not loaded: its ad network is gone", kind(), unitId());
}

std::shared_ptr<BannerView> BannerView::Create(OfflineAdNetwork& network, std::string unitId, AdSize size,
                                               AdPosition position) {
    // The constructor is private, which rules out make_shared. The ad has to be owned by a
    // shared_ptr from the start, because Notify calls shared_from_this on it.
    std::shared_ptr<BannerView> b(new BannerView(network, std::move(unitId), size, position));
    network.Track(b);
    return b;
}

BannerView::~BannerView() = default;

void BannerView::Show() {
    visible_ = true;
}
void BannerView::Hide() {
    visible_ = false;
}

void BannerView::Destroy() {
    // This also drops a pending load, since Pump resolves only ads in the Loading state. A
    // notification already queued is still delivered.
    state_ = AdState::Destroyed;
    visible_ = false;
}

void BannerView::SetPosition(AdPosition position) {
    position_ = position;
    // The latest of the two SetPosition calls wins; the old coordinates stay stored but are
    // ignored while this flag is off.
    custom_ = false;
}

void BannerView::SetPosition(int x, int y) {
    customPosition_ = {static_cast<float>(x), static_cast<float>(y)};
    custom_ = true;
}

// The result's x and y are the lower-left corner. On a 1080 x 1920 canvas, a 1080 x 168 banner at
// Bottom gets x -540 and y -960; at Top its y is 960 - 168 = 792.
Rect BannerView::CanvasRect(Vec2 canvas) const {
    const float w = static_cast<float>(size_.width), h = static_cast<float>(size_.height);
    if (custom_) return {customPosition_.x - w / 2, customPosition_.y - h / 2, w, h};
    const float left = -canvas.x / 2, right = canvas.x / 2 - w, centreX = -w / 2;
    const float top = canvas.y / 2 - h, bottom = -canvas.y / 2, centreY = -h / 2;
    switch (position_) {
        case AdPosition::Top:
            return {centreX, top, w, h};
        case AdPosition::Bottom:
            return {centreX, bottom, w, h};
        case AdPosition::TopLeft:
            return {left, top, w, h};
        case AdPosition::TopRight:
            return {right, top, w, h};
        case AdPosition::BottomLeft:
            return {left, bottom, w, h};
        case AdPosition::BottomRight:
            return {right, bottom, w, h};
        case AdPosition::Center:
            return {centreX, centreY, w, h};
    }
    // Reached only when the stored number matches no enumerator; the banner then goes to the top
    // centre.
    return {centreX, top, w, h};
}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(OfflineAdNetwork& network, std::string unitId) {
    std::shared_ptr<InterstitialAd> i(new InterstitialAd(network, std::move(unitId)));
    network.Track(i);
    return i;
}

InterstitialAd::~InterstitialAd() = default;

void InterstitialAd::Show() {
    auto net = network();
    if (!IsLoaded() || !net) return;
    // A refused ad stays Loaded, so it can be shown once the other one has closed.
    if (net->showingInterstitial()) {
        log::Warning("interstitial {} not shown: another one is on screen", unitId());
        return;
    }
    state_ = AdState::Showing;
    net->SetShowing(std::static_pointer_cast<InterstitialAd>(shared_from_this()));
    log::Info("interstitial {} shown", unitId());
    // This only queues the event: handlers run in a later delivery by Pump, when the ad is already
    // registered as showing.
    net->Notify(*this, &Ad::OnAdOpening);
}

void InterstitialAd::Close() {
    if (state_ != AdState::Showing) return;
    // Leaving Showing first makes a second Close do nothing. The ad ends up Idle, so it has to be
    // loaded again before another Show.
    state_ = AdState::Idle;
    if (auto net = network()) {
        // Queued before ClearShowing, because the queue entry holds a strong reference that keeps
        // this ad alive when the network lets go of its own.
        net->Notify(*this, &Ad::OnAdClosed);
        net->ClearShowing(this);
    }
}

void InterstitialAd::Click() {
    if (state_ != AdState::Showing) return;
    // A children's app never opens a browser: the tap is only reported.
    if (auto net = network()) net->Notify(*this, &Ad::OnAdLeavingApplication);
}

void InterstitialAd::Destroy() {
    // Closing first frees the screen and queues OnAdClosed; the state is then overwritten, as
    // Close leaves it Idle.
    if (state_ == AdState::Showing) Close();
    state_ = AdState::Destroyed;
}

// --- set-up -----------------------------------------------------------------------------------

void MobileAds::Initialize(OfflineAdNetwork& net, const std::string& appId) {
    net.appId = appId;
    // Loads requested earlier kept their due times while the clock ran on, so those already due
    // resolve at the next Pump.
    net.initialized = true;
    log::Info("Mobile ads initialised with application id {}", appId);
}
bool MobileAds::initialized(const OfflineAdNetwork& net) {
    return net.initialized;
}
const std::string& MobileAds::appId(const OfflineAdNetwork& net) {
    return net.appId;
}
void MobileAds::SetiOSAppPauseOnBackground(OfflineAdNetwork& net, bool pause) {
    net.pauseOnBackground = pause;
}
bool MobileAds::iOSAppPauseOnBackground(const OfflineAdNetwork& net) {
    return net.pauseOnBackground;
}

// --- the offline network ----------------------------------------------------------------------

OfflineAdNetwork::OfflineAdNetwork(World& world) : world_(world) {
    // Without a registered type or a matching asset, the settings keep their default values.
    if (meta::Registry::Get().Find(typeid(AdsBackendSettings))) {
        auto asset = meta::LoadSettingsAsset("AdsBackend");
        if (auto* s = asset.As<AdsBackendSettings>()) settings_ = *s;
    }
}

void OfflineAdNetwork::Reset() {
    // Ads made before a reset are no longer tracked: even if the app still holds them, their loads
    // do not resolve and their banners are not drawn. The settings survive.
    ads_.clear();
    queue_.clear();
    showing_.reset();
    now_ = 0;
    appId.clear();
    initialized = false;
    pauseOnBackground = false;
    closePressed_ = bodyPressed_ = false;
    nextCreative_ = 0;
}

void OfflineAdNetwork::Track(const std::shared_ptr<Ad>& ad) {
    // Dead entries are swept whenever an ad is added, so the list doesn't grow with each ad ever
    // made.
    std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    ads_.push_back(ad);
}

std::vector<std::shared_ptr<BannerView>> OfflineAdNetwork::liveBanners() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (const auto& w : ads_)
        if (auto b = std::dynamic_pointer_cast<BannerView>(w.lock())) out.push_back(b);
    return out;
}

void OfflineAdNetwork::StartLoad(Ad& ad, const AdRequest& request, const char* kind) {
    log::Info("Ad request: {} unit {}, {}", kind, ad.unitId(), request.Describe());
    if (ad.state_ == AdState::Destroyed || ad.state_ == AdState::Showing) {
        log::Warning("{} {} cannot load now", kind, ad.unitId());
        return;
    }
    if (!initialized)
        log::Info("{} {} requested before the SDK was initialised; it loads once it is", kind, ad.unitId());
    // A loaded banner that is loaded again vanishes until the new load resolves, because Draw
    // accepts only the Loaded state.
    ad.state_ = AdState::Loading;
    // With the clock at 10 and a delay of 0.5, the load is due at 10.5. A negative delay counts as
    // 0, which makes it due at the next Pump.
    ad.dueAt_ = now_ + std::max(0.0f, settings_.loadDelay);
}

void OfflineAdNetwork::Notify(Ad& ad, AdNotification Ad::*which, AdEventArgs args) {
    queue_.push_back({ad.shared_from_this(), which, std::move(args)});
}

void OfflineAdNetwork::ClearShowing(const InterstitialAd* ad) {
    // The check keeps an ad that is not on screen from removing the one that is. Dropping the
    // press flags stops a touch begun on this ad from acting on a later one.
    if (showing_.get() == ad) showing_.reset();
    closePressed_ = bodyPressed_ = false;
}

// Creatives take turns rather than being drawn at random: the world's generator belongs to the
// games, and a seeded run must not change with the ads it happens to get.
std::string OfflineAdNetwork::PickCreative(const std::vector<std::string>& list, int& index) {
    if (list.empty()) return {};
    // One counter serves both kinds of ad: with three banners and two interstitials, a banner, an
    // interstitial and a banner loaded in turn get indices 0, 1 and 2.
    index = static_cast<int>(nextCreative_++ % list.size());
    return list[static_cast<std::size_t>(index)];
}

void OfflineAdNetwork::Pump(double unscaledDelta) {
    // Negative deltas are ignored, so the clock never runs backwards and due times stay reachable.
    now_ += std::max(0.0, unscaledDelta);
    // Loads wait for the set-up, as the SDK queues them until it is initialised.
    if (initialized) {
        // No app code runs inside this loop, as Notify only appends to the queue; the list
        // therefore can't change while it is walked.
        for (const auto& w : ads_) {
            auto ad = w.lock();
            if (!ad || ad->state_ != AdState::Loading || ad->dueAt_ > now_) continue;
            // Fill rates of 0 and 1 draw nothing, so games' random sequences stay put.
            const float fill = settings_.fillRate;
            const bool filled = fill >= 1 ? true : fill <= 0 ? false : world_.random().Value() < fill;
            if (!filled) {
                ad->state_ = AdState::Failed;
                Notify(*ad, &Ad::OnAdFailedToLoad, {settings_.failureMessage});
                continue;
            }
            ad->state_ = AdState::Loaded;
            const bool banner = dynamic_cast<BannerView*>(ad.get()) != nullptr;
            // Interstitials draw their index from the portrait list whatever the orientation; Draw
            // maps it onto the landscape list when needed.
            ad->creative_ = PickCreative(banner ? settings_.banners : settings_.interstitialsPortrait,
                                         ad->creativeIndex_);
            Notify(*ad, &Ad::OnAdLoaded);
        }
    }
    std::vector<Pending> due;
    // Swapped out first, because handlers may load, show or close ads and so queue more. Those
    // wait for the next Pump, while results of the loads above go out in this one.
    due.swap(queue_);
    for (auto& p : due) ((*p.ad).*(p.which)).Invoke(*p.ad, p.args);
}

Rect OfflineAdNetwork::CloseButtonRect(Vec2 canvas) {
    // On a 1080 x 1920 canvas the button's lower-left corner is at x 540 - 40 - 180 = 320 and y
    // 960 - 40 - 180 = 740, in the top right.
    constexpr float size = 180, margin = 40;
    return {canvas.x / 2 - margin - size, canvas.y / 2 - margin - size, size, size};
}

namespace {
void Corners(const Rect& r, Vec2 out[4]) {
    out[0] = {r.x, r.y};
    out[1] = {r.x + r.width, r.y};
    out[2] = {r.x + r.width, r.y + r.height};
    out[3] = {r.x, r.y + r.height};
}
bool Inside(const Rect& r, Vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}
}  // namespace

void OfflineAdNetwork::Draw(platform::Platform& platform) {
    const Vec2 canvas = world_.screen().canvasSize();
    const float ppu = platform.pixelsPerUnit();
    Vec2 c[4];
    auto drawPicture = [&](const std::string& path, const Rect& r) {
        Corners(r, c);
        if (path.empty()) {
            platform.DrawQuad(nullptr, c, {1, 0.85f, 0.3f, 1});
            return;
        }
        // A creative keeps its own shape, centred on a white ground, whatever the slot's shape:
        // an adaptive banner on a wide screen is far wider than any picture.
        int nw = 0, nh = 0;
        Rect fit = r;
        if (platform.textures().NaturalSize(path, nw, nh)) {
            // The smaller ratio wins so that nothing is cropped: a 640 x 100 picture in a 1080 x
            // 168 slot scales by 1.68 to 1075.2 x 168, leaving 2.4 units on either side.
            const float scale =
                std::min(r.width / static_cast<float>(nw), r.height / static_cast<float>(nh));
            fit.width = static_cast<float>(nw) * scale;
            fit.height = static_cast<float>(nh) * scale;
            fit.x = r.x + (r.width - fit.width) / 2;
            fit.y = r.y + (r.height - fit.height) / 2;
            // The corners still describe the whole slot here, so the ground fills it. Half a unit
            // of tolerance avoids drawing a ground over mere rounding differences.
            if (fit.width < r.width - 0.5f || fit.height < r.height - 0.5f)
                platform.DrawQuad(nullptr, c, {1, 1, 1, 1});
        }
        Corners(fit, c);
        const auto* tex = platform.textures().Get(path, static_cast<int>(std::lround(fit.width * ppu)),
                                                  static_cast<int>(std::lround(fit.height * ppu)));
        platform.DrawQuad(tex, c, {1, 1, 1, 1});
    };
    for (const auto& b : liveBanners())
        if (b->state() == AdState::Loaded && b->visible()) drawPicture(b->creative(), b->CanvasRect(canvas));
    if (!showing_) return;
    const Rect full{-canvas.x / 2, -canvas.y / 2, canvas.x, canvas.y};
    const bool landscape = IsLandscape(world_.screen().orientation());
    const auto& list = landscape ? settings_.interstitialsLandscape : settings_.interstitialsPortrait;
    std::string creative;
    // The modulo fits an index picked from the portrait list to a landscape list of another
    // length: index 4 with three pictures gives 1. It also follows a rotation while the ad is up.
    if (!list.empty()) creative = list[static_cast<std::size_t>(showing_->creativeIndex_) % list.size()];
    drawPicture(creative, full);
    const Rect close = CloseButtonRect(canvas);
    if (settings_.closeButton.empty()) {
        Corners(close, c);
        platform.DrawQuad(nullptr, c, {0.9f, 0.2f, 0.2f, 1});
    } else {
        drawPicture(settings_.closeButton, close);
    }
}

bool OfflineAdNetwork::FilterPointer(const PointerInput& p) {
    if (!showing_) return false;
    const Rect close = CloseButtonRect(world_.screen().canvasSize());
    // A little slack around the button: small fingers miss.
    const Rect target{close.x - 30, close.y - 30, close.width + 60, close.height + 60};
    // A tap counts only if press and release fall in the same region; sliding from the picture to
    // the button, or back, does nothing. On a 1080 x 1920 canvas the enlarged target spans x 290
    // to 530 and y 710 to 950.
    switch (p.phase) {
        case PointerPhase::Down:
            closePressed_ = Inside(target, p.position);
            bodyPressed_ = !closePressed_;
            break;
        case PointerPhase::Move:
            break;
        case PointerPhase::Up:
            if (closePressed_ && Inside(target, p.position)) {
                showing_->Close();
            } else if (bodyPressed_ && !Inside(target, p.position)) {
                showing_->Click();
            }
            closePressed_ = bodyPressed_ = false;
            break;
    }
    // Swallowed even when this release has just closed the ad, so the app beneath doesn't receive
    // half a tap.
    return true;
}

bool OfflineAdNetwork::FilterKey(int code) {
    if (!showing_) return false;
    // Escape closes the ad, and other keys are swallowed without effect.
    if (code == Input::Code(Key::Escape)) showing_->Close();
    return true;
}

}  // namespace engine::sdk::ads
