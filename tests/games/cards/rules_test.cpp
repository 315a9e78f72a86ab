#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "games/cards/clock_format.hpp"
#include "games/cards/game_controller.hpp"

namespace {

TEST(CardStars, ThresholdsAtTheirBoundaries) {
    struct Case {
        int left, total, previous, stars;
    } cases[] = {
        {50, 60, 0, 3},   // 50 > 30, 50 > 48, 50 < 60
        {80, 120, 0, 2},  // 80 > 60, 80 <= 96
        {45, 90, 0, 1},   // exactly half
        {46, 90, 0, 2},   // just past half
        {72, 90, 0, 2},   // exactly 90 - 90 / 5
        {73, 90, 0, 3},
        {0, 60, 3, 1},    // the countdown reached zero
        {59, 60, 0, 3},
        {60, 60, 2, 2},   // the whole time left keeps the earlier stars
        {112, 112, 0, 0},
        {56, 112, 0, 1},  // 112 / 2 = 56
        {90, 112, 0, 2},  // 112 - 112 / 5 = 112 - 22 = 90, truncated division
        {91, 112, 0, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StarsFor(c.left, c.total, c.previous), c.stars) << c.left << " of " << c.total;
}

TEST(CardClock, MinutesAndSecondsWithLeadingZeros) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {
        {75, "01:15"}, {605, "10:05"}, {90, "01:30"}, {9, "00:09"},   {600, "10:00"},  {599.9f, "09:59"},
        {0, "00:00"},  {0.99f, "00:00"}, {-0.1f, "00:00"}, {60, "01:00"}, {3599, "59:59"}, {6000, "100:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatClock(c.seconds), c.text) << c.seconds;
}

// A deal reorders the same cards, the same way for the same seed, and leaves the argument alone.
TEST(CardShuffle, ReordersTheSameCardsTheSameWayForTheSameSeedAndLeavesTheArgument) {
    std::vector<int> list(12);
    std::iota(list.begin(), list.end(), 0);
    const std::vector<int> original = list;

    engine::Random random(42);
    const std::vector<int> shuffled = GameController::ShuffleList(list, random);
    EXPECT_EQ(list, original);
    EXPECT_THAT(shuffled, testing::UnorderedElementsAreArray(original));
    EXPECT_NE(shuffled, original);

    random.Seed(42);
    EXPECT_EQ(GameController::ShuffleList(list, random), shuffled) << "a seeded deal replays";
    random.Seed(43);
    EXPECT_NE(GameController::ShuffleList(list, random), shuffled) << "the seed reaches the deal";
    EXPECT_TRUE(GameController::ShuffleList(std::vector<int>{}, random).empty());
}

// A draw over the whole list is not uniform, unlike Fisher-Yates' 1 in 3 for every cell.
TEST(CardShuffle, IsNotUniformLikeFisherYates) {
    engine::Random random(5);
    const std::vector<int> list{0, 1, 2};
    int counts[3][3] = {};
    constexpr int kRuns = 30000;
    for (int k = 0; k < kRuns; ++k) {
        const auto s = GameController::ShuffleList(list, random);
        for (int p = 0; p < 3; ++p) ++counts[p][s[static_cast<std::size_t>(p)]];
    }
    // Of the 27 equally likely draw sequences, 10 put 1 first and 8 leave it in the middle.
    EXPECT_NEAR(counts[0][1] / double(kRuns), 10.0 / 27.0, 0.01);
    EXPECT_NEAR(counts[1][1] / double(kRuns), 8.0 / 27.0, 0.01);
}

TEST(CardPictures, IdsAreSharedByAPictureAndDifferBetweenPictures) {
    const engine::Sprite cat{"art/cards/cat.svg"}, dog{"art/cards/dog.svg"};
    EXPECT_EQ(PictureId(cat), PictureId(engine::Sprite{"art/cards/cat.svg"}));
    EXPECT_NE(PictureId(cat), PictureId(dog));
    EXPECT_NE(PictureId(cat), 0);
}

}  // namespace
