/*
 * Checks how played time is counted, stored by day and held against the parents' limit, by running
 * a keeper under a wall clock that can be set. While a video or a game is under way, a used-up day
 * puts the keeper in WindingDown, and Resting follows when that ends; with nothing under way the
 * rest comes at once. The stored limit and the clock are prepared before the keeper is made,
 * because it reads the day at its first frame. Restart leaves only the settings file, so the
 * keeper must then be made anew.
 */
#include <string>
#include <vector>

#include "services/parents/between_rounds.hpp"
#include "services/parents/parents_store.hpp"
#include "services/parents/screen_time.hpp"
#include "tests/services/parents_fixture.hpp"

using namespace zbtest;
namespace keys = parents::keys;

namespace {

// MakeKeeper and OpenGame set the object pointers, which are good only as long as the world they
// were made in. The events list belongs to the fixture and keeps the order in which things
// happened.
class ScreenTimeTest : public ParentsTest {
  protected:
    // The main scene's pieces: the keeper with its rest screen, a video view and a parents' screen.
    ScreenTime* MakeKeeper() {
        auto* root = world->CreateObject("Parents", nullptr, world->GetScene("Main"), false);
        auto* keeper = root->AddComponent<ScreenTime>();
        rest = world->CreateObject("RestScreen", root);
        rest->SetActive(false);
        video = world->CreateObject("UIVideo", nullptr, world->GetScene("Main"));
        video->SetActive(false);
        corner = world->CreateObject("Corner", root);
        corner->SetActive(false);
        keeper->restScreen = rest;
        keeper->activities.emplace_back(video);
        keeper->parentsScreens.emplace_back(corner);
        keeper->onRest.AddListener([this] { events.push_back("rest"); });
        keeper->onRestEnded.AddListener([this] { events.push_back("rest ended"); });
        // Birth waits until the fields and listeners are set, so a rest that is due at the first
        // frame finds its screen and is noted in events.
        world->Birth(*root);
        Run(1.0 / 60);  // it reads the day at its first frame
        return keeper;
    }
    // A mini-game scene over the main one, its game-over panel hidden.
    engine::GameObject* OpenGame() {
        auto& scene = world->CreateScene("Game");
        auto* game = world->CreateObject("GameRoot", nullptr, &scene);
        gameOver = world->CreateObject("GameOver", game);
        // BetweenRounds sits on the panel itself, so the tests end a round by switching the panel
        // on and start another by switching it off.
        gameOver->AddComponent<BetweenRounds>();
        gameOver->SetActive(false);
        return game;
    }
    // Writes the store as an earlier session would have left it, so it belongs before MakeKeeper.
    // Limit(15, 895) stores "2024-05-01=895", which is 5 s short of the 900 s allowed.
    void Limit(int minutes, int playedSeconds, const char* day = "2024-05-01") {
        Store().SetInt(keys::kLimitMinutes, minutes);
        Store().SetString(keys::kPlayLog, std::string(day) + "=" + std::to_string(playedSeconds));
    }
    bool GameLoaded() const { return world->GetScene("Game") != nullptr; }

    engine::GameObject* rest = nullptr;
    engine::GameObject* video = nullptr;
    engine::GameObject* corner = nullptr;
    engine::GameObject* gameOver = nullptr;
    std::vector<std::string> events;
};

TEST_F(ScreenTimeTest, TimeIsCountedAndKeptAcrossARestartOnTheSameDay) {
    ScreenTime* keeper = MakeKeeper();
    Run(25);
    EXPECT_NEAR(keeper->playedToday(), 25, 0.1);
    // 25 s are played but 20 are stored: the last save came at the second ten-second mark, and the
    // other 5 s are still only in memory.
    EXPECT_EQ(Store().GetString(keys::kPlayLog), "2024-05-01=20") << "saved every ten seconds as it goes";

    // Those 5 s must be written while the old world goes away, or only 20 would come back.
    Restart("2024-05-01T18:00");
    keeper = MakeKeeper();
    EXPECT_NEAR(keeper->playedToday(), 25, 1) << "what was counted before the restart is still today's";
    Run(5);
    EXPECT_NEAR(keeper->playedToday(), 30, 1);

    Restart("2024-05-02T08:00");  // Thursday, the same week
    keeper = MakeKeeper();
    EXPECT_NEAR(keeper->playedToday(), 0, 0.02);
    // Wednesday's 30 s no longer count for the day but still do for the week.
    EXPECT_NEAR(keeper->playedThisWeek(), 30, 1);
    EXPECT_EQ(keeper->state(), ScreenTime::State::Free);
}

TEST_F(ScreenTimeTest, NoTimeIsCountedWhileAGrownUpIsInTheCornerOrDuringTheRest) {
    ScreenTime* keeper = MakeKeeper();
    Run(5);
    corner->SetActive(true);
    // A whole minute passes with the corner open and adds nothing to the 5 s played before it.
    Run(60);
    corner->SetActive(false);
    EXPECT_NEAR(keeper->playedToday(), 5, 0.1);
}

TEST_F(ScreenTimeTest, AUsedUpDayRestsAtOnceAfterARestartAndNotTheNextDay) {
    Limit(15, 15 * 60);
    ScreenTime* keeper = MakeKeeper();
    EXPECT_EQ(keeper->state(), ScreenTime::State::Resting);
    EXPECT_TRUE(rest->activeSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"rest"}));
    const double before = keeper->playedToday();
    Run(30);
    // The comparison is exact, because not even one frame may be added during the rest.
    EXPECT_EQ(keeper->playedToday(), before) << "resting is not playing";

    Restart("2024-05-02T09:00");
    keeper = MakeKeeper();
    EXPECT_EQ(keeper->state(), ScreenTime::State::Free);
    EXPECT_FALSE(rest->activeSelf());
}

TEST_F(ScreenTimeTest, AtMidnightTheRestEndsAndTheNewDayStartsFromZero) {
    // With 20 s left at 23:59, the rest begins at about 23:59:20 and the first check falls at
    // 23:59:30. Another 40 s lead to 00:00:10, so the new day has 10 s and the week has the full
    // 900 s of the old day plus 10.
    Limit(15, 15 * 60 - 20);
    SetClock("2024-05-01T23:59");
    ScreenTime* keeper = MakeKeeper();
    Run(30);
    EXPECT_EQ(keeper->state(), ScreenTime::State::Resting);
    Run(40);  // past midnight
    EXPECT_EQ(keeper->today().ToString(), "2024-05-02");
    EXPECT_EQ(keeper->state(), ScreenTime::State::Free);
    EXPECT_FALSE(rest->activeSelf());
    EXPECT_NEAR(keeper->playedToday(), 10, 0.1);
    EXPECT_NEAR(keeper->playedThisWeek(), 15 * 60 + 10, 0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"rest", "rest ended"}));
}

TEST_F(ScreenTimeTest, TimeRunsAcrossMidnightIntoBothDays) {
    SetClock("2024-05-01T23:59");
    ScreenTime* keeper = MakeKeeper();
    // 90 s from 23:59 are split at midnight: 60 s go to 1 May and 30 s to 2 May.
    Run(90);
    EXPECT_NEAR(keeper->playedToday(), 30, 0.1);
    EXPECT_NEAR(keeper->playedThisWeek(), 90, 0.1);
    world->Destroy(&keeper->gameObject());  // the main scene goes: what was counted is saved
    // One frame runs so that the keeper is gone, and its time saved, before the store is read.
    Run(1.0 / 60);
    const auto saved = parents::PlayLedger::Parse(Store().GetString(keys::kPlayLog));
    EXPECT_NEAR(saved.SecondsOn(*engine::Date::Parse("2024-05-01")), 60, 1);
    EXPECT_NEAR(saved.SecondsOn(*engine::Date::Parse("2024-05-02")), 30, 1);
}

TEST_F(ScreenTimeTest, AVideoUnderWayPlaysToItsEndBeforeTheRest) {
    Limit(15, 15 * 60 - 5);
    ScreenTime* keeper = MakeKeeper();
    video->SetActive(true);
    Run(10);
    EXPECT_EQ(keeper->state(), ScreenTime::State::WindingDown);
    EXPECT_FALSE(rest->activeSelf());
    EXPECT_TRUE(events.empty());
    Run(60);
    EXPECT_FALSE(rest->activeSelf()) << "the song is not cut";
    // The marker goes in just before the video is switched off, so the order of the list proves
    // that the rest did not come first.
    events.push_back("video ended");
    video->SetActive(false);
    Run(1.0 / 60);
    EXPECT_EQ(keeper->state(), ScreenTime::State::Resting);
    EXPECT_TRUE(rest->activeSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"video ended", "rest"}));
}

TEST_F(ScreenTimeTest, AGameUnderWayEndsAtItsGameOverThenItClosesForTheRest) {
    Limit(15, 15 * 60 - 5);
    ScreenTime* keeper = MakeKeeper();
    OpenGame();
    Run(30);
    EXPECT_EQ(keeper->state(), ScreenTime::State::WindingDown);
    EXPECT_TRUE(GameLoaded()) << "the round goes on";
    gameOver->SetActive(true);
    // The grace is checked from both sides: half a second before its end the game is still loaded,
    // and half a second after it the game is gone.
    Run(keeper->finishedGameGrace - 0.5);
    EXPECT_TRUE(GameLoaded()) << "the child sees how the game ended";
    EXPECT_FALSE(rest->activeSelf());
    Run(1);
    EXPECT_EQ(keeper->state(), ScreenTime::State::Resting);
    EXPECT_TRUE(rest->activeSelf());
    EXPECT_FALSE(GameLoaded());
    EXPECT_EQ(events, (std::vector<std::string>{"rest"}));
}

TEST_F(ScreenTimeTest, AGameLeftByTheChildEndsPlayAtOnce) {
    Limit(15, 15 * 60 - 5);
    ScreenTime* keeper = MakeKeeper();
    OpenGame();
    Run(30);
    world->UnloadSceneAsync("Game");
    // Two frames leave room for the asynchronous unload and for the keeper to notice it. No grace
    // is waited out, since no game-over panel was shown.
    Run(2.0 / 60);
    EXPECT_EQ(keeper->state(), ScreenTime::State::Resting);
}

TEST_F(ScreenTimeTest, AGameThatOpensDuringTheRestIsClosedAgain) {
    Limit(15, 15 * 60);
    ScreenTime* keeper = MakeKeeper();
    ASSERT_EQ(keeper->state(), ScreenTime::State::Resting);
    // The time was used up before this game opened, so it is closed and not played to its end like
    // a round already under way.
    OpenGame();
    Run(2.0 / 60);
    EXPECT_FALSE(GameLoaded());
}

TEST_F(ScreenTimeTest, AGrownUpGrantsTimeFromNowOrLiftsTheLimitForTheDay) {
    Limit(15, 20 * 60);  // already five minutes past: the limit was set late
    ScreenTime* keeper = MakeKeeper();
    ASSERT_EQ(keeper->state(), ScreenTime::State::Resting);
    keeper->AddQuarterHour();
    EXPECT_EQ(keeper->state(), ScreenTime::State::Free);
    // 20 minutes are played against a limit of 15, so 5 minutes make up the difference and 15 are
    // new: the day now allows 35.
    EXPECT_EQ(keeper->limit().extraMinutes, 20) << "fifteen minutes from now, not from the limit";
    EXPECT_FALSE(rest->activeSelf());
    Run(14 * 60);
    EXPECT_EQ(keeper->state(), ScreenTime::State::Free);
    // 14 minutes and 61 s come to 15 minutes and 1 s, just past the time granted.
    Run(61);
    EXPECT_EQ(keeper->state(), ScreenTime::State::Resting);

    keeper->LiftLimitToday();
    EXPECT_EQ(keeper->state(), ScreenTime::State::Free);
    EXPECT_EQ(events, (std::vector<std::string>{"rest", "rest ended", "rest", "rest ended"}));

    // Both were for that day only.
    Restart("2024-05-02T10:00");
    // 900 s is exactly the plain limit of 15 minutes, so extra minutes or a lifted limit carried
    // over from the day before would leave the keeper Free.
    Store().SetString(keys::kPlayLog, "2024-05-02=900");
    keeper = MakeKeeper();
    EXPECT_EQ(keeper->limit().extraMinutes, 0);
    EXPECT_FALSE(keeper->limit().lifted);
    EXPECT_EQ(keeper->state(), ScreenTime::State::Resting);
}

TEST_F(ScreenTimeTest, TheLimitTakesOnlyTheOfferedChoicesAndOffEndsTheRest) {
    Limit(15, 15 * 60);
    ScreenTime* keeper = MakeKeeper();
    ASSERT_EQ(keeper->state(), ScreenTime::State::Resting);
    keeper->SetLimitMinutes(45);
    EXPECT_EQ(Store().GetInt(keys::kLimitMinutes), 15);
    EXPECT_TRUE(LoggedContaining("45 minutes is not a limit the corner offers"));
    // 15 minutes are played, so a limit of 30 leaves time and ends the rest. Going back to 15
    // brings it on again at once, without a frame in between.
    keeper->SetLimitMinutes(30);
    EXPECT_EQ(keeper->state(), ScreenTime::State::Free);
    keeper->SetLimitMinutes(15);
    EXPECT_EQ(keeper->state(), ScreenTime::State::Resting);
    keeper->SetLimitMinutes(0);
    EXPECT_EQ(keeper->state(), ScreenTime::State::Free);
    // A value the corner never writes reads as no limit.
    Store().SetInt(keys::kLimitMinutes, 7);
    Restart("2024-05-01T12:00");
    EXPECT_EQ(MakeKeeper()->limit().minutes, 0);
}

TEST_F(ScreenTimeTest, AdsAreHeldFromTheMomentTheTimeIsUsedUp) {
    // The ads are made before the limit is stored, so the banner is already showing when the time
    // runs out.
    AdsController* ads = MakeAds();
    Limit(15, 15 * 60 - 2);
    ScreenTime* keeper = MakeKeeper();
    // The running video keeps the keeper in WindingDown, which shows that the ads stop before the
    // rest screen comes up.
    video->SetActive(true);
    ASSERT_TRUE(ads->bannerShown());
    Run(5);
    ASSERT_EQ(keeper->state(), ScreenTime::State::WindingDown);
    EXPECT_FALSE(ads->bannerShown());
    // The video's end asks for an interstitial; the rest comes instead.
    video->SetActive(false);
    ads->ShowInterstitialPortrait();
    Run(0.5);
    EXPECT_FALSE(ads->interstitialShowing());
    EXPECT_EQ(keeper->state(), ScreenTime::State::Resting);
    keeper->LiftLimitToday();
    EXPECT_TRUE(ads->bannerShown());
}

TEST_F(ScreenTimeTest, NoAdIsRequestedOnAUsedUpDayUntilMoreTimeIsGiven) {
    // Here the limit is stored before the ads are made, so their controller finds the day used up
    // when it starts.
    Limit(15, 15 * 60);
    AdsController* ads = MakeAds();  // the scene loads: its controller asks for the banner and the interstitial
    EXPECT_EQ(ads->bannerView, nullptr);
    EXPECT_EQ(ads->interstitialP, nullptr);
    ads->RequestInterstitialLandscape();
    EXPECT_EQ(ads->interstitialL, nullptr);
    EXPECT_TRUE(LoggedContaining("banner not requested: today's time is used up"));
    ScreenTime* keeper = MakeKeeper();
    ASSERT_EQ(keeper->state(), ScreenTime::State::Resting);
    keeper->AddQuarterHour();
    // The same 1.5 s that MakeAds allows for loading. The landscape request turned down above is
    // made up for too, not only those from the scene's start.
    Run(1.5);
    EXPECT_NE(ads->interstitialP, nullptr) << "what was put off is requested once ads may show";
    EXPECT_NE(ads->interstitialL, nullptr);
    EXPECT_TRUE(ads->bannerShown());
}

TEST_F(ScreenTimeTest, ANewRoundAfterTheLimitBringsTheRestAtOnce) {
    Limit(15, 15 * 60 - 5);
    ScreenTime* keeper = MakeKeeper();
    OpenGame();
    Run(10);
    ASSERT_EQ(keeper->state(), ScreenTime::State::WindingDown);
    gameOver->SetActive(true);  // the round ends
    Run(0.5);
    EXPECT_TRUE(GameLoaded());
    gameOver->SetActive(false);  // "¡Otra vez!" well within the moment the panel is let show
    // The panel going away means a new round, so the keeper does not wait out the grace or let
    // that round be played; two frames are enough for the rest.
    Run(2.0 / 60);
    EXPECT_EQ(keeper->state(), ScreenTime::State::Resting);
    EXPECT_TRUE(rest->activeSelf());
    // The state changes first, and the game's scene gets a little longer to unload.
    Run(0.1);
    EXPECT_FALSE(GameLoaded());
}

TEST_F(ScreenTimeTest, AClockSetBackCountsAsTheLatestDaySeen) {
    Limit(15, 15 * 60, "2024-05-02");
    SetClock("2024-05-02T09:00");
    ScreenTime* keeper = MakeKeeper();
    ASSERT_EQ(keeper->state(), ScreenTime::State::Resting);
    // The clock goes back by one day and then by twelve. As both passes share one settings file,
    // the second also shows that the first did not put the earlier day in place of 2 May.
    for (const char* earlier : {"2024-05-01T09:00", "2024-04-20T23:59"}) {
        Restart(earlier);
        keeper = MakeKeeper();
        EXPECT_EQ(keeper->today().ToString(), "2024-05-02") << earlier;
        EXPECT_EQ(keeper->state(), ScreenTime::State::Resting) << "no fresh allowance on " << earlier;
    }
    // DayUsedUp works from the store without a keeper and keeps the same rule: asked about 20
    // April, it goes by the later day in the log, which is used up.
    EXPECT_TRUE(parents::DayUsedUp(Store(), *engine::Date::Parse("2024-04-20")));
    // The calendar catching up again brings the next day as usual.
    Restart("2024-05-03T08:00");
    keeper = MakeKeeper();
    EXPECT_EQ(keeper->state(), ScreenTime::State::Free);
    Run(5);
    EXPECT_NEAR(keeper->playedToday(), 5, 0.1);
}

TEST_F(ScreenTimeTest, TwoCopiesOnOneDataFolderAddTheirTimeTogether) {
    // Each copy keeps its own store over the same file, as two processes do.
    auto other = std::make_unique<engine::World>();
    // From here world is the new, empty one and other holds the one the fixture made. The helpers
    // act on world, so each swap chooses which copy they work on.
    std::swap(world, other);
    world->UseSettingsFile(SettingsFile());
    world->CreateScene("Main");
    InstallServices(*world);
    SetClock("2024-05-01T10:00");
    MakeKeeper();
    // The second MakeKeeper points rest, video and corner at its own world's objects; this test
    // uses none of them.
    std::swap(world, other);
    MakeKeeper();
    // Taking turns second by second mixes the saves of both copies in the one file. If a save
    // simply wrote a copy's own total over the other's, about 300 s would be left instead of 300 +
    // 300 = 600.
    for (int second = 0; second < 300; ++second) {
        Run(1);
        std::swap(world, other);
        Run(1);
        std::swap(world, other);
    }
    other.reset();  // each saves what it has counted as it goes
    world.reset();
    // Opened only after both worlds are gone, so it reads the file with the last seconds of each
    // copy in it.
    engine::StoredSettings stored(SettingsFile());
    const auto ledger = parents::PlayLedger::Parse(stored.GetString(keys::kPlayLog));
    EXPECT_NEAR(ledger.SecondsOn(*engine::Date::Parse("2024-05-01")), 600, 1.5);
}

}  // namespace
