/*
 * Tests for the ads controller and for the screen component that drives its banner, run against
 * the offline ad network that belongs to the fixture's world. Each test builds a controller, acts
 * on it, and then checks the controller's own fields, the network's state and the log lines the
 * fixture collects. Loads and their events complete only as time is run forward, so a test calls
 * Run between asking for an ad and expecting it. The banner screen tests reuse the controller
 * helpers and add a second object whose events call back into the controller.
 */
#include <cctype>
#include <memory>
#include <string>

#include "engine/core/transform.hpp"
#include "services/ads/ads_controller.hpp"
#include "services/ads/banner_visualizer.hpp"
#include "tests/services/services_fixture.hpp"

using namespace zbtest;
using namespace engine::sdk::ads;

namespace {

// Birth of the controller already sends its first requests, so whatever a test wants those
// requests to see has to be in place before MakeController is called.
class AdsControllerTest : public ServicesTest {
  protected:
    // A controller set up with these settings (null: none at all).
    AdsController* MakeController(std::shared_ptr<AdsSettings> settings, bool banner = true) {
        // The object is created unborn: the settings and the banner flag have to be set before
        // Birth, which is when the controller reads them and issues its requests.
        auto* o = world->CreateObject("Ads", nullptr, nullptr, false);
        auto* c = o->AddComponent<AdsController>();
        if (settings) c->adsCodes = engine::meta::AssetRef<AdsSettings>::FromRecord(settings, "AdsSettings");
        c->initializeBanner = banner;
        world->Birth(*o);
        return c;
    }
    // The three ids end in different digits, so a test that finds the wrong one in a field can
    // tell which was mixed up.
    static std::shared_ptr<AdsSettings> Production(bool testAds) {
        auto s = std::make_shared<AdsSettings>();
        s->testAds = testAds;
        s->AndroidId = "ca-app-pub-1111111111111111~2222222222";
        s->bannersAndroid = {"ca-app-pub-1111111111111111/3333333333"};
        s->interstitialsAndroid = {"ca-app-pub-1111111111111111/4444444444"};
        return s;
    }
    OfflineAdNetwork& net() { return engine::sdk::AdNetworkOf(*world); }
    // Changes the fill rate alone: the current settings are copied, altered and handed back, so
    // the others keep their values. With a rate of 0 every load fails with "No fill".
    void Fill(float rate) {
        auto s = net().settings();
        s.fillRate = rate;
        net().SetSettings(s);
    }
    // Index of the first log line that contains the text, or lines.size() when there is none. A
    // missing line therefore sorts after every found one, so a comparison of two indexes needs a
    // check that the later one was found.
    std::size_t IndexOf(const std::string& part) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos) return i;
        return lines.size();
    }
};

TEST_F(AdsControllerTest, RequestsAreIssuedBeforeTheSdkIsInitialised) {
    MakeController(Production(false));
    const auto banner = IndexOf("Ad request: banner");
    const auto interstitial = IndexOf("Ad request: interstitial");
    const auto init =
        IndexOf("Mobile ads initialised with application id ca-app-pub-1111111111111111~2222222222");
    // This one check covers all three lines: once init is a real index, the two comparisons below
    // can hold only if the banner and interstitial lines were found too.
    ASSERT_LT(init, lines.size());
    EXPECT_LT(banner, interstitial);
    EXPECT_LT(interstitial, init);
    EXPECT_TRUE(MobileAds::iOSAppPauseOnBackground(net()));
}

// The test flag wins over production ids that are filled in. Without settings the units fall back
// to the test ones too, but the application id stays empty.
TEST_F(AdsControllerTest, TestModeAndMissingSettingsUseTheTestIds) {
    struct Case {
        const char* name;
        std::shared_ptr<AdsSettings> settings;
        std::string appId, banner, interstitial;
    } cases[] = {
        {"test mode over production ids", Production(true), AdsController::kTestAppId,
         AdsController::kTestBannerUnit, AdsController::kTestInterstitialUnit},
        {"production", Production(false), "ca-app-pub-1111111111111111~2222222222",
         "ca-app-pub-1111111111111111/3333333333", "ca-app-pub-1111111111111111/4444444444"},
        {"no settings", nullptr, "", AdsController::kTestBannerUnit, AdsController::kTestInterstitialUnit},
    };
    for (const auto& c : cases) {
        // Clears what the previous case left in the network, such as its application id.
        net().Reset();
        auto* ads = MakeController(c.settings);
        EXPECT_EQ(ads->appId, c.appId) << c.name;
        EXPECT_EQ(MobileAds::appId(net()), c.appId) << c.name;
        ASSERT_TRUE(ads->bannerView) << c.name;
        EXPECT_EQ(ads->bannerView->unitId(), c.banner) << c.name;
        EXPECT_EQ(ads->adUnitIdBanner, c.banner) << c.name;
        EXPECT_EQ(ads->interstitialP->unitId(), c.interstitial) << c.name;
        // Setup requests only the portrait interstitial, so the landscape one has to be asked for
        // before its unit can be read.
        ads->RequestInterstitialLandscape();
        EXPECT_EQ(ads->interstitialL->unitId(), c.interstitial) << c.name;
    }
}

TEST_F(AdsControllerTest, EveryRequestIsChildDirectedWithTheTestDevices) {
    auto* ads = MakeController(Production(false));
    const AdRequest r = ads->Request();
    ASSERT_EQ(r.testDevices().size(), 7u);
    EXPECT_EQ(r.testDevices()[0], "SIMULATOR");
    // Six ids follow "SIMULATOR". None may mix letter cases, and the counts of 2 and 4 add up to
    // 6, so each id has letters of exactly one case. This catches an id whose case was changed.
    int lower = 0, upper = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const std::string& id = r.testDevices()[i];
        ASSERT_EQ(id.size(), 32u);
        bool hasLower = false, hasUpper = false;
        for (char ch : id) {
            // The cast matters: isxdigit is undefined for a negative char.
            ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(ch))) << id;
            hasLower |= ch >= 'a' && ch <= 'f';
            hasUpper |= ch >= 'A' && ch <= 'F';
        }
        EXPECT_FALSE(hasLower && hasUpper) << id;
        lower += hasLower;
        upper += hasUpper;
    }
    EXPECT_EQ(lower, 2);
    EXPECT_EQ(upper, 4);
    EXPECT_TRUE(r.childDirected());
    EXPECT_TRUE(LoggedContaining("child-directed true"));
    // The text stops after the second id, so it pins the start of the logged list, not its full
    // length.
    EXPECT_TRUE(LoggedContaining("test devices [SIMULATOR, 5f0c3a9e1b7d4c2a8e6f0b9d3c1a7e5f"));
}

TEST_F(AdsControllerTest, BannerIsAdaptiveAtTheTopAndShownOnceLoaded) {
    auto* ads = MakeController(nullptr);
    ASSERT_TRUE(ads->bannerView);
    EXPECT_EQ(ads->bannerView->size(), AdSize::AnchoredAdaptive(engine::ScreenOrientation::Portrait, 1080));
    EXPECT_EQ(ads->bannerView->position(), AdPosition::Top);
    EXPECT_TRUE(ads->bannerView->visible());
    Run(1.1);
    EXPECT_EQ(ads->bannerView->state(), AdState::Loaded);
}

TEST_F(AdsControllerTest, ShowBeforeLoadedRequestsAFreshInterstitial) {
    auto* ads = MakeController(nullptr, false);
    int opened = 0;
    ads->OnAdOpeningP.AddListener([&] { ++opened; });
    // Taken before the call, because showing an ad that is not loaded points interstitialP at a
    // new one.
    auto first = ads->interstitialP;
    ads->ShowInterstitialPortrait();
    EXPECT_NE(ads->interstitialP, first) << "the one still loading is replaced";
    EXPECT_EQ(first->state(), AdState::Destroyed);
    EXPECT_EQ(net().showingInterstitial(), nullptr);

    Run(1.1);
    ASSERT_TRUE(ads->interstitialP->IsLoaded());
    auto loaded = ads->interstitialP;
    ads->ShowInterstitialPortrait();
    EXPECT_EQ(net().showingInterstitial(), loaded.get());
    EXPECT_NE(ads->interstitialP, loaded) << "a shown ad is no longer loaded, so a new one is on its way";
    Run(0.1);
    // One opening, not two: the early show opened nothing. The event still reaches the
    // controller's listeners although interstitialP already holds the next ad.
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Logged("HandleAdOpened event received"));
}

TEST_F(AdsControllerTest, LandscapeShowDoesNothingBeforeItsFirstRequest) {
    auto* ads = MakeController(nullptr, false);
    const auto requests = [&] {
        // Counts only lines that begin with the text: rfind from position 0 can match nowhere
        // else. The portrait request made at setup is in both counts, so only a difference would
        // matter.
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.rfind("Ad request:", 0) == 0; });
    };
    const auto before = requests();
    ads->ShowInterstitialLandscape();
    EXPECT_FALSE(ads->interstitialL);
    EXPECT_EQ(requests(), before);
    ads->RequestInterstitialLandscape();
    Run(1.1);
    int closed = 0;
    ads->OnAdClosedL.AddListener([&] { ++closed; });
    ads->ShowInterstitialLandscape();
    ASSERT_NE(net().showingInterstitial(), nullptr);
    net().showingInterstitial()->Close();
    Run(0.1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Logged("HandleAdClosed event received"));
}

TEST_F(AdsControllerTest, FailedLoadLogsTheMessageAndRaisesItsEvent) {
    // Set before the controller exists, so that its very first request already meets the empty
    // network.
    Fill(0);
    auto* ads = MakeController(nullptr, false);
    int failed = 0;
    ads->OnAdFailedToLoadP.AddListener([&] { ++failed; });
    Run(1.1);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(Logged("HandleFailedToReceiveAd event received with message: No fill"));
    Run(3);
    EXPECT_EQ(failed, 1) << "a failed load is not retried by itself";
}

TEST_F(AdsControllerTest, LoadedNotificationLogsAndRaises) {
    auto* ads = MakeController(nullptr, false);
    int loaded = 0;
    ads->OnAdLoadedP.AddListener([&] { ++loaded; });
    Run(1.1);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(Logged("HandleAdLoaded event received"));
}

// Truncation differs from both rounding and flooring: 120.7 gives 120, not 121, and -120.7 gives
// -120, not -121. The last case turns 0.5 and -0.5 both into 0.
TEST_F(AdsControllerTest, CustomPositionIsTruncatedTowardZero) {
    auto* ads = MakeController(nullptr);
    struct Case {
        engine::Vec2 in;
        float x, y;
    } cases[] = {{{120.7f, 40.2f}, 120, 40}, {{-120.7f, -40.9f}, -120, -40}, {{0.5f, -0.5f}, 0, 0}};
    for (const auto& c : cases) {
        ads->BannerCustomPosition(c.in);
        EXPECT_TRUE(ads->bannerView->hasCustomPosition());
        EXPECT_EQ(ads->bannerView->customPosition().x, c.x);
        EXPECT_EQ(ads->bannerView->customPosition().y, c.y);
    }
}

TEST_F(AdsControllerTest, BannerOperationsWithoutABannerDoNothing) {
    auto* ads = MakeController(nullptr, false);
    ads->ShowBanner();
    ads->HideBanner();
    ads->BannerFixedPosition(AdPosition::Bottom);
    ads->BannerCustomPosition({1, 2});
    ads->DestroyBanner();
    EXPECT_FALSE(ads->bannerView);
    ads->RequestBanner();
    ads->DestroyBanner();
    EXPECT_FALSE(ads->bannerView);
    // Accepts either bookkeeping: the network may drop a destroyed banner or keep it marked
    // Destroyed. The empty check comes first, so the index is never used on an empty list.
    EXPECT_TRUE(net().liveBanners().empty() || net().liveBanners()[0]->state() == AdState::Destroyed);
}

class BannerVisualizerTest : public AdsControllerTest {
  protected:
    // The screen's events call methods of its own component by name, with no arguments, so the
    // position comes from adPosition, here Bottom. The banner event shows first and then places.
    // Without events, both are marked as not set.
    BannerVisualizer* MakeScreen(const char* name, bool withEvents) {
        auto* o = world->CreateObject(name, nullptr, nullptr, false);
        auto* v = o->AddComponent<BannerVisualizer>();
        v->adPosition = static_cast<int>(AdPosition::Bottom);
        if (withEvents) {
            v->bannerEvent.calls.push_back({o, "BannerVisualizer", "ShowBanner", {}});
            v->bannerEvent.calls.push_back({o, "BannerVisualizer", "BannerFixedPosition", {}});
            v->disableEvent.calls.push_back({o, "BannerVisualizer", "HideBanner", {}});
        } else {
            v->bannerEvent.set = v->disableEvent.set = false;
        }
        world->Birth(*o);
        return v;
    }
};

TEST_F(BannerVisualizerTest, ScreenShowsPlacesAndHidesTheBanner) {
    auto* ads = MakeController(nullptr);
    // Hidden first, so that a visible banner afterwards can only come from the screen's event.
    // Bottom likewise differs from the Top the controller starts with.
    ads->HideBanner();
    auto* screen = MakeScreen("UIModernMenu", true);
    EXPECT_EQ(screen->adsController.Get(), ads);
    EXPECT_TRUE(ads->bannerView->visible());
    EXPECT_EQ(ads->bannerView->position(), AdPosition::Bottom);
    // Deactivating the screen raises its disable event, which hides the banner. The screen stays
    // inactive for the rest of the test, and its banner event still works when invoked directly.
    screen->gameObject().SetActive(false);
    EXPECT_FALSE(ads->bannerView->visible());
    // Leaving a game re-runs the menu's event.
    screen->BannerEvent().Invoke();
    EXPECT_TRUE(ads->bannerView->visible());
}

TEST_F(BannerVisualizerTest, ScreenWithoutEventsLeavesTheBannerAsItWas) {
    auto* ads = MakeController(nullptr);
    // Center is neither the controller's starting Top nor the screen's Bottom, so a move by either
    // would show.
    ads->BannerFixedPosition(AdPosition::Center);
    ads->HideBanner();
    auto* screen = MakeScreen("UIVideo", false);
    screen->gameObject().SetActive(false);
    screen->gameObject().SetActive(true);
    EXPECT_FALSE(ads->bannerView->visible());
    EXPECT_EQ(ads->bannerView->position(), AdPosition::Center);
}

TEST_F(BannerVisualizerTest, CustomPositionFollowsTheMarkerOrFallsBackToTheFixedOne) {
    auto* ads = MakeController(nullptr);
    // Made without events, so nothing has moved the banner from Top yet, and the Bottom checked
    // below comes from the fallback.
    auto* screen = MakeScreen("UIMenu", false);
    screen->BannerCustomPosition();
    EXPECT_FALSE(ads->bannerView->hasCustomPosition());
    EXPECT_EQ(ads->bannerView->position(), AdPosition::Bottom);

    auto* marker = world->CreateObject("Marker");
    // The marker's x and y go through the same truncation as a position given directly: 120.7 and
    // 40.2 become 120 and 40.
    marker->transform().SetPosition({120.7f, 40.2f, 0});
    screen->customPosition = marker;
    screen->BannerCustomPosition();
    EXPECT_TRUE(ads->bannerView->hasCustomPosition());
    EXPECT_EQ(ads->bannerView->customPosition().x, 120);
    EXPECT_EQ(ads->bannerView->customPosition().y, 40);
}

}  // namespace
