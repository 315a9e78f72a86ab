/*
 * Checks that the banner and interstitials stay away while at least one component holds the ads. A
 * hold belongs to its component and ends with ReleaseAds or with the holder's destruction. Banner
 * calls made under a hold decide what shows after it, while an interstitial asked for meanwhile is
 * refused.
 */
#include "tests/services/parents_fixture.hpp"

using namespace zbtest;

namespace {

class AdsHoldTest : public ParentsTest {
  protected:
    engine::Component* Holder(const char* name) {
        return world->CreateObject(name)->AddComponent<engine::Component>();
    }
};

TEST_F(AdsHoldTest, TheBannerComesBackAsTheScreensUnderAskedMeanwhile) {
    AdsController* ads = MakeAds();
    ASSERT_TRUE(ads->bannerShown());
    engine::Component* gate = Holder("Gate");
    engine::Component* rest = Holder("Rest");
    ads->HoldAds(*gate);
    ads->HoldAds(*rest);
    ads->HoldAds(*gate);  // holding twice is holding once
    EXPECT_FALSE(ads->bannerShown());
    ads->ShowBanner();  // a menu shown under the gate
    EXPECT_FALSE(ads->bannerShown());
    // Gate held twice, yet this one release ends its hold; a counted hold would still hide the
    // banner after Rest lets go below.
    ads->ReleaseAds(*gate);
    EXPECT_FALSE(ads->bannerShown()) << "the rest still holds";
    ads->ReleaseAds(*rest);
    EXPECT_TRUE(ads->bannerShown());

    ads->HoldAds(*gate);
    ads->HideBanner();  // the screen under went to one without a banner
    ads->ReleaseAds(*gate);
    EXPECT_FALSE(ads->bannerShown());
}

TEST_F(AdsHoldTest, NoInterstitialOpensAndAShowingOneCloses) {
    AdsController* ads = MakeAds();
    engine::Component* corner = Holder("Corner");
    ads->ShowInterstitialPortrait();
    Run(0.1);
    ASSERT_TRUE(ads->interstitialShowing());
    ads->HoldAds(*corner);
    Run(0.1);
    EXPECT_FALSE(ads->interstitialShowing());
    // Without this wait the refusal below could come from a missing ad instead of the hold.
    Run(1.5);  // a fresh one loads meanwhile
    ads->ShowInterstitialPortrait();
    ads->RequestInterstitialLandscape();
    Run(1.5);
    ads->ShowInterstitialLandscape();
    Run(0.1);
    EXPECT_FALSE(ads->interstitialShowing());
    EXPECT_TRUE(LoggedContaining("portrait interstitial not shown: ads are held back"));
    ads->ReleaseAds(*corner);
    ads->ShowInterstitialPortrait();
    Run(0.1);
    EXPECT_TRUE(ads->interstitialShowing());
}

TEST_F(AdsHoldTest, AHolderThatGoesLetsGo) {
    AdsController* ads = MakeAds();
    engine::Component* gate = Holder("Gate");
    ads->HoldAds(*gate);
    world->Destroy(&gate->gameObject());
    // No ReleaseAds is called here; the hold has to end through the destruction, checked after
    // some frames.
    Run(0.1);
    EXPECT_FALSE(ads->adsHeld());
    ads->ShowBanner();
    EXPECT_TRUE(ads->bannerShown());
}

}  // namespace
