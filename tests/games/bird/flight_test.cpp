/*
 * Runs the bird game in simulated time and checks flight, scrolling, speed levels, score, apples,
 * obstacles and sounds. Tests place pieces on the PlayField fixture, start with Play(), advance
 * with Run(seconds) and read positions and counters back. Contacts come either from pieces really
 * meeting or from a direct call to OnCollisionEnter2D. Score and speed level are linked: apples
 * add points and later try a level step, and a step speeds up both the bird and the scrolling
 * pieces. Many times are chosen just before and just after a deadline, to leave room for whole
 * frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "games/shared/side_scroll.hpp"
#include "tests/games/bird/play_field.hpp"

namespace birdtest {
namespace {

// --- flight and scroll speeds ----------------------------------------------------------------

TEST_F(PlayField, BirdFliesTwoUnitsASecondAndPiecesScrollThreeThenHalfAUnitMoreAfterALevelStep) {
    auto* cloud = AddPiece<ObstacleCloud>("Cloud", {300, 1500});
    Play();
    Run(1.0);
    EXPECT_NEAR(At(bird).x, 2 * kUnit, 0.05);
    EXPECT_NEAR(At(bird).y, -500, 1e-3);
    EXPECT_NEAR(At(cloud).y, 1500 - 3 * kUnit, 0.05);
    EXPECT_NEAR(At(cloud).x, 300, 1e-3);

    // The first threshold is 100 and must be exceeded, so 101 opens exactly one step, from 3 to
    // 3.5.
    score->scoreCount = 101;
    EXPECT_FLOAT_EQ(levelUp->AdjustLevel(), 3.5f);
    // Positions are taken again so that only the distance covered at the new speed is measured.
    // The bird gains the same half unit, from 2 to 2.5.
    const Vec3 b = At(bird), c = At(cloud);
    Run(1.0);
    EXPECT_NEAR(At(bird).x - b.x, 2.5 * kUnit, 0.05);
    EXPECT_NEAR(c.y - At(cloud).y, 3.5 * kUnit, 0.05);
    EXPECT_FLOAT_EQ(bird->velocity, 2.5f);
}

TEST_F(PlayField, ATurnMirrorsTheBirdAndReversesItsFlightTwoTurnsRestoreIt) {
    Play();
    // IsLeft is true while the bird flies towards positive x and false after the flip. Half a
    // second at two units a second takes it to minus one unit, and the second flip brings it back
    // to zero.
    bird->FlipImage(birdImage);
    EXPECT_EQ(birdImage->transform().eulerAngles(), Vec3(0, 180, 0));
    EXPECT_FALSE(bird->IsLeft);
    Run(0.5);
    EXPECT_NEAR(At(bird).x, -kUnit, 0.05);
    // Mirrored: the picture's right edge is drawn on the left.
    EXPECT_LT(birdImage->transform().WorldMatrix().TransformVector({1, 0, 0}).x, 0);
    bird->FlipImage(birdImage);
    EXPECT_EQ(birdImage->transform().eulerAngles(), Vec3(0, 0, 0));
    EXPECT_TRUE(bird->IsLeft);
    Run(0.5);
    EXPECT_NEAR(At(bird).x, 0, 0.05);
}

TEST_F(PlayField, AStillBirdTurnsButNeitherMovesNorScores) {
    // The screens are switched by hand and isMove is still false, so the field is shown but the
    // bird neither flies nor earns points.
    manager->EnableReady();
    manager->EnableGame();
    bird->FlipImage(birdImage);
    Run(1.0);
    EXPECT_EQ(At(bird), Vec3(0, -500, 0));
    EXPECT_EQ(birdImage->transform().eulerAngles(), Vec3(0, 180, 0));
    EXPECT_EQ(score->scoreCount, 0);
    // The flip made while standing still decides the direction now: half a second leads to minus
    // one unit.
    bird->SetIsMove(true);
    Run(0.5);
    EXPECT_NEAR(At(bird).x, -kUnit, 0.05);
}

TEST_F(PlayField, ANewPlayStartsTheBirdAtItsPlaceButKeepsItsFacing) {
    Play();
    bird->FlipImage(birdImage);
    Run(1.0);
    // Going back to the start screen stops the bird, and the ready screen then restores its place
    // and the level of 3. The facing is the one thing carried over, so the next flight begins
    // towards negative x.
    manager->EnableStart();
    EXPECT_FALSE(bird->isMove);
    manager->EnableReady();
    EXPECT_EQ(At(bird), Vec3(0, -500, 0));
    EXPECT_FALSE(bird->IsLeft);
    EXPECT_EQ(birdImage->transform().eulerAngles(), Vec3(0, 180, 0));
    EXPECT_FLOAT_EQ(levelUp->velocityLevel, 3);
}

TEST_F(PlayField, TheBirdsParticlesPlayFourSecondsAfterEachShow) {
    manager->EnableReady();
    // The two runs end at 3.96 s and 4.02 s, on either side of the four-second delay.
    Run(3.96);
    EXPECT_FALSE(bird->particle->isPlaying());
    Run(0.06);
    EXPECT_TRUE(bird->particle->isPlaying());
}

TEST_F(PlayField, AHiddenPieceStandsStill) {
    auto* cloud = AddPiece<ObstacleCloud>("Cloud", {300, 1500});
    Play();
    // Only the picture is disabled while the object stays active, which shows that scrolling
    // depends on the picture. Parked apples rely on this to stay where they are.
    cloud->objectImage->SetEnabled(false);
    Run(1.0);
    EXPECT_EQ(At(cloud), Vec3(300, 1500, 0));
}

// --- speed level -------------------------------------------------------------------------------

TEST(SpeedLevel, StepsOnlyAboveTheThresholdAndAtMostOncePerCall) {
    struct Case {
        const char* what;
        float score;
        int calls;
        float level;
        int threshold;
    };
    // A score of 350 passes the thresholds 100, 200 and 300 in three calls, giving levels 3.5, 4
    // and 4.5. Calls four and five change nothing, because 350 is not above 400.
    const Case cases[] = {
        {"exactly 100 does not open a step", 100, 1, 3, 100},
        {"just above 100 does", 100.01f, 1, 3.5f, 200},
        {"one call, one step however far the score is", 350, 1, 3.5f, 200},
        {"350 climbs one level per call", 350, 3, 4.5f, 400},
        {"and stops at 400", 350, 5, 4.5f, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // StepLevel changes both variables in place, so each call in the loop carries on from the
        // result of the one before.
        int threshold = Zumbalo::SideScroll::kFirstThreshold;
        float level = Zumbalo::SideScroll::kStartVelocityLevel;
        for (int i = 0; i < c.calls; ++i) Zumbalo::SideScroll::StepLevel(c.score, threshold, level, 0.5f);
        EXPECT_FLOAT_EQ(level, c.level);
        EXPECT_EQ(threshold, c.threshold);
    }
}

TEST_F(PlayField, EveryShowOfTheLevelStartsAgainAtThreeAndOneHundred) {
    Play();
    // Two steps are open at 250, taking the level to 4 and the threshold to 300, so the reset
    // below has both values to undo.
    score->scoreCount = 250;
    levelUp->AdjustLevel();
    levelUp->AdjustLevel();
    EXPECT_FLOAT_EQ(levelUp->velocityLevel, 4);
    manager->EnableStart();
    manager->EnableReady();
    EXPECT_FLOAT_EQ(levelUp->velocityLevel, 3);
    EXPECT_EQ(levelUp->valueValidate, 100);
}

// --- score ---------------------------------------------------------------------------------------

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float value;
        int rounded;
    };
    // Ties go to the even side for negative values as well: -2.5 gives -2 and -3.5 gives -4. A
    // value too large for int is held at the largest int and NaN gives 0, since a plain cast of
    // either is undefined in C++.
    for (const Case c :
         {Case{12.5f, 12}, Case{13.5f, 14}, Case{0.5f, 0}, Case{1.5f, 2}, Case{12.49f, 12}, Case{12.51f, 13},
          Case{-2.5f, -2}, Case{-3.5f, -4}, Case{0, 0}, Case{3e10f, 2147483647}, Case{NAN, 0}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Zumbalo::SideScroll::RoundHalfEven(c.value), c.rounded);
    }
}

TEST_F(PlayField, TheScoreGrowsTwoPointsASecondWhileTheBirdFliesShownRounded) {
    Play();
    Run(3.0);
    EXPECT_NEAR(score->ScoreCount(), 6, 1e-3);
    EXPECT_EQ(score->scoreText->text, "6");
    // With the bird still, neither the count nor the text is updated, so the text stays at 6
    // although the count is now 12.5.
    bird->SetIsMove(false);
    score->scoreCount = 12.5f;
    Run(1.0);
    EXPECT_EQ(score->scoreCount, 12.5f);
    EXPECT_EQ(score->scoreText->text, "6");
    bird->SetIsMove(true);
    // A frame of zero length refreshes the text without adding points, so exactly 12.5 is rounded,
    // to the even 12.
    world.Tick(0);
    EXPECT_EQ(score->scoreText->text, "12");
    manager->EnableStart();
    EXPECT_EQ(score->ScoreCount(), 0);
}

// --- apples -------------------------------------------------------------------------------------

TEST_F(PlayField, AnAppleGivesTenPointsAndOneAppleThenIsParkedAndTriesALevelStep) {
    // Just above the bird: the contact comes in the first steps.
    auto* apple = AddPiece<CoinApple>("Apple", {0, -440});
    auto* burst =
        world.CreateObject("Burst", &apple->gameObject())->AddComponent<engine::fx::ParticleSystem>();
    // Kept from starting by itself, so that isPlaying below proves the pickup started it.
    burst->playOnAwake = false;
    apple->particle = burst;
    Play();
    // Ten points lift 95 to 105, just over the first threshold. The tolerance takes in the few
    // hundredths earned by flying meanwhile.
    score->scoreCount = 95;
    Run(0.04);
    EXPECT_EQ(apples->CountApples(), 1);
    EXPECT_NEAR(score->scoreCount, 105, 0.2);
    EXPECT_TRUE(pickup->isPlaying());
    EXPECT_TRUE(burst->isPlaying());
    const float y = At(apple).y;
    Run(0.5);
    // Still shown and scrolling; the level waits for the end of the pickup.
    EXPECT_TRUE(apple->objectImage->enabled());
    EXPECT_LT(At(apple).y, y - 250);
    EXPECT_FLOAT_EQ(levelUp->velocityLevel, 3);
    // This passes the 0.6 s pickup time. Only now is the picture hidden, the apple parked at y
    // 2450 with its own x, and the level step tried against the score.
    Run(0.1);
    EXPECT_FALSE(apple->objectImage->enabled());
    EXPECT_EQ(At(apple), Vec3(0, 2450, 0));
    EXPECT_FLOAT_EQ(levelUp->velocityLevel, 3.5f);
    EXPECT_EQ(levelUp->valueValidate, 200);
    Run(1.0);
    EXPECT_EQ(At(apple), Vec3(0, 2450, 0));
    EXPECT_EQ(apples->CountApples(), 1);
    apples->Update();
    EXPECT_EQ(apples->textApples->text, "1");
}

TEST_F(PlayField, ThreePickupsClimbThreeLevelsFromAScoreFarAboveTheThreshold) {
    std::vector<CoinApple*> row;
    for (int i = 0; i < 4; ++i) row.push_back(AddPiece<CoinApple>("Apple" + std::to_string(i), {0, 2000}));
    Play();
    score->scoreCount = 350;
    // Starting at 350, the first three pickups open the thresholds 100, 200 and 300 in turn, and
    // the fourth opens none.
    const float expected[] = {3.5f, 4, 4.5f, 4.5f};
    for (int i = 0; i < 4; ++i) {
        // The handler is called directly, so the apples need not reach the bird. The 0.62 s run
        // lets each pickup finish its wait and try its step before the next begins.
        row[static_cast<std::size_t>(i)]->OnCollisionEnter2D({&bird->gameObject(), nullptr});
        Run(0.62);
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(levelUp->velocityLevel, expected[i]);
        // The fourth pickup's 10 points leave the score short of 400: no further step.
        if (i == 2) score->scoreCount = 385;
    }
    EXPECT_EQ(levelUp->valueValidate, 400);
}

TEST_F(PlayField, AnAppleCountsOnceEvenWhenTheBirdTouchesItAgainWhileItIsTaken) {
    auto* apple = AddPiece<CoinApple>("Apple", {0, 2000});
    Play();
    const engine::Collision2D withBird{&bird->gameObject(), nullptr};
    apple->OnCollisionEnter2D(withBird);
    apple->OnCollisionEnter2D({resetPoint, nullptr});
    Run(0.2);
    // The apple is still in its wait, so this second touch is ignored. The score is 10 for the
    // apple plus 0.4 for 0.2 s of flight.
    apple->OnCollisionEnter2D(withBird);
    EXPECT_EQ(apples->countApples, 1);
    EXPECT_NEAR(score->scoreCount, 10.4, 0.05);
}

TEST_F(PlayField, AnAppleHiddenWithThePlayFieldDuringItsWaitIsNeitherParkedNorLevelled) {
    auto* apple = AddPiece<CoinApple>("Apple", {0, 2000});
    Play();
    score->scoreCount = 200;
    apple->OnCollisionEnter2D({&bird->gameObject(), nullptr});
    Run(0.3);
    // Hiding the field at 0.3 s drops the pending end of the pickup. The score of 200 would
    // otherwise have opened a level step.
    game->SetActive(false);
    Run(1.0);
    EXPECT_TRUE(apple->objectImage->enabled());
    EXPECT_NE(At(apple).y, 2450);
    EXPECT_FLOAT_EQ(levelUp->velocityLevel, 3);
    // The next play can take it again.
    game->SetActive(true);
    // Counting to 2 shows that the mark that blocks repeat touches does not outlast the hiding.
    apple->OnCollisionEnter2D({&bird->gameObject(), nullptr});
    EXPECT_EQ(apples->countApples, 2);
}

TEST_F(PlayField, AShownAppleTurnsFullyOpaque) {
    auto* apple = AddPiece<CoinApple>("Apple", {0, 2000});
    apple->gameObject().GetComponent<Image>()->SetAlpha(0);
    Play();
    Run(0.04);
    EXPECT_FLOAT_EQ(apple->objectImage->color.a, 1);
}

// --- obstacles ---------------------------------------------------------------------------------

TEST_F(PlayField, ACloudThatTouchesTheBirdPlaysTheHitAndEndsThePlayOthersDoNothing) {
    int finished = 0;
    manager->finishGame.AddListener([&] { ++finished; });
    auto* cloud = AddPiece<ObstacleCloud>("Cloud", {0, -300}, {400, 120});
    auto* other = AddPiece<ObstacleCloud>("Other", {-400, 1000});
    Play();
    // Another obstacle and the reset point are both contacts the hit logic must ignore, so
    // finishGame stays at zero.
    cloud->OnCollisionEnter2D({&other->gameObject(), nullptr});
    cloud->OnCollisionEnter2D({resetPoint, nullptr});
    Run(0.1);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(hit->isPlaying());
    // It scrolls onto the bird through real contacts.
    Run(0.3);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(hit->isPlaying());
    EXPECT_EQ(At(cloud).x, 0);
    // The screens change 0.3 s after the hit, not at the contact itself.
    Run(0.32);
    EXPECT_TRUE(On(kGameOver));
    EXPECT_FALSE(On(kGame));
}

TEST_F(PlayField, TwoObstaclesStartTheGameOverTwice) {
    int finished = 0;
    manager->finishGame.AddListener([&] { ++finished; });
    auto* cloud = AddPiece<ObstacleCloud>("Cloud", {0, 2000});
    auto* spike = AddPiece<ObstacleSpike>("Spike", {-400, 2000});
    Play();
    cloud->OnCollisionEnter2D({&bird->gameObject(), nullptr});
    Run(0.1);
    spike->OnCollisionEnter2D({&bird->gameObject(), nullptr});
    EXPECT_EQ(finished, 2);
    // The first switch is due 0.3 s after the cloud's hit and this reaches 0.32 s. The spike's own
    // is due at 0.4 s, inside the next run.
    Run(0.22);
    EXPECT_TRUE(On(kGameOver));
    journal.lines.clear();
    Run(0.1);
    // The second pass finds everything as the first left it.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{}));
    EXPECT_TRUE(On(kGameOver));
}

TEST_F(PlayField, ASpikeTouchingTheResetPointAndTheBirdInOneStepJumpsUpAndStillEndsThePlay) {
    int finished = 0;
    manager->finishGame.AddListener([&] { ++finished; });
    // The bird sits right on the reset point; the spike comes onto both at once.
    bird->transform().SetAnchoredPosition({0, -1050});
    auto* spike = AddPiece<ObstacleSpike>("Spike", {0, -1100});
    Play();
    // A single step delivers both contacts. The jump away from the reset point must not swallow
    // the hit on the bird.
    Run(kStep);
    // Moved in the frame's fixed step, then scrolled once by the frame.
    EXPECT_EQ(At(spike).x, 0);
    EXPECT_NEAR(At(spike).y, 4140 - 3 * kUnit * kStep, 0.01);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(hit->isPlaying());
    Run(0.32);
    EXPECT_TRUE(On(kGameOver));
}

TEST_F(PlayField, SpikesRecycleFromTheResetPointAndStandAtTheirPlacesAfterAPlay) {
    auto* spike = AddPiece<ObstacleSpike>("Spike", {-480, -800});
    Play();
    // The place to jump to keeps the spike's own x and changes only y, so a recycled spike stays
    // in its column.
    EXPECT_EQ(spike->resetPosition, Vec3(-480, 4140, 0));
    EXPECT_EQ(spike->myPosition, Vec3(-480, -800, 0));
    // Its lower edge meets the reset point's upper edge 250 units down, 0.43 s later.
    Run(0.5);
    EXPECT_EQ(At(spike).x, -480);
    // At most 0.1 s of scrolling may follow the jump: contact comes near 0.43 s of the 0.5 s run.
    EXPECT_GT(At(spike).y, 4140 - 0.1 * 3 * kUnit);
    EXPECT_LT(At(spike).y, 4140);
    manager->EnableStart();
    EXPECT_EQ(At(spike), Vec3(-480, -800, 0));
}

// --- sounds ------------------------------------------------------------------------------------

TEST_F(PlayField, TheEffectsSwitchMutesButtonsHitsAndApplesButNeverTheMusic) {
    sounds->PlaySoundGeneral();
    // Effects are silenced through mute, while the music is controlled by its own play and pause
    // calls, so the two switches stay independent.
    sounds->DisableAudio();
    for (auto* s : {click, hit, pickup}) EXPECT_TRUE(s->mute);
    EXPECT_FALSE(music->mute);
    EXPECT_TRUE(music->isPlaying());
    sounds->EnableAudio();
    for (auto* s : {click, hit, pickup}) EXPECT_FALSE(s->mute);
    sounds->PauseSoundGeneral();
    EXPECT_FALSE(music->isPlaying());
    sounds->PlayAudio(click);
    EXPECT_TRUE(click->isPlaying());
}

}  // namespace
}  // namespace birdtest
