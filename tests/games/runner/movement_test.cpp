/*
 * Checks how the score sets the pace, how the spawner deals out its pool and how coins are taken.
 * Score thresholds lie 100 points apart and act in two ways: the running speed goes up one step at
 * a tap, while the spawner's interval shrinks by itself as frames pass. The spawner places pieces
 * in ring order, and a taken coin waits 0.6 s before it is hidden and parked, so both can act on
 * one piece at the same time.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/games/runner/runner_field.hpp"

namespace runnertest {
namespace {

// --- run and rise ----------------------------------------------------------------------------

TEST_F(RunnerField, EveryTapTriesOneLevelStepEvenBeforeTobalRuns) {
    manager->EnableReady();
    score->scoreCount = 250;
    // Each tap takes at most one threshold: 250 is above 100, giving speed 4 and next threshold
    // 200, then above 200, giving speed 5 and next threshold 300.
    mover->FlipImage(moverImage);
    EXPECT_FLOAT_EQ(levelUp->velocityLevel, 4);
    EXPECT_EQ(levelUp->valueValidate, 200);
    mover->FlipImage(moverImage);
    EXPECT_FLOAT_EQ(levelUp->velocityLevel, 5);
    // 250 is not above 300: no third step however often the child taps.
    mover->FlipImage(moverImage);
    mover->FlipImage(moverImage);
    EXPECT_FLOAT_EQ(levelUp->velocityLevel, 5);
    EXPECT_EQ(levelUp->valueValidate, 300);
    EXPECT_EQ(At(mover), Vec3(0, 500, 0));
}

TEST_F(RunnerField, TobalsParticlesPauseWhenTheFieldHides) {
    Play();
    Run(4.1);
    EXPECT_TRUE(mover->particle->isPlaying()) << "four seconds after the field showed";
    manager->EnableStart();
    EXPECT_TRUE(mover->particle->isPaused());
}

TEST_F(RunnerField, ThePassingOfAThresholdRaisesTheSpeedOnlyAtTheNextTap) {
    Play();
    // Long enough for running alone to earn more than 100 points; the speed still stays at 3 until
    // the tap.
    Run(10.1);
    EXPECT_GT(score->scoreCount, 100);
    EXPECT_FLOAT_EQ(levelUp->velocityLevel, 3);
    mover->FlipImage(moverImage);
    EXPECT_FLOAT_EQ(levelUp->velocityLevel, 4);
}

// --- spawner ---------------------------------------------------------------------------------

class Spawning : public RunnerField {
  protected:
    std::vector<Image*> Pool(int n) {
        std::vector<Image*> pool;
        for (int i = 0; i < n; ++i)
            pool.push_back(AddPiece<Obstacles>("Piece" + std::to_string(i), {0, 0})->objectImage.Get());
        return pool;
    }
};

TEST_F(Spawning, AnEnableHidesThePoolAtItsWaitingPlaceThenPlacesItInRingOrderAcrossTheBand) {
    auto pool = Pool(5);
    Play();
    // An interval of 0.5 s after a first wait of 1 s: the five pieces are due at 1.0, 1.5, 2.0,
    // 2.5 and 3.0 s.
    GeneratorObjects* spawner = AddSpawner(pool, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(spawner->pointLeft, -400);
    EXPECT_FLOAT_EQ(spawner->pointRight, 400);
    for (Image* image : pool) {
        EXPECT_FALSE(image->enabled());
        EXPECT_EQ(image->transform().localPosition(), Vec3(0, -3974, 0));
    }
    Run(0.94);
    EXPECT_FALSE(pool[0]->enabled());
    Run(0.1);
    ASSERT_TRUE(pool[0]->enabled());
    // The piece starts at -1100 and has been rising since, so the tolerance is 0.1 s of travel at
    // speed 3.
    EXPECT_NEAR(pool[0]->transform().localPosition().y, -1100, 3 * kUnit * 0.1);
    const float x0 = pool[0]->transform().localPosition().x;
    EXPECT_GE(x0, -400);
    EXPECT_LE(x0, 400);
    EXPECT_FALSE(pool[1]->enabled());
    // Now at 3.14 s, past the fifth spawn but before the sixth at 3.5 s, which goes back to the
    // first piece.
    Run(2.1);
    for (Image* image : pool) EXPECT_TRUE(image->enabled());
    EXPECT_EQ(spawner->countObstacle, 5);
    // The ring's first piece comes again while still on screen: it is simply placed again.
    const float y0 = pool[0]->transform().localPosition().y;
    EXPECT_GT(y0, -1100 + 100);
    Run(0.5);
    EXPECT_LT(pool[0]->transform().localPosition().y, y0);
}

TEST_F(Spawning, EachThresholdShortensTheIntervalByHalfASecondDownToItsFloor) {
    manager->EnableReady();  // Tobal stands, so the score is only what the test sets
    GeneratorObjects* spawner = AddSpawner(Pool(5), 2.0f, 1.0f);
    struct Case {
        float score;
        float interval;
    };
    // 2 s would reach zero after 400 points; the floor holds it at a fair pace.
    const Case cases[] = {{100, 2.0f},
                          {101, 1.5f},
                          {201, 1.0f},
                          {301, GeneratorObjects::kMinDelayTime},
                          {401, GeneratorObjects::kMinDelayTime},
                          {2001, GeneratorObjects::kMinDelayTime}};
    for (const Case& c : cases) {
        score->scoreCount = c.score;
        // Thresholds are taken one a frame, so the ticks let a jump in score work through before
        // the interval is read.
        for (int i = 0; i < 30; ++i) world.Tick(kStep);
        EXPECT_FLOAT_EQ(spawner->delayTime, c.interval) << "score " << c.score;
    }
    EXPECT_GT(GeneratorObjects::kMinDelayTime, 0);
    // The score's thresholds are used up by now, so the value comes back as given, not even raised
    // to the floor, which is above 0.3.
    EXPECT_EQ(spawner->AdjustLevel(0.3f), 0.3f) << "no threshold passed, nothing changes";
}

TEST_F(Spawning, AtTheFloorSpawnsFollowAtTheFloorsPaceNotEveryFrame) {
    // Far more pieces than the 12 allowed below, so a spawn every frame would show up in the count
    // instead of being hidden by the ring coming round.
    auto pool = Pool(40);
    Play();
    GeneratorObjects* spawner = AddSpawner(pool, 2.0f, 0.1f);
    score->scoreCount = 5000;
    Run(30 * kStep);  // one threshold a frame until the floor
    Run(4.0);
    std::set<int> shown;
    for (std::size_t i = 0; i < pool.size(); ++i)
        if (pool[i]->enabled()) shown.insert(static_cast<int>(i));
    // Some 4 / 0.8 spawns plus the ones before the floor, not 200 frames' worth.
    EXPECT_LE(shown.size(), 12u);
    EXPECT_GE(shown.size(), 5u);
    EXPECT_FLOAT_EQ(spawner->delayTime, GeneratorObjects::kMinDelayTime);
}

TEST_F(Spawning, ADisableRestoresTheScenesPaceForTheNextPlay) {
    Play();
    GeneratorObjects* spawner = AddSpawner(Pool(3), 2.0f, 1.0f);
    // 250 passes 100 and 200: two cuts of 0.5 s take the interval from 2 s to 1 s, and 300 is
    // next.
    score->scoreCount = 250;
    Run(0.2);
    EXPECT_FLOAT_EQ(spawner->delayTime, 1.0f);
    EXPECT_EQ(spawner->valueValidate, 300);
    // Without this reset the next play would begin at the pace, and with the threshold, the last
    // one ended on.
    spawner->gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(spawner->delayTime, 2.0f);
    EXPECT_FLOAT_EQ(spawner->timeInitial, 1.0f);
    EXPECT_EQ(spawner->valueValidate, 100);
}

// --- coins -----------------------------------------------------------------------------------

TEST_F(RunnerField, ACoinTakenByTheCollectorFillsThePurseStaysSixTenthsOfASecondThenParks) {
    auto* coin = AddPiece<Coins>("Coin", {0, 0});
    Play();
    // Above the first threshold, so a level step would be due if taking a coin tried for one.
    score->scoreCount = 150;
    Touch(coin, collector);
    EXPECT_EQ(counter->count, 1);
    EXPECT_TRUE(pickup->isPlaying());
    // Neither points nor a level step, unlike the bird's apple.
    EXPECT_FLOAT_EQ(score->scoreCount, 150);
    EXPECT_FLOAT_EQ(levelUp->velocityLevel, 3);
    Touch(coin, collector);
    EXPECT_EQ(counter->count, 1) << "one coin counts once";
    Run(0.5);
    EXPECT_TRUE(coin->objectImage->enabled());
    EXPECT_GT(At(coin).y, 0) << "it keeps rising while being taken";
    Run(0.15);
    EXPECT_FALSE(coin->objectImage->enabled());
    EXPECT_EQ(At(coin), Vec3(0, 2450, 0));
}

TEST_F(RunnerField, OnlyTheCollectorTakesCoinsAndCoinsNeverEndThePlay) {
    auto* coin = AddPiece<Coins>("Coin", {0, 0});
    Play();
    Touch(coin, &mover->gameObject());
    Touch(coin, resetPoint);
    Run(0.5);
    EXPECT_EQ(counter->count, 0);
    EXPECT_TRUE(On(kGame));
    EXPECT_FALSE(On(kGameOver));
}

TEST_F(RunnerField, ACoinPlacedAgainDuringItsWaitIsStillHiddenAndParkedWhenTheWaitEnds) {
    auto* coin = AddPiece<Coins>("Coin", {0, 0});
    Play();
    // With a single piece the ring places the same coin every 0.25 s, first at 0.5 s. Taken at
    // 0.52 s, its wait ends near 1.12 s, after it has been placed again at 0.75 s and 1.0 s.
    GeneratorObjects* spawner = AddSpawner({coin->objectImage.Get()}, 0.25f, 0.5f);
    Run(0.52);
    ASSERT_TRUE(coin->objectImage->enabled());
    Touch(coin, collector);
    Run(0.3);  // the spawner's ring places it again
    EXPECT_TRUE(coin->objectImage->enabled());
    EXPECT_LT(At(coin).y, -1000);
    // Reaches 1.2 s, between the end of the wait and the next placing at 1.25 s, which would show
    // the coin again.
    Run(0.38);
    EXPECT_FALSE(coin->objectImage->enabled());
    EXPECT_EQ(At(coin), Vec3(0, 2450, 0));
    EXPECT_EQ(counter->count, 1);
    (void)spawner;
}

}  // namespace
}  // namespace runnertest
