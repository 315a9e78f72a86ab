#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/games/bird/play_field.hpp"

namespace birdtest {
namespace {

// --- apples: points and a level step, unlike the runner's coins -------------------------------------------------------------------------------------

TEST_F(PlayField, AnAppleGivesTenPointsAndOneAppleThenIsParkedAndTriesALevelStep) {
    // Just above the bird: the contact comes in the first steps.
    auto* apple = AddPiece<CoinApple>("Apple", {0, -440});
    auto* burst =
        world.CreateObject("Burst", &apple->gameObject())->AddComponent<engine::fx::ParticleSystem>();
    burst->playOnAwake = false;
    apple->particle = burst;
    Play();
    score->scoreCount = 95;
    Run(0.04);
    EXPECT_EQ(counter->count, 1);
    EXPECT_NEAR(score->scoreCount, 105, 0.2);
    EXPECT_TRUE(pickup->isPlaying());
    EXPECT_TRUE(burst->isPlaying());
    const float y = At(apple).y;
    Run(0.5);
    // Still shown and scrolling; the level waits for the end of the pickup.
    EXPECT_TRUE(apple->objectImage->enabled());
    EXPECT_LT(At(apple).y, y - 250);
    EXPECT_FLOAT_EQ(levelUp->velocityLevel, 3);
    Run(0.1);
    EXPECT_FALSE(apple->objectImage->enabled());
    EXPECT_EQ(At(apple), Vec3(0, 2450, 0));
    EXPECT_FLOAT_EQ(levelUp->velocityLevel, 3.5f);
    EXPECT_EQ(levelUp->valueValidate, 200);
    Run(1.0);
    EXPECT_EQ(At(apple), Vec3(0, 2450, 0));
    EXPECT_EQ(counter->count, 1);
    counter->Update();
    EXPECT_EQ(counter->text->text, "1");
}

TEST_F(PlayField, ThreePickupsClimbThreeLevelsFromAScoreFarAboveTheThreshold) {
    std::vector<CoinApple*> row;
    for (int i = 0; i < 4; ++i) row.push_back(AddPiece<CoinApple>("Apple" + std::to_string(i), {0, 2000}));
    Play();
    score->scoreCount = 350;
    const float expected[] = {3.5f, 4, 4.5f, 4.5f};
    for (int i = 0; i < 4; ++i) {
        row[static_cast<std::size_t>(i)]->OnCollisionEnter2D({&mover->gameObject(), nullptr});
        Run(0.62);
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(levelUp->velocityLevel, expected[i]);
        // The fourth pickup's 10 points leave the score short of 400: no further step.
        if (i == 2) score->scoreCount = 385;
    }
    EXPECT_EQ(levelUp->valueValidate, 400);
}

TEST_F(PlayField, AnAppleHiddenWithThePlayFieldDuringItsWaitIsNeitherParkedNorLevelled) {
    auto* apple = AddPiece<CoinApple>("Apple", {0, 2000});
    Play();
    score->scoreCount = 200;
    apple->OnCollisionEnter2D({&mover->gameObject(), nullptr});
    Run(0.3);
    game->SetActive(false);
    Run(1.0);
    EXPECT_TRUE(apple->objectImage->enabled());
    EXPECT_NE(At(apple).y, 2450);
    EXPECT_FLOAT_EQ(levelUp->velocityLevel, 3);
    // The next play can take it again.
    game->SetActive(true);
    apple->OnCollisionEnter2D({&mover->gameObject(), nullptr});
    EXPECT_EQ(counter->count, 2);
}

}  // namespace
}  // namespace birdtest
