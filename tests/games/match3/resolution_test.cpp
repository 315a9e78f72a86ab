#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/shortcuts.hpp"
#include "tests/games/match3/match3_fixture.hpp"

namespace match3_test {
namespace {

// Plays of 0s: a column of three at the bottom left, a row of three at the top right, and two
// more rows of 5s and 0s in the middle; the rest holds no play.
const std::vector<std::string> kFourPlays = {
    "1212000",  //
    "2121212",  //
    "1255521",  //
    "2121212",  //
    "0200034",  //
    "0121212",  //
    "0212121",
};

struct Resolution : Match3Scene {
    Events events;
};

TEST_F(Resolution, APairFailsAndChangesNothing) {
    StartWith(kFourPlays);
    Listen(events);
    grid()->At(1, 0)->SetItem(3);
    grid()->At(2, 0)->SetItem(3);
    const auto before = Kinds();
    grid()->CheckPlay(1, 0, false);
    EXPECT_EQ(events.lines, std::vector<std::string>{"failed"});
    EXPECT_FALSE(grid()->isTransitioning);
    Run(1);
    EXPECT_EQ(Kinds(), before);
}

TEST_F(Resolution, AColumnWithItsBottomThreeClearedFallsThreeCellsInOneMove) {
    StartWith(kFourPlays);
    Listen(events);
    std::vector<MatchItem*> above;
    for (int y = 3; y < 7; ++y) above.push_back(grid()->At(0, y));
    grid()->CheckPlay(0, 0, false);
    EXPECT_TRUE(grid()->isTransitioning);
    EXPECT_EQ(events.lines, std::vector<std::string>{"matched 3 bonus 0"});
    Run(0.26);  // the shrink is over; the fall has begun
    for (MatchItem* t : above) EXPECT_EQ(engine::tween::CountTweensOf(t->transform()), 1u);
    Run(0.22);  // the fall is over; the refill drops in
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(above[static_cast<std::size_t>(i)]->X(), 0);
        EXPECT_EQ(above[static_cast<std::size_t>(i)]->Y(), i);
    }
    Run(0.3);
    EXPECT_FALSE(grid()->isTransitioning);
    EXPECT_TRUE(BoardFull());
    EXPECT_TRUE(BoardHasPlay());
    for (int y = 0; y < 4; ++y) EXPECT_EQ(grid()->At(0, y), above[static_cast<std::size_t>(y)]);
    // The three matched tiles are back in the pool.
    EXPECT_EQ(pool<MatchItem>().activeCount(), 49u);
}

TEST_F(Resolution, TwoTapsInOneFrameAreBothResolvedOneAfterTheOther) {
    StartWith(kFourPlays);
    Listen(events);
    const engine::Vec3 second = grid()->At(5, 6)->transform().position();
    grid()->CheckPlay(0, 0, false);
    grid()->CheckPlay(5, 6, false);
    EXPECT_EQ(grid()->pendingTap, std::make_pair(5, 6));
    Run(0.6);
    EXPECT_EQ(events.sizes.size(), 1u);
    Run(0.2);
    ASSERT_EQ(events.sizes.size(), 2u);
    EXPECT_EQ(events.positions[1], second);
    EXPECT_FALSE(grid()->HasPendingTap());
    Run(1);
    EXPECT_TRUE(BoardFull());
}

TEST_F(Resolution, OfThreeTapsDuringAResolutionOnlyTheFirstIsReplayed) {
    StartWith(kFourPlays);
    Listen(events);
    grid()->CheckPlay(0, 0, false);
    Run(0.1);
    grid()->CheckPlay(3, 4, false);  // the 5s
    grid()->CheckPlay(5, 6, false);  // the top row of 0s
    grid()->CheckPlay(2, 2, false);  // the middle row of 0s
    Run(2);
    EXPECT_EQ(events.sizes, (std::vector<int>{3, 3}));
    EXPECT_EQ(Kinds()[4].substr(2, 3), "000");
    EXPECT_FALSE(grid()->HasPendingTap());
}

TEST_F(Resolution, TimeUpWithPlaysLeftClearsAndScoresThemAtTheTopCombo) {
    // Three plays in the top two rows, so nothing falls into new plays.
    StartWith({"0003111",  //
               "3434222",  //
               "4343434",  //
               "3434343",  //
               "4343434",  //
               "3434343",  //
               "4343434"});
    Match3* g = game();
    std::vector<int> points;
    int endFinished = 0;
    g->Matched().Subscribe([&](int, int p, engine::Vec3) { points.push_back(p); });
    g->MatchEndFinished().Subscribe([&] { ++endFinished; });
    int comboAtTimeUp = 0;
    g->MatchEndStarted().Subscribe([&] { comboAtTimeUp = g->CurrentCombo(); });
    g->inComboMultiplier = 1;
    g->currentTime = 0.001f;
    Run(0.05);
    EXPECT_EQ(comboAtTimeUp, 5);
    EXPECT_TRUE(grid()->hasEnded);
    Run(1.4);
    EXPECT_TRUE(points.empty());
    Run(0.15);  // 1.5 s after time up: the first play goes at once
    EXPECT_EQ(points.size(), 1u);
    EXPECT_EQ(g->CurrentCombo(), 8);
    Run(0.25);
    EXPECT_EQ(points.size(), 2u);
    Run(1);
    EXPECT_EQ(points, (std::vector<int>{4800, 7200, 9600}));
    EXPECT_EQ(endFinished, 1);
    EXPECT_EQ(g->Score(), 4800 + 7200 + 9600);
    // No refill: the cleared cells stay empty.
    EXPECT_EQ(Kinds()[0], "...3...");
}

// A child keeps tapping after time up. Each tap used to start another end clearing beside the
// first: the clearings raced over one board, scored more plays than it held and came faster
// than 0.25 s apart.
TEST_F(Resolution, TapsAfterTimeUpChangeNeitherTheEndClearingNorTheScore) {
    struct Case {
        const char* name;
        double tapEvery;  // 0: no taps
    } cases[] = {{"untouched", 0}, {"a tap every frame", kStep}, {"a tap every 0.1 s", 0.1}};
    for (const Case& c : cases) {
        // Three 5s at the bottom left and three 1s at the top right; once the 5s are gone the
        // 2 above them falls beside two more. Columns alternate two kinds of their own, so no
        // other play appears as they fall.
        StartWith({"3040111",  //
                   "4131403",  //
                   "3040314",  //
                   "2131403",  //
                   "5040314",  //
                   "5131403",  //
                   "5220314"});
        Match3* g = game();
        std::vector<double> times;
        int endFinished = 0;
        g->Matched().Subscribe([&](int, int, engine::Vec3) { times.push_back(world.time().time); });
        g->MatchEndFinished().Subscribe([&] { ++endFinished; });
        g->currentTime = 0.001f;
        Run(0.05);
        ASSERT_TRUE(grid()->hasEnded) << c.name;
        // Through the wait and the clearing, tapping the plays' cells.
        const int cells[][2] = {{0, 0}, {5, 6}, {1, 0}, {0, 3}};
        int tap = 0;
        const double every = c.tapEvery > 0 ? c.tapEvery : 6;
        for (double t = 0; endFinished == 0 && t < 6; t += every) {
            if (c.tapEvery > 0) {
                const int* cell = cells[tap++ % 4];
                grid()->CheckPlay(cell[0], cell[1], false);
            }
            Run(every);
        }
        EXPECT_EQ(endFinished, 1) << c.name;
        // A tap on the finished board finds nothing left to score.
        grid()->CheckPlay(0, 0, false);
        Run(3);
        EXPECT_EQ(g->Score(), 2400 + 4800 + 7200) << c.name;
        ASSERT_EQ(times.size(), 3u) << c.name;
        // Plays of one clearing come 0.25 s apart; the fallen play waits for the falls.
        EXPECT_NEAR(times[1] - times[0], 0.25, 2 * kStep) << c.name;
        EXPECT_GT(times[2] - times[1], 0.25 + 0.2 - kStep) << c.name;
        world.LoadScene(0, engine::LoadMode::Single);
        world.FlushEndOfFrame();
    }
}

TEST_F(Resolution, TheClockRunningOutMidPlayLetsThePlayFinishFirst) {
    StartWith(kFourPlays);
    Match3* g = game();
    int matched = 0;
    g->Matched().Subscribe([&](int, int, engine::Vec3) { ++matched; });
    grid()->CheckPlay(0, 0, false);
    grid()->CheckPlay(5, 6, false);  // queued, never replayed once the game is over
    g->currentTime = 0.001f;
    Run(0.1);
    EXPECT_TRUE(grid()->hasEnded);
    Run(0.6);
    EXPECT_TRUE(BoardFull());  // the refill happened
    EXPECT_EQ(matched, 1);
    EXPECT_TRUE(grid()->HasPendingTap());
}

TEST_F(Resolution, AStoppedShrinkIsCollectedOnceAndNeverTwice) {
    StartWith(kFourPlays);
    engine::di::Pool<MatchItem>& tiles = pool<MatchItem>();
    struct Case {
        const char* name;
        bool collectFirst;
    };
    for (const Case c : {Case{"trash before the shrink ends", true}, Case{"shrink before the trash", false}}) {
        MatchItem* tile = grid()->At(6, 0);
        const std::size_t idle = tiles.inactiveCount();
        engine::log::Level worst = engine::log::Level::Debug;
        const int id = engine::log::AddListener([&](engine::log::Level l, std::string_view) {
            if (l > worst) worst = l;
        });
        tile->Match();
        if (c.collectFirst) grid()->EmptyTrash();
        Run(0.3);
        grid()->EmptyTrash();
        tile->ForceDespawn();
        engine::log::RemoveListener(id);
        EXPECT_EQ(tiles.inactiveCount(), idle + 1) << c.name;
        EXPECT_LT(worst, engine::log::Level::Error) << c.name;
        EXPECT_EQ(tile->pool, nullptr) << c.name;
        Lay(kFourPlays);
    }
}

TEST_F(Resolution, BurstsFireFromComboSeven) {
    StartWith(kFourPlays);
    auto& bursts = pool<m3::UI::UIPoolableParticle>();
    for (const auto& [combo, fires] : {std::pair{6, false}, std::pair{7, true}, std::pair{8, true}}) {
        game()->currentCombo = combo;
        const std::size_t before = bursts.activeCount();
        grid()->At(6, 1)->Match();
        EXPECT_EQ(bursts.activeCount(), before + (fires ? 1u : 0u)) << combo;
        Lay(kFourPlays);
    }
    Run(0.8);
    EXPECT_EQ(bursts.activeCount(), 0u);  // each lives 0.75 s
}

// The first burst of a game comes fresh from its pool at the pool's place, later ones from
// wherever the last burst was: each must leave from its own cleared tile.
TEST_F(Resolution, EveryBurstLeavesFromItsClearedTile) {
    StartWith(kFourPlays);
    for (const auto& [x, y] : {std::pair{6, 1}, std::pair{1, 5}, std::pair{4, 3}}) {
        game()->currentCombo = 8;
        MatchItem* tile = grid()->At(x, y);
        const engine::Vec3 at = tile->transform().position();
        tile->Match();
        Run(kStep);
        const auto bursts = world.FindObjectsOfType<m3::UI::UIPoolableParticle>();
        ASSERT_EQ(bursts.size(), 1u);
        const auto positions = bursts[0]->particle->particlePositions();
        ASSERT_FALSE(positions.empty());
        // One frame at the emitter's full speed.
        const float reach = bursts[0]->particle->startSpeed * static_cast<float>(kStep) + 1;
        for (const engine::Vec2 p : positions)
            ASSERT_LE(std::hypot(p.x - at.x, p.y - at.y), reach) << "tile (" << x << ", " << y << ")";
        Run(0.8);
        Lay(kFourPlays);
    }
}

TEST_F(Resolution, ATapDuringTheFirstFillWaitsForTheFirstSuccessfulTap) {
    Load();
    Listen(events);
    Run(0.5);
    ASSERT_TRUE(grid()->isInitializing);
    grid()->CheckPlay(3, 3, false);
    Run(3);
    EXPECT_TRUE(events.lines.empty());
    EXPECT_EQ(grid()->pendingTap, std::make_pair(3, 3));
    Lay(kFourPlays);
    grid()->CheckPlay(0, 0, false);
    Run(1);
    EXPECT_FALSE(grid()->HasPendingTap());
}

TEST_F(Resolution, TheAKeyPlaysUntilTheClockRunsOut) {
    Load();
    Run(3);
    world.input().InjectKey('a');
    world.Tick(kStep);
    Run(5);
    EXPECT_GE(game()->Score(), 300 * 5);
    game()->currentTime = 0.01f;
    Run(8);
    EXPECT_TRUE(grid()->hasEnded);
    EXPECT_FALSE(BoardHasPlay());
}

}  // namespace
}  // namespace match3_test
