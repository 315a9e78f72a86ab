// The side-scrolling mechanics as each of the two games built on them shows them: one set of
// tests, run with each game's classes and numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/shared/side_scroll.hpp"
#include "tests/games/shared/kits.hpp"
#include "tests/games/shared/side_field.hpp"

namespace sidetest {
namespace {

// The base depends on the template argument, so the tests must reach its members through this->
// and its types through TestFixture.
template <typename Kit>
class SideScroll : public Field<Kit> {};

struct KitName {
    // GoogleTest puts this into the suite's name, so a failure shows which game it came from. The
    // index it passes is not needed.
    template <typename Kit>
    static std::string GetName(int) {
        return Kit::kScene;
    }
};
using Kits = ::testing::Types<BirdKit, RunnerKit>;
TYPED_TEST_SUITE(SideScroll, Kits, KitName);

// --- run and scroll --------------------------------------------------------------------------

TYPED_TEST(SideScroll, TheCharacterRunsAndThePiecesScrollAtTheGamesPaceAndEachStepAddsToBoth) {
    const auto& n = this->nums;
    // Starts against the scroll: at 1500 for a direction of -1, at -1500 for a direction of 1. The
    // piece therefore has the whole field ahead of it.
    const float from = -n.direction * 1500;
    auto* piece = this->template AddPiece<typename TestFixture::Obstacle>("Piece", {300, from});
    this->Play();
    this->Run(1.0);
    // One second of running covers the speed times 192 units; a speed of 2 would give 384.
    EXPECT_NEAR(this->At(this->mover).x, n.run * kUnit, 0.05);
    EXPECT_NEAR(this->At(this->mover).y, n.startY, 1e-3);
    EXPECT_NEAR(this->At(piece).y, from + n.direction * n.scroll * kUnit, 0.05);
    EXPECT_NEAR(this->At(piece).x, 300, 1e-3);

    // Just above the first threshold of 100, so a single call raises the level from 3 by one step.
    // The same step is then expected on top of both speeds, whatever their base values.
    this->score->scoreCount = 101;
    EXPECT_FLOAT_EQ(this->levelUp->AdjustLevel(), 3 + n.step);
    // Read after the level has changed, so that the next second is measured entirely at the new
    // speed.
    const Vec3 m = this->At(this->mover), p = this->At(piece);
    this->Run(1.0);
    EXPECT_NEAR(this->At(this->mover).x - m.x, (n.run + n.step) * kUnit, 0.05);
    // Multiplying by the direction makes the distance positive in both games.
    EXPECT_NEAR((this->At(piece).y - p.y) * n.direction, (n.scroll + n.step) * kUnit, 0.05);
    EXPECT_FLOAT_EQ(this->mover->velocity, n.run + n.step);
    EXPECT_FLOAT_EQ(piece->velocity, n.scroll + n.step);
}

TYPED_TEST(SideScroll, AHiddenPieceStandsStill) {
    auto* piece = this->template AddPiece<typename TestFixture::Obstacle>("Piece", {300, 900});
    // Only the image is disabled and the object stays active, so it is the image's state that
    // decides whether the piece scrolls.
    piece->objectImage->SetEnabled(false);
    this->Play();
    this->Run(1.0);
    EXPECT_EQ(this->At(piece), Vec3(300, 900, 0));
}

TYPED_TEST(SideScroll, ATurnMirrorsTheCharacterAndReversesItsRunTwoTurnsRestoreIt) {
    const auto& n = this->nums;
    this->Play();
    this->mover->FlipImage(this->moverImage);
    EXPECT_EQ(this->moverImage->transform().eulerAngles(), Vec3(0, 180, 0));
    // IsLeft is true while the character runs towards positive x and false while it runs towards
    // negative x, as the signs of the positions here show.
    EXPECT_FALSE(this->mover->IsLeft);
    this->Run(0.4);
    EXPECT_NEAR(this->At(this->mover).x, -0.4 * n.run * kUnit, 0.05);
    // Mirrored: the picture's right edge is drawn on the left.
    EXPECT_LT(this->moverImage->transform().WorldMatrix().TransformVector({1, 0, 0}).x, 0);
    this->mover->FlipImage(this->moverImage);
    EXPECT_EQ(this->moverImage->transform().eulerAngles(), Vec3(0, 0, 0));
    EXPECT_TRUE(this->mover->IsLeft);
    // The same time in the opposite direction cancels the first run, so x comes back to 0.
    this->Run(0.4);
    EXPECT_NEAR(this->At(this->mover).x, 0, 0.05);
}

TYPED_TEST(SideScroll, AStillCharacterTurnsButNeitherMovesNorScores) {
    // The same steps as Play but without SetIsMove, so the field is shown and the character has
    // not been released.
    this->manager->EnableReady();
    this->manager->EnableGame();
    this->mover->FlipImage(this->moverImage);
    this->Run(1.0);
    EXPECT_EQ(this->At(this->mover), Vec3(0, this->nums.startY, 0));
    EXPECT_EQ(this->moverImage->transform().eulerAngles(), Vec3(0, 180, 0));
    EXPECT_EQ(this->score->scoreCount, 0);
}

TYPED_TEST(SideScroll, ANewPlayPutsTheCharacterBackAndResetsTheLevelButKeepsItsFacing) {
    this->Play();
    // 150 lies above 100, so the call below leaves the level at 3 plus one step and the threshold
    // at 200. The later checks for 3 and 100 can then pass only through a reset.
    this->score->scoreCount = 150;
    this->levelUp->AdjustLevel();
    this->mover->FlipImage(this->moverImage);
    this->Run(1.0);
    this->manager->EnableStart();
    EXPECT_FALSE(this->mover->isMove);
    this->manager->EnableReady();
    EXPECT_EQ(this->At(this->mover), Vec3(0, this->nums.startY, 0));
    // Position and level go back but the facing does not, so the flag and the picture's angle must
    // still agree with each other after the new show.
    EXPECT_FALSE(this->mover->IsLeft);
    EXPECT_EQ(this->moverImage->transform().eulerAngles(), Vec3(0, 180, 0));
    EXPECT_FLOAT_EQ(this->levelUp->velocityLevel, 3);
    EXPECT_EQ(this->levelUp->valueValidate, 100);
}

TYPED_TEST(SideScroll, TheCharactersParticlesPlayFourSecondsAfterEachShow) {
    this->manager->EnableReady();
    // Ends two steps short of four seconds; the next run brings the total to 4.02, one step past.
    // The delay counts from the moment the field is shown, with no need for the character to move.
    this->Run(3.96);
    EXPECT_FALSE(this->mover->particle->isPlaying());
    this->Run(0.06);
    EXPECT_TRUE(this->mover->particle->isPlaying());
}

// --- speed level and score -------------------------------------------------------------------

TYPED_TEST(SideScroll, ALevelStepNeedsAScoreAboveTheThresholdAndTakesOneStepPerCall) {
    const float s = this->nums.step;
    // The level and threshold are those expected after the given number of calls, starting from 3
    // and 100.
    struct Case {
        const char* what;
        float score;
        int calls;
        float level;
        int threshold;
    };
    // With a score of 350, three calls move the threshold from 100 to 200, 300 and 400 and add
    // three steps. The fourth and fifth calls change nothing, because 350 is not above 400.
    const Case cases[] = {
        {"exactly 100 does not open a step", 100, 1, 3, 100},
        {"just above 100 does", 100.01f, 1, 3 + s, 200},
        {"one call, one step however far the score is", 350, 1, 3 + s, 200},
        {"350 climbs one level per call", 350, 3, 3 + 3 * s, 400},
        {"and stops at 400", 350, 5, 3 + 3 * s, 400},
    };
    this->Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hiding and showing the field resets the level, so no case inherits the steps of the one
        // before.
        this->game->SetActive(false);
        this->game->SetActive(true);
        this->score->scoreCount = c.score;
        for (int i = 0; i < c.calls; ++i) this->levelUp->AdjustLevel();
        EXPECT_FLOAT_EQ(this->levelUp->velocityLevel, c.level);
        EXPECT_EQ(this->levelUp->valueValidate, c.threshold);
    }
}

TYPED_TEST(SideScroll, ATapTriesALevelStepOnlyInAGameThatStepsOnTaps) {
    this->manager->EnableReady();
    // 250 lies above both 100 and 200, yet one tap may take only one step, which leaves the
    // threshold at 200 and not 300.
    this->score->scoreCount = 250;
    this->mover->FlipImage(this->moverImage);
    const bool steps = this->nums.tapTriesLevel;
    EXPECT_FLOAT_EQ(this->levelUp->velocityLevel, steps ? 3 + this->nums.step : 3);
    EXPECT_EQ(this->levelUp->valueValidate, steps ? 200 : 100);
}

// A plain test, run once, since the rounding does not depend on a kit.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float value;
        int rounded;
    };
    // Both signs are covered: 12.5 goes down to 12, 13.5 up to 14, -2.5 to -2 and -3.5 to -4. The
    // values beside a half make sure that only exact halves go to the even side. A value too large
    // for an int gives the largest int, and NaN gives 0.
    for (const Case c :
         {Case{12.5f, 12}, Case{13.5f, 14}, Case{0.5f, 0}, Case{1.5f, 2}, Case{12.49f, 12}, Case{12.51f, 13},
          Case{-2.5f, -2}, Case{-3.5f, -4}, Case{0, 0}, Case{3e10f, 2147483647}, Case{NAN, 0}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Zumbalo::SideScroll::RoundHalfEven(c.value), c.rounded);
    }
}

TYPED_TEST(SideScroll, TheScoreGrowsAtTheGamesPaceOnlyWhileTheCharacterMovesAndEmptiesWithItsDisplay) {
    const float pps = this->nums.pointsPerSecond;
    // For the first second the displays are on but the character is not moving, so the score must
    // stay at exactly 0.
    this->manager->EnableReady();
    this->manager->EnableGame();
    this->Run(1.0);
    EXPECT_EQ(this->score->scoreCount, 0);
    this->mover->SetIsMove(true);
    this->Run(3.0);
    EXPECT_NEAR(this->score->ScoreCount(), 3 * pps, 1e-3);
    // The cast drops the fraction, so this holds for a kit whose three seconds of points are whole
    // or end below one half.
    EXPECT_EQ(this->score->scoreText->text, std::to_string(static_cast<int>(3 * pps)));
    this->mover->SetIsMove(false);
    // Set while the character stands still, so a second of play time must leave it exactly as
    // written.
    this->score->scoreCount = 12.5f;
    this->Run(1.0);
    EXPECT_EQ(this->score->scoreCount, 12.5f);
    this->mover->SetIsMove(true);
    // A tick of zero length refreshes the text without adding points, so 12.5 is still exact and
    // shows as 12, its even neighbour.
    this->world.Tick(0);
    EXPECT_EQ(this->score->scoreText->text, "12");
    // Leaving for the start panel hides the score display, and that must clear both the number and
    // the text.
    this->manager->EnableStart();
    EXPECT_EQ(this->score->ScoreCount(), 0);
    EXPECT_EQ(this->score->scoreText->text, "0");
}

// --- pickups -----------------------------------------------------------------------------------

TYPED_TEST(SideScroll, APickupCountsOnceStaysSixTenthsOfASecondThenIsHiddenAndParked) {
    auto* item = this->template AddPiece<typename TestFixture::Pickup>("Pickup", {0, 2000});
    auto* burst = this->world.CreateObject("Burst", &item->gameObject())
                      ->template AddComponent<engine::fx::ParticleSystem>();
    // Off, so that the burst can be playing below only because the pickup was taken.
    burst->playOnAwake = false;
    item->particle = burst;
    this->Play();
    this->Touch(item, this->Taker());
    // The reset point is not the taker, so this contact must not raise the count.
    this->Touch(item, this->resetPoint);
    EXPECT_EQ(this->counter->count, 1);
    EXPECT_TRUE(this->pickup->isPlaying());
    EXPECT_TRUE(burst->isPlaying());
    const float y = this->At(item).y;
    // The times add up from the first touch: a second touch at 0.2 s is ignored, the image is
    // still shown at 0.5 s, and at 0.62 s it is hidden and the piece has been parked.
    this->Run(0.2);
    this->Touch(item, this->Taker());
    EXPECT_EQ(this->counter->count, 1) << "one pickup counts once";
    this->Run(0.3);
    EXPECT_TRUE(item->objectImage->enabled());
    // Half a second at 3 world units a second would be 288 canvas units, so 250 leaves some room
    // while still ruling out a piece that stopped when touched.
    EXPECT_GT((this->At(item).y - y) * this->nums.direction, 250) << "it keeps scrolling while taken";
    this->Run(0.12);
    EXPECT_FALSE(item->objectImage->enabled());
    EXPECT_EQ(this->At(item), Vec3(0, 2450, 0));
    this->Run(1.0);
    // A hidden piece does not scroll, so another second leaves it at the parking place.
    EXPECT_EQ(this->At(item), Vec3(0, 2450, 0));
    EXPECT_EQ(this->counter->text->text, "1");
}

TYPED_TEST(SideScroll, AShownPickupTurnsFullyOpaque) {
    auto* item = this->template AddPiece<typename TestFixture::Pickup>("Pickup", {0, 2000});
    // Made transparent while the field is still hidden; two steps of play must be enough to bring
    // it back to full opacity.
    item->objectImage->SetAlpha(0);
    this->Play();
    this->Run(0.04);
    EXPECT_FLOAT_EQ(item->objectImage->color.a, 1);
}

TYPED_TEST(SideScroll, ThePickupCounterEmptiesWithItsDisplayUnlessItIsAPurse) {
    auto* item = this->template AddPiece<typename TestFixture::Pickup>("Pickup", {0, 2000});
    this->Play();
    this->Touch(item, this->Taker());
    // Longer than the 0.6 s a taken pickup stays, so its own sequence is over before the game
    // ends.
    this->Run(1.0);
    this->manager->EnableGameOver();
    // The switch to the game over screen comes after about 0.3 s, so by now the counter's display
    // has been turned off. That is what empties it in a game that does not keep its pickups.
    this->Run(0.5);
    EXPECT_FALSE(this->On(kCounter));
    this->manager->EnableReady();
    this->manager->EnableGame();
    EXPECT_EQ(this->counter->count, this->nums.keepsPickups ? 1 : 0);
}

TYPED_TEST(SideScroll, EachPlayStartsTheScenesTrackAfreshInAGameThatHasOne) {
    auto* item = this->template AddPiece<typename TestFixture::Pickup>("Pickup", {100, 2000});
    auto* piece = this->template AddPiece<typename TestFixture::Obstacle>("Piece", {-300, 1500});
    this->Play();
    this->Touch(item, this->Taker());
    // Leaves the pickup hidden and parked and the obstacle well away from its start, so that a
    // rewind can be told from pieces that were simply left alone.
    this->Run(1.0);
    ASSERT_FALSE(item->objectImage->enabled());
    const Vec3 moved = this->At(piece);
    this->manager->EnableGameOver();
    // The field goes off about 0.3 s into this run and its pieces stop there. This is why the
    // check for a pool counts 0.3 s of scrolling and not 0.4.
    this->Run(0.4);
    this->manager->EnableReady();
    if (this->nums.rewindsTrack) {
        // A rewind covers more than the places: the taken pickup must also have its image back.
        EXPECT_EQ(this->At(piece), Vec3(-300, 1500, 0));
        EXPECT_EQ(this->At(item), Vec3(100, 2000, 0));
        EXPECT_TRUE(item->objectImage->enabled());
    } else {
        // A spawner's pool: the pieces stay where the last play left them until it places them.
        EXPECT_NEAR(this->At(piece).y, moved.y + this->nums.direction * 0.3 * this->nums.scroll * kUnit, 1);
        EXPECT_EQ(this->At(item), Vec3(0, 2450, 0));
        EXPECT_FALSE(item->objectImage->enabled());
    }
}

// --- obstacles and limits --------------------------------------------------------------------

TYPED_TEST(SideScroll, AnObstacleThatMeetsTheCharacterPlaysTheHitAndEndsThePlayOthersDoNothing) {
    const auto& n = this->nums;
    int finished = 0;
    this->manager->finishGame.AddListener([&] { ++finished; });
    // Just ahead of the character: it scrolls onto it through real contacts.
    auto* piece = this->template AddPiece<typename TestFixture::Obstacle>("Piece", {0, n.startY - n.direction * 200},
                                                                         {400, 120});
    this->Play();
    // Neither the collector nor the reset point is the character, so neither contact may end the
    // play or sound the hit, even in a game where the collector takes pickups.
    this->Touch(piece, this->collector);
    this->Touch(piece, this->resetPoint);
    // The centres are 200 units apart and the half heights are 60 and 50, which leaves a gap of
    // 90. A scroll of 3 world units, or 576 canvas units, a second closes it in about 0.16 s,
    // after this check and before the next.
    this->Run(0.1);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(this->hit->isPlaying());
    this->Run(0.3);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(this->hit->isPlaying());
    EXPECT_TRUE(this->On(kGame)) << "the character moves on for a third of a second";
    // The contact was at least 0.1 s into the play, so this run is enough to carry the game over
    // sequence past its wait and through its switches.
    this->Run(0.32);
    EXPECT_TRUE(this->On(kGameOver));
    EXPECT_TRUE(this->On(kBackGroundUI));
    EXPECT_FALSE(this->On(kGame));
    EXPECT_FALSE(this->On(kScore));
    EXPECT_FALSE(this->On(kCounter));
}

TYPED_TEST(SideScroll, TwoObstaclesStartTheGameOverTwiceAndTheSecondFindsItDone) {
    int finished = 0;
    this->manager->finishGame.AddListener([&] { ++finished; });
    auto* piece = this->template AddPiece<typename TestFixture::Obstacle>("Piece", {0, 2000});
    auto* limit = this->template AddPiece<typename TestFixture::Limit>("Limit", {-400, 2000});
    this->Play();
    this->Touch(piece, &this->mover->gameObject());
    this->Run(0.1);
    // A second contact during the wait is not swallowed: it sounds finishGame again and begins a
    // sequence of its own, 0.1 s behind the first.
    this->Touch(limit, &this->mover->gameObject());
    EXPECT_EQ(finished, 2);
    // Now 0.32 s after the first contact and 0.22 s after the second, so only the first sequence
    // has switched the screens.
    this->Run(0.22);
    EXPECT_TRUE(this->On(kGameOver));
    const std::string texts = this->gameOver->newScore->text;
    this->journal.lines.clear();
    // Brings the second sequence to 0.32 s as well. It must find the game over screen already up,
    // switch nothing and leave the panel's text as it was.
    this->Run(0.1);
    EXPECT_EQ(this->journal.lines, Lines{});
    EXPECT_TRUE(this->On(kGameOver));
    EXPECT_EQ(this->gameOver->newScore->text, texts);
}

TYPED_TEST(SideScroll, ASequenceStillWaitingWhenTheChildLeavesTheGameOverLeavesTheNewScreenAlone) {
    struct Case {
        // What the case does is passed as a plain function pointer, which works because the
        // lambdas capture nothing.
        const char* what;
        void (*leave)(typename TestFixture::ManagerGame&);
    };
    const Case cases[] = {
        {"play again", [](typename TestFixture::ManagerGame& m) { m.EnableReady(); }},
        {"the start panel", [](typename TestFixture::ManagerGame& m) { m.EnableStart(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        this->Play();
        this->manager->EnableGameOver();
        this->Run(0.2);
        // Starts a second sequence 0.2 s after the first. At 0.32 s the first has shown the game
        // over screen, while the second has waited only 0.12 s and is still pending when the
        // screen is left.
        this->manager->EnableGameOver();
        this->Run(0.12);
        ASSERT_TRUE(this->On(kGameOver));
        c.leave(*this->manager);
        // Read straight after leaving, since the two ways out need not leave the field in the same
        // state; what matters is that it does not change afterwards.
        const bool playing = this->On(kGame);
        this->journal.lines.clear();
        // Far longer than the rest of the second wait, so its end falls within this run.
        this->Run(0.5);
        EXPECT_EQ(this->journal.lines, Lines{}) << "the second sequence switched nothing";
        EXPECT_EQ(this->On(kGame), playing);
        EXPECT_FALSE(this->On(kGameOver));
    }
}

TYPED_TEST(SideScroll, ALimitTouchingTheResetPointAndTheCharacterInOneStepJumpsAndStillEndsThePlay) {
    const auto& n = this->nums;
    int finished = 0;
    this->manager->finishGame.AddListener([&] { ++finished; });
    // The character sits right on the reset point; the limit comes onto both at once.
    this->mover->transform().SetAnchoredPosition({0, n.resetPointY - n.direction * 150});
    auto* limit =
        this->template AddPiece<typename TestFixture::Limit>("Limit", {0, n.resetPointY - n.direction * 100});
    this->Play();
    this->Run(kStep);
    // Moved in the frame's fixed step, then scrolled once by the frame. It was already 50 units
    // into the reset point when the contact came, and keeps that way past the jump.
    EXPECT_EQ(this->At(limit).x, 0);
    // One step of scrolling is 3 * 192 * 0.02 = 11.52 units, so the limit ends 61.52 units past
    // the reset height in the direction of the scroll.
    EXPECT_NEAR(this->At(limit).y, n.resetHeight + n.direction * (50 + 3 * kUnit * kStep), 0.01);
    // The jump takes the limit away from the character within the same step, and the contact with
    // the character must count all the same.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(this->hit->isPlaying());
    this->Run(0.32);
    EXPECT_TRUE(this->On(kGameOver));
}

TYPED_TEST(SideScroll, LimitsRecycleFromTheResetPointAndStandAtTheirPlacesAfterAPlay) {
    const auto& n = this->nums;
    const float y = n.resetPointY - n.direction * 400;
    auto* limit = this->template AddPiece<typename TestFixture::Limit>("Limit", {-480, y});
    this->Play();
    // Both places are fixed when the field shows: the jump target takes the piece's own x with the
    // game's reset height, and the start is remembered for the next play.
    EXPECT_EQ(limit->resetPosition, Vec3(-480, n.resetHeight, 0));
    EXPECT_EQ(limit->myPosition, Vec3(-480, y, 0));
    // Its edge meets the reset point's 250 units on, 0.43 s later.
    this->Run(0.5);
    EXPECT_EQ(this->At(limit).x, -480);
    // The contact comes at about 0.43 s, so some 0.07 s of scrolling follows the jump. The limit
    // must be past the reset height, but by less than 0.1 s of travel, which is 57.6 units.
    EXPECT_GT((this->At(limit).y - n.resetHeight) * n.direction, 0);
    EXPECT_LT(std::abs(this->At(limit).y - n.resetHeight), 0.1 * 3 * kUnit);
    // Leaving the play returns the limit to where it was laid out, not to the height it recycles
    // to.
    this->manager->EnableStart();
    EXPECT_EQ(this->At(limit), Vec3(-480, y, 0));
}

// --- the game's flow -------------------------------------------------------------------------

TYPED_TEST(SideScroll, GameOverInvokesFinishGameWaitsWhileTheCharacterMovesThenSwitchesInOrder) {
    Lines order;
    this->manager->finishGame.AddListener([&] { order.push_back("finishGame"); });
    this->Play();
    this->Run(1.0);
    this->manager->EnableGameOver();
    // The listener has already run when EnableGameOver returns; only the switching of screens
    // waits.
    EXPECT_EQ(order, Lines{"finishGame"});
    const float x = this->At(this->mover).x;
    const float points = this->score->scoreCount;
    // Just short of the wait's end. Character and score must both have gone on, since the play is
    // not frozen at the moment it is lost.
    this->Run(0.28);
    EXPECT_FALSE(this->On(kGameOver));
    EXPECT_GT(this->At(this->mover).x, x + 100);
    EXPECT_GT(this->score->scoreCount, points + 0.5f);
    // One second of play and 0.3 s of waiting both earn points, so the panel should show the
    // points of 1.3 s, rounded as the game rounds them.
    const int expected = Zumbalo::SideScroll::RoundHalfEven(this->nums.pointsPerSecond * 1.3f);
    this->Run(0.04);
    EXPECT_EQ(this->journal.lines, (Lines{"on BackGroundUI", "on GameOver", "off Game", "off Score",
                                          std::string("off ") + TypeParam::kCounterName}));
    // The panel read the score before it was cleared.
    EXPECT_EQ(this->gameOver->newScore->text, this->nums.newScoreLabel + std::to_string(expected));
    // Hiding the score display clears the number, so it is already 0 while the panel still shows
    // the final result.
    EXPECT_EQ(this->score->scoreCount, 0);
    EXPECT_FALSE(this->mover->isMove);
}

TYPED_TEST(SideScroll, TheCountdownShowsThreeTwoOneZeroASecondEachThenTheCharacterMoves) {
    // Added before the screen is shown, because the count starts with the showing.
    auto* go = this->AddCountdown();
    this->manager->EnableReady();
    struct Step {
        double at;
        const char* text;
    };
    double now = 0;
    // The samples lie close to each side of a second: "3" still stands at 0.98 and "2" at 1.02.
    // The one at 0 checks that the text is right before time has passed.
    for (const Step s : {Step{0, "3"}, Step{0.98, "3"}, Step{1.02, "2"}, Step{2.02, "1"}, Step{3.02, "0"},
                         Step{3.98, "0"}}) {
        // The times are counted from the start, so each turn runs only the difference from the
        // sample before.
        this->Run(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(go->text->text, s.text);
        EXPECT_TRUE(this->On(kReady));
        EXPECT_FALSE(this->mover->isMove);
        EXPECT_EQ(this->At(this->mover), Vec3(0, this->nums.startY, 0));
    }
    this->journal.lines.clear();
    // Reaches 4.02 s, since the "0" also stands for a full second before the character is
    // released.
    this->Run(0.04);
    EXPECT_TRUE(this->mover->isMove);
    // The score and the counter come on before the countdown goes off. Game is absent from the
    // list, so the end of the countdown does not switch the field itself.
    EXPECT_EQ(this->journal.lines,
              (Lines{"on Score", std::string("on ") + TypeParam::kCounterName, "off Ready"}));
    EXPECT_EQ(go->time, 0);
    // A panel sent on its turn out before it went turns in again next time.
    this->Run(0.6);
    EXPECT_NEAR(go->transform().localEulerAngles().y, this->nums.countdownClosesPanel ? -90 : 0, 1e-3);
}

TYPED_TEST(SideScroll, ASecondCountdownStartsAgainFromThree) {
    auto* go = this->AddCountdown();
    this->manager->EnableReady();
    // Leaves in the middle of the count, while "1" is showing. A countdown that resumed would show
    // that number again and not "3".
    this->Run(2.5);
    this->manager->EnableStart();
    this->manager->EnableReady();
    EXPECT_EQ(go->text->text, "3");
    // The count must take its full four seconds again, whatever time the interrupted one had used.
    this->Run(4.04);
    EXPECT_TRUE(this->mover->isMove);
}

TYPED_TEST(SideScroll, TheGameOverPanelRoundsHalvesToEvenAndKeepsTheHigherBest) {
    const std::string now = this->nums.newScoreLabel, best = this->nums.maxScoreLabel;
    struct Case {
        float points;
        int shown;
        int best;
    };
    // A first play with no best yet, then lower and higher plays.
    for (const Case c : {Case{12.5f, 12, 12}, Case{13.5f, 14, 14}, Case{3.4f, 3, 14}, Case{0, 0, 14}}) {
        SCOPED_TRACE(c.points);
        // The panel reads the score when it is shown, so it is hidden, given its points and shown
        // again for each case. 12.5 shows as 12 and becomes the best, 13.5 shows as 14 and
        // replaces it, and 3 and 0 leave 14 in place.
        this->screens[kGameOver]->SetActive(false);
        this->score->scoreCount = c.points;
        this->screens[kGameOver]->SetActive(true);
        EXPECT_EQ(this->gameOver->newScore->text, now + std::to_string(c.shown));
        EXPECT_EQ(this->gameOver->maxScore->text, best + std::to_string(c.best));
    }
    EXPECT_EQ(this->gameOver->valueMaxScore, 14);
}

TYPED_TEST(SideScroll, TheBestScorePanelShowsTheGameOverPanelsBest) {
    this->manager->EnableHighScore();
    EXPECT_EQ(this->highScore->textHighScore->text, "Máximo Puntaje: 0");
    // Hides the panel, so that the second EnableHighScore is a new show and reads the values set
    // in between.
    this->manager->EnableStart();
    this->gameOver->valueMaxScore = 57;
    this->counter->count = 23;
    this->manager->EnableHighScore();
    EXPECT_EQ(this->highScore->textHighScore->text, "Máximo Puntaje: 57");
    // The text for the coins is created only for a game that keeps its pickups; in the other one
    // the pointer is null.
    if (this->nums.keepsPickups) {
        EXPECT_EQ(this->highScore->textCoins->text, "23");
    }
}

TYPED_TEST(SideScroll, TheEffectsSwitchMutesButtonsHitsAndPickupsButNeverTheMusic) {
    // The music is started first, so the checks below can tell that the effects switch neither
    // mutes nor stops it.
    this->sounds->PlayMusicGeneral();
    this->sounds->DisableAudio();
    for (auto* s : {this->click, this->hit, this->pickup}) EXPECT_TRUE(s->mute);
    EXPECT_FALSE(this->music->mute);
    EXPECT_TRUE(this->music->isPlaying());
    this->sounds->EnableAudio();
    for (auto* s : {this->click, this->hit, this->pickup}) EXPECT_FALSE(s->mute);
    // Played after the effects are switched back on, to show that a button's sound starts again
    // once unmuted.
    this->sounds->PlayAudio(this->click);
    EXPECT_TRUE(this->click->isPlaying());
}

}  // namespace
}  // namespace sidetest
