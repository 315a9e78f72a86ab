/*
 * Tests the scoring, combo and clock rules of Match3 without loading a scene. The fixture sets the
 * world's time by hand and calls OnMatched, OnMatchFailed and FixedTick directly, while two
 * subscriptions record the points awarded and count the combo updates. Tests that need a situation
 * from the middle of a game write currentCombo and lastInputTime first, because a play raises the
 * combo only when it follows the previous one closely enough.
 */
#include <gtest/gtest.h>

#include "tests/games/match3/match3_fixture.hpp"

namespace match3_test {
namespace {

// The game state on its own: a board that never fills, so only the calls made here count.
struct GameState : testing::Test {
    World world;
    Match3Settings settings = TestSettings();
    MatchGrid* board = nullptr;
    // Declared after world and settings, so it is destroyed before the objects it was given
    // pointers to.
    std::unique_ptr<Match3> game;
    int comboUpdates = 0;
    std::vector<int> points;

    GameState() {
        board = world.CreateObject("Grid")->AddComponent<MatchGrid>();
        game = std::make_unique<Match3>(world, &settings, board);
        game->ComboUpdated().Subscribe([this] { ++comboUpdates; });
        game->Matched().Subscribe([this](int, int p, engine::Vec3) { points.push_back(p); });
        // Set by hand because no scene starts the game here; a failed tap, for one, is ignored
        // while this is false.
        game->isStarted = true;
    }
    void At(double t) { world.time().time = t; }
};

TEST_F(GameState, BeforeTheFirstPlay) {
    EXPECT_EQ(game->CurrentCombo(), 1);
    EXPECT_EQ(game->Score(), 0);
    EXPECT_FLOAT_EQ(game->CurrentTime(), 60);
}

TEST_F(GameState, WorkedExampleRowByRow) {
    struct Row {
        double time;
        int size;
        int points, score, comboAfter;
        float nextDecay;
    };
    // Points are 100 x size x the combo before the play: the last row gives 100 x 5 x 2 = 1000,
    // and only then does the combo rise from 2 to 4. The first play has no recent one before it,
    // so the combo stays at 1. Each play moves the next decay to 2 seconds after itself.
    const Row rows[] = {
        {10.0, 3, 300, 300, 1, 12.0f},
        {11.0, 3, 300, 600, 2, 13.0f},
        {12.5, 5, 1000, 1600, 4, 14.5f},
    };
    for (const Row& r : rows) {
        At(r.time);
        game->OnMatched(r.size, 0, {});
        EXPECT_EQ(points.back(), r.points) << "at " << r.time;
        EXPECT_EQ(game->Score(), r.score) << "at " << r.time;
        EXPECT_EQ(game->CurrentCombo(), r.comboAfter) << "at " << r.time;
        EXPECT_FLOAT_EQ(game->nextComboDeactivation, r.nextDecay) << "at " << r.time;
    }
    // Decay: nothing before 14.5, then one step every comboDuration / 3.
    const std::pair<double, int> decays[] = {{14.4, 4}, {14.6, 3}, {15.0, 3}, {15.3, 2}, {16.0, 1}, {20.0, 1}};
    // The steps are about 0.67 seconds apart, so 15.0 still reads 3 while 15.3 reads 2. At 20.0
    // the combo stays at its floor of 1.
    for (const auto& [t, combo] : decays) {
        At(t);
        game->FixedTick();
        EXPECT_EQ(game->CurrentCombo(), combo) << "at " << t;
    }
}

TEST_F(GameState, ComboRaiseFollowsThePlaySize) {
    struct Case {
        int size, raise;
    };
    // Sizes sit on both sides of each limit: 3 raises by 1, 4 to 7 by 2, and 8 or more by 3. Each
    // pass starts again from a combo of 2.
    for (const Case c : {Case{3, 1}, Case{4, 2}, Case{7, 2}, Case{8, 3}, Case{12, 3}}) {
        game->currentCombo = 2;
        game->lastInputTime = 9.5f;
        At(10.0);
        game->OnMatched(c.size, 0, {});
        EXPECT_EQ(game->CurrentCombo(), 2 + c.raise) << c.size;
    }
    game->currentCombo = 7;
    game->lastInputTime = 9.5f;
    game->OnMatched(8, 0, {});
    // 7 + 3 would be 10, but the combo stops at 8.
    EXPECT_EQ(game->CurrentCombo(), 8);
}

TEST_F(GameState, TheTopComboMultiplies) {
    game->currentCombo = 7;
    game->lastInputTime = 9.5f;
    At(10.0);
    game->OnMatched(3, 0, {});  // lifts the combo to 8, at multiplier 1
    EXPECT_EQ(points.back(), 100 * 3 * 7);
    At(10.5);
    game->OnMatched(3, 0, {});
    // 100 x 3 x 8 x 2: the multiplier grows by one with each further play at the top combo, so the
    // next play uses 3.
    EXPECT_EQ(points.back(), 4800);
    At(11.0);
    game->OnMatched(3, 0, {});
    EXPECT_EQ(points.back(), 100 * 3 * 8 * 3);
    EXPECT_FLOAT_EQ(game->nextComboDeactivation, 15.0f);  // twice the window at the top
    // Four seconds without a play drop it straight to 1; the next play starts over.
    At(15.1);
    game->FixedTick();
    EXPECT_EQ(game->CurrentCombo(), 1);
    game->OnMatched(3, 0, {});
    EXPECT_EQ(game->inComboMultiplier, 1);
}

TEST_F(GameState, AFailedTapResetsTheComboAndAlwaysReportsIt) {
    game->currentCombo = 4;
    game->OnMatchFailed();
    EXPECT_EQ(game->CurrentCombo(), 1);
    const int updates = comboUpdates;
    game->OnMatchFailed();
    // The combo was already 1, yet the update is still raised.
    EXPECT_EQ(comboUpdates, updates + 1);
    game->isStarted = false;
    game->OnMatchFailed();
    EXPECT_EQ(comboUpdates, updates + 1);
}

TEST_F(GameState, BonusTilesLengthenTheClockBeyondItsStart) {
    At(10.0);
    game->OnMatched(4, 2, {});
    // Two bonus tiles add 10 seconds to the 60 at the start, and there is no cap at 60.
    EXPECT_FLOAT_EQ(game->CurrentTime(), 70);
}

TEST_F(GameState, TheClockRunsOnFixedStepsAndTimeUpShowsComboFive) {
    int endStarted = 0;
    game->MatchEndStarted().Subscribe([&] { ++endStarted; });
    // With steps of 0.02, the first tick leaves 0.01 and the game runs on; the second reaches
    // -0.01 and ends it. The clock is not clamped to 0.
    game->currentTime = 0.03f;
    world.time().fixedDeltaTime = 0.02f;
    game->FixedTick();
    EXPECT_TRUE(game->isStarted);
    game->FixedTick();
    EXPECT_FALSE(game->isStarted);
    EXPECT_LT(game->CurrentTime(), 0);
    EXPECT_EQ(game->CurrentCombo(), 5);
    EXPECT_EQ(endStarted, 1);
    EXPECT_TRUE(board->isStopped);
    EXPECT_TRUE(board->hasEnded);
    // A tick after the end must not announce the end again.
    game->FixedTick();
    EXPECT_EQ(endStarted, 1);
}

}  // namespace
}  // namespace match3_test
