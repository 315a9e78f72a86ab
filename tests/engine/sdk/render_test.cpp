/*
 * Draws ads through a real Platform under SDL's dummy video driver and judges them by the pixels
 * read back. Each test gets a new World holding the platform and the offline ad network; time
 * moves only when the test advances that world. The frame is cleared to black, so a pixel that is
 * not black means an ad was drawn there.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/paths.hpp"
#include "engine/meta/settings_asset.hpp"
#include "engine/platform/platform.hpp"
#include "engine/sdk/register.hpp"
#include "tests/engine/sdk/sdk_fixture.hpp"

using namespace zbtest;
using namespace engine::sdk::ads;

namespace {

class AdsRenderTest : public SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        // Must be set before the Platform is created, because SDL picks its video driver when
        // video starts. The dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::paths::SetAssetsFolder(ZB_TEST_ASSETS);
        // SetUp runs once per test, but the types are registered once per process, which the
        // static's initializer ensures.
        static const bool registered = [] {
            engine::sdk::RegisterSdkTypes();
            return true;
        }();
        (void)registered;
        // Needs both the assets folder and the registered types from the steps above.
        auto asset = engine::meta::LoadSettingsAsset("AdsBackend");
        ASSERT_TRUE(asset.As<AdsBackendSettings>());
        EXPECT_TRUE(asset.errors().empty());
        world = std::make_unique<engine::World>();
        engine::platform::PlatformOptions o;
        o.width = 540;
        o.height = 960;
        o.clearColor = {0, 0, 0, 1};
        platform = &world->AddSystem<engine::platform::Platform>(*world, o);
        network = &engine::sdk::AdNetworkOf(*world);
        network->SetSettings(*asset.As<AdsBackendSettings>());
        MobileAds::Initialize(*network, "app");
    }
    void TearDown() override {
        // The world goes first, while the data folder still exists; platform and network were
        // obtained from it and must not be used afterwards.
        world.reset();
        SdkTest::TearDown();
    }
    // RGBA of a canvas point.
    std::vector<int> PixelAt(engine::Vec2 canvas) {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        // Renders anew on each call, so a Hide or Show just before it is already visible in the
        // pixels.
        platform->RenderFrame();
        EXPECT_TRUE(platform->ReadPixels(rgba, w, h));
        const engine::Vec2 p = platform->CanvasToFrame(canvas);
        // Four bytes per pixel, row by row: frame point (270, 480) at width 540 gives (480 * 540 +
        // 270) * 4 = 1037880.
        const std::size_t i =
            (static_cast<std::size_t>(p.y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(p.x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // Leaves room for slight rounding: {9, 9, 9} sums to 27 and counts as black, {10, 10, 10} does
    // not.
    static bool IsBlack(const std::vector<int>& px) { return px[0] + px[1] + px[2] < 30; }

    std::unique_ptr<engine::World> world;
    engine::platform::Platform* platform = nullptr;
    OfflineAdNetwork* network = nullptr;
};

TEST_F(AdsRenderTest, BannerAndInterstitialAreDrawnOverTheFrame) {
    ASSERT_TRUE(platform->ok());
    auto banner = BannerView::Create(*network, "unit",
                                     AdSize::AnchoredAdaptive(engine::ScreenOrientation::Portrait, 1080),
                                     AdPosition::Bottom);
    banner->LoadAd(AdRequest());
    // Runs 1.1 seconds in steps of a sixtieth, enough for the load to finish; the assertion after
    // it checks that.
    world->Advance(1.1, 1.0 / 60);
    ASSERT_EQ(banner->state(), AdState::Loaded);
    // The canvas origin is the centre and y grows upwards, so this point lies 84 units above the
    // bottom edge, inside the banner.
    EXPECT_FALSE(IsBlack(PixelAt({0, -960 + 84})));
    EXPECT_TRUE(IsBlack(PixelAt({0, 0})));
    banner->Hide();
    EXPECT_TRUE(IsBlack(PixelAt({0, -960 + 84})));
    banner->Show();
    if (const char* out = std::getenv("ZB_ADS_SHOTS")) platform->Screenshot(std::string(out) + "/banner.png");

    auto ad = InterstitialAd::Create(*network, "unit");
    ad->LoadAd(AdRequest());
    world->Advance(1.1, 1.0 / 60);
    ad->Show();
    EXPECT_FALSE(IsBlack(PixelAt({0, 0}))) << "full screen";
    const auto close = OfflineAdNetwork::CloseButtonRect({1080, 1920});
    // Centred across the button but only 20 units in from its edge, to hit the ring and not the
    // middle.
    const auto px = PixelAt({close.x + close.width / 2, close.y + 20});
    EXPECT_GT(px[0], 200) << "the close button's white ring";
    if (const char* out = std::getenv("ZB_ADS_SHOTS"))
        platform->Screenshot(std::string(out) + "/interstitial.png");

    // A tap on the close button, through the same input the app gets.
    auto& input = world->input();
    const engine::Vec2 c{close.x + close.width / 2, close.y + close.height / 2};
    // Both events are queued before the single tick that handles them. The banner is showing again
    // by now, but it leaves the centre black.
    input.InjectPointerDown(c);
    input.InjectPointerUp(c);
    world->Tick(1.0 / 60);
    EXPECT_FALSE(ad->showing());
    EXPECT_TRUE(IsBlack(PixelAt({0, 0})));
}

}  // namespace
