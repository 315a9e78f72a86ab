/*
 * Drives the offline ad network through loading, showing and closing, and checks banner sizes and
 * placement. An ad is created on a network, LoadAd starts a request, and the result arrives when
 * the network is pumped, once it is initialised and the delay has passed on its own clock. Most
 * tests pump by hand to control time to the hundredth of a second; one lets whole worlds advance
 * instead. Input tests install the network's filters on the world's input, because a showing
 * interstitial must take touches and keys before the app sees them.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/world.hpp"
#include "tests/engine/sdk/sdk_fixture.hpp"

using namespace zbtest;
using namespace engine::sdk::ads;
using engine::ScreenOrientation;

namespace {

class AdsTest : public SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        world = std::make_unique<engine::World>();
        // Borrowed from the world and valid only as long as the world lives.
        network = &engine::sdk::AdNetworkOf(*world);
        AdsBackendSettings s;
        // In seconds of the network's clock. Tests pump 2 when they just want a load to be
        // settled.
        s.loadDelay = 1;
        // With 1 every request is filled, so a test that needs a failure has to lower it.
        s.fillRate = 1;
        s.failureMessage = "Sin anuncio";
        s.interstitialsPortrait = {"ads/a.svg"};
        s.interstitialsLandscape = {"ads/b.svg"};
        net().SetSettings(s);
    }
    void TearDown() override {
        // The world goes first, while what the base fixture set up is still in place.
        world.reset();
        SdkTest::TearDown();
    }
    OfflineAdNetwork& net() { return *network; }
    // Counts every notification of an ad by name.
    static void Watch(Ad& ad, std::vector<std::string>& seen) {
        // The handlers keep a reference to seen, so the vector must outlive any later
        // notification, including one that comes after the caller has let go of the ad.
        ad.OnAdLoaded.Subscribe([&seen](Ad&, const AdEventArgs&) { seen.push_back("loaded"); });
        ad.OnAdFailedToLoad.Subscribe(
            [&seen](Ad&, const AdEventArgs& a) { seen.push_back("failed:" + a.message); });
        ad.OnAdOpening.Subscribe([&seen](Ad&, const AdEventArgs&) { seen.push_back("opening"); });
        ad.OnAdClosed.Subscribe([&seen](Ad&, const AdEventArgs&) { seen.push_back("closed"); });
        ad.OnAdLeavingApplication.Subscribe([&seen](Ad&, const AdEventArgs&) { seen.push_back("leaving"); });
    }
    static AdRequest ChildRequest() {
        return AdRequest::Builder().AddTestDevice("SIMULATOR").TagForChildDirectedTreatment(true).Build();
    }

    std::unique_ptr<engine::World> world;
    OfflineAdNetwork* network = nullptr;
};

TEST(AdSizeTest, AnchoredAdaptiveHeightFollowsWidthWithinTheBounds) {
    // Heights are pixels at 3 to the dp, since 1080 pixels count as 360 dp. So 56 dp gives 168,
    // the floor of 50 dp gives 150 and the cap of 90 dp gives 270. In landscape 15% of 360 dp is
    // 54 dp, which gives 162.
    struct Case {
        ScreenOrientation orientation;
        int width;
        int height;
    } cases[] = {
        {ScreenOrientation::Portrait, 1080, 168},       // 360 dp wide: 56 dp
        {ScreenOrientation::Portrait, 600, 150},        // narrow: never under 50 dp
        {ScreenOrientation::Portrait, 3000, 270},       // tablets: capped at 90 dp
        {ScreenOrientation::LandscapeLeft, 1920, 162},  // 15% of a 360 dp high screen
        {ScreenOrientation::LandscapeRight, 600, 150},
    };
    for (const auto& c : cases) {
        const AdSize s = AdSize::AnchoredAdaptive(c.orientation, c.width);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height) << "width " << c.width;
    }
}

TEST(BannerRectTest, FixedPositionsSitOnTheCanvasEdges) {
    engine::World world;
    auto& network = engine::sdk::AdNetworkOf(world);
    const engine::Vec2 canvas{1080, 1920};
    // The canvas origin is its centre: x runs from -540 to 540 and y from -960 to 960. A 600 by
    // 100 banner at the top therefore starts at x = -600 / 2 = -300 and y = 960 - 100 = 860; at
    // the right edge x is 540 - 600 = -60.
    struct Case {
        AdPosition position;
        float x, y;  // lower-left corner
    } cases[] = {
        {AdPosition::Top, -300, 960 - 100},     {AdPosition::Bottom, -300, -960},
        {AdPosition::TopLeft, -540, 960 - 100}, {AdPosition::TopRight, 540 - 600, 960 - 100},
        {AdPosition::BottomLeft, -540, -960},   {AdPosition::BottomRight, 540 - 600, -960},
        {AdPosition::Center, -300, -50},
    };
    for (const auto& c : cases) {
        auto b = BannerView::Create(network, "unit", {600, 100}, c.position);
        const auto r = b->CanvasRect(canvas);
        EXPECT_FLOAT_EQ(r.x, c.x) << static_cast<int>(c.position);
        EXPECT_FLOAT_EQ(r.y, c.y) << static_cast<int>(c.position);
        EXPECT_FLOAT_EQ(r.width, 600);
        EXPECT_FLOAT_EQ(r.height, 100);
    }
    auto b = BannerView::Create(network, "unit", {600, 100}, AdPosition::Top);
    // A custom position gives the banner's centre, not its corner: (120, 40) puts the lower-left
    // corner at (-180, -10).
    b->SetPosition(120, 40);
    EXPECT_FLOAT_EQ(b->CanvasRect(canvas).x, 120 - 300);
    EXPECT_FLOAT_EQ(b->CanvasRect(canvas).y, 40 - 50);
    // Choosing a fixed position drops the custom one.
    b->SetPosition(AdPosition::Bottom);
    EXPECT_FALSE(b->hasCustomPosition());
}

TEST_F(AdsTest, RequestIsLoggedWithUnitDevicesAndChildFlag) {
    auto ad = InterstitialAd::Create(net(), "unit-1");
    // Neither set-up nor a pump comes before the check, so the line has to be written by LoadAd
    // itself.
    ad->LoadAd(ChildRequest());
    EXPECT_TRUE(
        Logged("Ad request: interstitial unit unit-1, test devices [SIMULATOR], child-directed true"));
}

TEST_F(AdsTest, LoadResolvesAfterTheDelayAndOnlyOnceInitialised) {
    auto ad = InterstitialAd::Create(net(), "unit");
    std::vector<std::string> seen;
    Watch(*ad, seen);
    ad->LoadAd(ChildRequest());
    // Five seconds is well past the one-second delay, so only the missing set-up can be holding
    // the load back.
    net().Pump(5);
    EXPECT_TRUE(seen.empty()) << "loads wait for the set-up";
    MobileAds::Initialize(net(), "app");
    // No time passes here. The seconds pumped before the set-up already count towards the delay,
    // so the load resolves at once.
    net().Pump(0);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(seen, std::vector<std::string>{"loaded"});
}

TEST_F(AdsTest, DelayIsHonouredOnTheNetworkClock) {
    MobileAds::Initialize(net(), "app");
    auto ad = InterstitialAd::Create(net(), "unit");
    ad->LoadAd(ChildRequest());
    // Stops just short of the one-second delay; the next pump brings the clock to 1.01.
    net().Pump(0.99);
    EXPECT_EQ(ad->state(), AdState::Loading);
    net().Pump(0.02);
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(AdsTest, NoFillFailsWithTheConfiguredMessage) {
    // Works on a copy and hands it back, which keeps the delay and message from SetUp.
    auto s = net().settings();
    s.fillRate = 0;
    net().SetSettings(s);
    MobileAds::Initialize(net(), "app");
    auto ad = InterstitialAd::Create(net(), "unit");
    std::vector<std::string> seen;
    Watch(*ad, seen);
    ad->LoadAd(ChildRequest());
    net().Pump(2);
    EXPECT_EQ(ad->state(), AdState::Failed);
    EXPECT_EQ(seen, std::vector<std::string>{"failed:Sin anuncio"});
}

TEST_F(AdsTest, FillRateRepeatsWithTheSeed) {
    auto s = net().settings();
    s.fillRate = 0.5f;
    net().SetSettings(s);
    MobileAds::Initialize(net(), "app");
    auto run = [this] {
        // Reseeding the world's generator makes both runs draw the same numbers for the same 20
        // requests.
        world->random().Seed(42);
        std::string outcomes;
        for (int i = 0; i < 20; ++i) {
            auto ad = InterstitialAd::Create(net(), "unit");
            ad->LoadAd(AdRequest());
            // Past the delay, so each request is settled before the next one starts and the order
            // of draws stays fixed.
            net().Pump(2);
            outcomes += ad->IsLoaded() ? 'L' : 'F';
        }
        return outcomes;
    };
    const std::string first = run();
    EXPECT_EQ(first, run());
    // Without both outcomes the comparison would prove nothing: two runs of twenty L would match
    // whatever the seed did.
    EXPECT_NE(first.find('L'), std::string::npos);
    EXPECT_NE(first.find('F'), std::string::npos);
}

TEST_F(AdsTest, ShowingTakesEveryTouchUntilTheCloseButton) {
    MobileAds::Initialize(net(), "app");
    auto ad = InterstitialAd::Create(net(), "unit");
    std::vector<std::string> seen;
    Watch(*ad, seen);
    ad->Show();
    EXPECT_FALSE(ad->showing()) << "an ad that has not loaded does not show";
    ad->LoadAd(ChildRequest());
    net().Pump(2);
    ad->Show();
    EXPECT_TRUE(ad->showing());
    EXPECT_FALSE(ad->IsLoaded()) << "a shown ad no longer counts as loaded";
    net().Pump(0);

    // A touch anywhere reaches nothing under the ad.
    int reached = 0;
    auto& input = world->input();
    // Counts single pointer events, so one tap that gets through adds 2: the press and the
    // release.
    const auto token = input.pointer.Subscribe([&](const engine::PointerInput&) { ++reached; });
    input.InjectPointerDown({0, 0});
    input.InjectPointerUp({0, 0});
    // Injected events wait for Update, so a filter set after them still sees them.
    input.pointerFilter = [this](const engine::PointerInput& p) { return net().FilterPointer(p); };
    input.Update();
    net().Pump(0);
    EXPECT_EQ(reached, 0);
    EXPECT_TRUE(ad->showing());

    const auto close = OfflineAdNetwork::CloseButtonRect({1080, 1920});
    // The centre of the close button. The rectangle is worked out for a 1080 by 1920 canvas, and
    // the tap has to fall inside it to close the ad.
    const engine::Vec2 c{close.x + close.width / 2, close.y + close.height / 2};
    input.InjectPointerDown(c);
    input.InjectPointerUp(c);
    input.Update();
    net().Pump(0);
    EXPECT_FALSE(ad->showing());
    EXPECT_EQ(net().showingInterstitial(), nullptr);
    // "leaving" comes from the first tap: a touch on the ad away from the close button counts as
    // following it, and the ad stays up.
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening", "leaving", "closed"}));

    // Once closed, touches reach the app again.
    input.InjectPointerDown({0, 0});
    input.InjectPointerUp({0, 0});
    input.Update();
    EXPECT_EQ(reached, 2);
    // The handler refers to a local of this test and the world lives on until TearDown, so it is
    // removed here.
    input.pointer.Unsubscribe(token);
    input.pointerFilter = nullptr;
}

// Each world has its own network: another world's frames do not run this one's clock, and an
// interstitial over this world takes no touch of the other.
TEST_F(AdsTest, AnotherWorldHasANetworkOfItsOwn) {
    engine::World other;
    OfflineAdNetwork& otherNet = engine::sdk::AdNetworkOf(other);
    MobileAds::Initialize(net(), "app");
    EXPECT_FALSE(MobileAds::initialized(otherNet));
    auto ad = InterstitialAd::Create(net(), "unit");
    ad->LoadAd(ChildRequest());
    // Two seconds of frames would be enough for a load on this world's network, yet the ad belongs
    // to the other one.
    other.Advance(2, 1.0 / 60);
    EXPECT_EQ(ad->state(), AdState::Loading) << "only its own world's frames load it";
    // No pump is called by hand: advancing a world runs its own network, and 1.1 seconds passes
    // the delay of 1.
    world->Advance(1.1, 1.0 / 60);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_EQ(otherNet.showingInterstitial(), nullptr);

    int reached = 0;
    const auto token = other.input().pointer.Subscribe([&](const engine::PointerInput&) { ++reached; });
    other.input().InjectPointerDown({0, 0});
    other.input().InjectPointerUp({0, 0});
    other.Tick(1.0 / 60);
    other.input().pointer.Unsubscribe(token);
    // Press and release both arrive, although an interstitial is up in the first world.
    EXPECT_EQ(reached, 2);
    EXPECT_TRUE(ad->showing());
}

TEST_F(AdsTest, BackKeyClosesTheShowingInterstitialAndNoKeyReachesTheAppUnderIt) {
    using engine::Key;
    MobileAds::Initialize(net(), "app");
    auto ad = InterstitialAd::Create(net(), "unit");
    std::vector<std::string> seen;
    Watch(*ad, seen);
    ad->LoadAd(ChildRequest());
    net().Pump(2);

    auto& input = world->input();
    input.keyFilter = [this](int code) { return net().FilterKey(code); };
    // Held from before the ad: its release must still arrive, or the key stays held for good.
    input.InjectKeyDown(Key::Space);
    // Delivers the press while nothing is showing, so the app holds the key before the ad appears.
    input.Update();
    ad->Show();
    net().Pump(0);

    input.InjectKey('a');
    input.InjectKeyUp(Key::Space);
    input.Update();
    // A press that starts under the ad is swallowed, whereas the release of a key the app already
    // held goes through.
    EXPECT_FALSE(input.KeyDown('a'));
    EXPECT_TRUE(input.KeyUp(Key::Space));
    EXPECT_FALSE(input.KeyHeld(Key::Space));
    EXPECT_TRUE(ad->showing()) << "only the back key closes it";

    input.InjectKey(Key::Escape);
    input.Update();
    net().Pump(0);
    // The key that closes the ad is used up by it. If it passed on, one press would both close the
    // ad and act as "back" in the app.
    EXPECT_FALSE(input.KeyDown(Key::Escape));
    EXPECT_FALSE(input.KeyUp(Key::Escape));
    EXPECT_FALSE(ad->showing());
    // No "leaving" this time, as no touch landed on the ad.
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening", "closed"}));

    // Once closed, the back key reaches the app again.
    input.InjectKey(Key::Escape);
    input.Update();
    EXPECT_TRUE(input.KeyDown(Key::Escape));
    input.keyFilter = nullptr;
}

TEST_F(AdsTest, ClosedNotificationArrivesEvenWhenTheOwnerLetTheAdGo) {
    MobileAds::Initialize(net(), "app");
    // Declared outside the block because "closed" is written after the ad pointer there is gone.
    std::vector<std::string> seen;
    {
        auto ad = InterstitialAd::Create(net(), "unit");
        Watch(*ad, seen);
        ad->LoadAd(ChildRequest());
        net().Pump(2);
        ad->Show();
    }
    ASSERT_NE(net().showingInterstitial(), nullptr) << "the network keeps the ad on screen";
    net().showingInterstitial()->Close();
    // Runs the network once more so that the closed notification can be delivered.
    net().Pump(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(AdsTest, DestroyedBannerNeverLoads) {
    MobileAds::Initialize(net(), "app");
    auto b = BannerView::Create(net(), "unit", {1080, 168}, AdPosition::Top);
    b->LoadAd(ChildRequest());
    // Destroyed with the request still pending. The pump goes past the delay to show that the late
    // result does not bring the banner back to a loaded state.
    b->Destroy();
    net().Pump(2);
    EXPECT_EQ(b->state(), AdState::Destroyed);
    EXPECT_FALSE(b->visible());
}

}  // namespace
