/*
 * Tests the match-3 board inside its loaded scene: the pools, the first fill, the search for
 * groups, the repair of boards without a play, and the cell indexes read from positions. Boards
 * are 7 by 7 and written as strings with the top row first, so text row r is board row 6 - r and
 * (0, 0) is the bottom left cell. Tests usually lay a board with StartWith, then query or change
 * the grid directly. Kinds() reads the board back in the same form for comparing before and after.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/games/match3/match3_fixture.hpp"

namespace match3_test {
namespace {

// No two touching tiles share a kind; the kinds are a and b.
std::vector<std::string> Checkerboard(char a = '1', char b = '2') {
    std::vector<std::string> rows;
    for (int r = 0; r < 7; ++r) {
        std::string row;
        // An even r + x gives b, so with the default kinds the top row reads 2121212.
        for (int x = 0; x < 7; ++x) row.push_back((r + x) % 2 ? a : b);
        rows.push_back(row);
    }
    return rows;
}

using Cells = std::vector<std::pair<int, int>>;
// The order of the plays is kept, so comparing the result with a list also checks the order in
// which tiles were collected.
Cells CellsOf(const MatchGrid::Plays& plays) {
    Cells out;
    for (MatchItem* t : plays) out.emplace_back(t->X(), t->Y());
    return out;
}

struct Grid : Match3Scene {};

TEST_F(Grid, PoolsStartWithABoardAndOneTileParticlesAndLabels) {
    Load();
    // 7 x 7 = 49 tiles for the board, plus one.
    EXPECT_EQ(pool<MatchItem>().totalCount(), 50u);
    EXPECT_EQ(pool<m3::UI::UIPoolableParticle>().totalCount(), 7u);
    EXPECT_EQ(pool<UIPoolableScore>().totalCount(), 14u);
}

TEST_F(Grid, TheTilePoolGrowsPastFiftyLiveTiles) {
    Load();
    std::set<MatchItem*> live;
    for (int i = 0; i < 60; ++i) {
        MatchItem* t = container().Resolve<MatchItem::Factory>()->Create();
        ASSERT_NE(t, nullptr);
        live.insert(t);
    }
    // The set holds distinct pointers, so 60 entries mean that no live tile was handed out twice.
    EXPECT_EQ(live.size(), 60u);
    EXPECT_GE(pool<MatchItem>().totalCount(), 60u);
}

TEST_F(Grid, AnInactiveGridIsStillBoundAndInjected) {
    // Set before Load, since the scene is built there.
    gridActive = false;
    Load();
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(container().Resolve<MatchGrid>(), grid());
    EXPECT_NE(grid()->settings, nullptr);
    EXPECT_NE(grid()->factory, nullptr);
    EXPECT_EQ(grid()->grid.size(), 7u);
    EXPECT_TRUE(grid()->isTransitioning);
}

TEST_F(Grid, FirstFillLeavesAFullLiveBoard) {
    Load();
    // 0.2 seconds is still within the first fill; the further 2.8 let it finish.
    Run(0.2);
    EXPECT_TRUE(grid()->isInitializing);
    Run(2.8);
    EXPECT_FALSE(grid()->isInitializing);
    EXPECT_FALSE(grid()->isTransitioning);
    EXPECT_TRUE(BoardFull());
    EXPECT_TRUE(BoardHasPlay());
    EXPECT_TRUE(game()->isStarted);
}

TEST_F(Grid, NeighboursAtTheCornersFoldOntoTheCellAndAreIgnored) {
    StartWith({"0000000",  //
               "1212121",  //
               "2121212",  //
               "1212121",  //
               "2121212",  //
               "0212121",  //
               "0321212"});
    struct Case {
        int x, y;
        Cells neighbours;
        bool hasPlay;
    };
    const Case cases[] = {
        {0, 0, {{0, 1}}, true},            // only above counts; below and left fold onto (0, 0)
        {1, 0, {}, false},                 // kind 3 alone
        {6, 6, {{5, 6}}, true},            // only left counts at the top-right corner
        {0, 6, {{1, 6}}, true},            // top-left: right is kind 0, below is not
    };
    for (const Case& c : cases) {
        MatchGrid::Plays plays;
        // HasPlay answers whether a neighbour has the same kind and collects the accepted ones. A
        // single neighbour is enough for true, although a real play takes three tiles.
        EXPECT_EQ(grid()->HasPlay(c.x, c.y, plays), c.hasPlay) << c.x << "," << c.y;
        EXPECT_EQ(CellsOf(plays), c.neighbours) << c.x << "," << c.y;
    }
}

TEST_F(Grid, AnLShapeOfThreeIsAPlayAndAPairIsNot) {
    StartWith({"1212121",  //
               "2121212",  //
               "1212121",  //
               "2121212",  //
               "1212121",  //
               "0214121",  //
               "0021242"});
    // The same three tiles are found from the corner of the L and from one of its ends.
    EXPECT_EQ(grid()->GetPlays(0, 0).size(), 3u);
    EXPECT_EQ(grid()->GetPlays(1, 0).size(), 3u);
    // Lone tiles next to the L: (3, 1) holds a 4 and (2, 0) a 2 among other kinds.
    EXPECT_TRUE(grid()->GetPlays(3, 1).empty());
    EXPECT_TRUE(grid()->GetPlays(2, 0).empty());
    // Off the board, as a matched tile reports it.
    EXPECT_TRUE(grid()->GetPlays(-10500, -10500).empty());
}

TEST_F(Grid, APairIsNoPlay) {
    StartWith(Checkerboard());
    grid()->At(3, 3)->SetItem(5);
    grid()->At(3, 4)->SetItem(5);
    // GetPlays returns the pair as well, so a caller must check for at least three tiles before
    // treating the result as a play.
    EXPECT_EQ(grid()->GetPlays(3, 3).size(), 2u);
    EXPECT_FALSE(BoardHasPlay());
}

TEST_F(Grid, TheGroupReachesEightStepsAlongItsPath) {
    // A snake of 0s from (0, 0) along the bottom row and up the right column: (6, 3) is nine
    // steps from (0, 0).
    StartWith({"1212121",  //
               "2121212",  //
               "1212121",  //
               "2121210",  //
               "1212120",  //
               "2121210",  //
               "0000000"});
    const MatchGrid::Plays plays = grid()->GetPlays(0, 0);
    // The start plus eight steps: six along the bottom row to (6, 0), then (6, 1) and (6, 2).
    EXPECT_EQ(plays.size(), 9u);
    const Cells cells = CellsOf(plays);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), std::make_pair(6, 2)), 1);
    // Six tiles to the left, three above and the start itself make 10.
    EXPECT_EQ(std::count(cells.begin(), cells.end(), std::make_pair(6, 3)), 0);
    // From the middle of the snake every tile is within reach.
    EXPECT_EQ(grid()->GetPlays(6, 0).size(), 10u);
}

TEST_F(Grid, MatchedTilesNeverEnterAPlay) {
    StartWith(Checkerboard());
    // Three matched tiles in a row share the kind -1, so equal kinds alone would make them look
    // like a group.
    for (int x = 0; x < 3; ++x) grid()->At(x, 0)->SetItem(-1);
    EXPECT_TRUE(grid()->GetPlays(1, 0).empty());
    MatchGrid::Plays plays;
    EXPECT_TRUE(grid()->HasPlay(1, 0, plays));  // equal kinds, but none is accepted
    EXPECT_TRUE(plays.empty());
}

TEST_F(Grid, ABoardNoSingleChangeCanRepairGetsAFullRowAndTheCounterIsReset) {
    // Vertical pairs: every tile ForcePlay may pick has a same-kind neighbour, so it never
    // changes one, and the attempts run out.
    settings = TestSettings(3);
    StartWith({"0120120",  //
               "2012012",  //
               "2012012",  //
               "1201201",  //
               "1201201",  //
               "0120120",  //
               "0120120"});
    const auto before = Kinds();
    ASSERT_FALSE(BoardHasPlay());
    // Cleared so that the count covers this call alone.
    grid()->forcedPlayTry = 0;
    grid()->FindAvailablePlays();
    // Once the attempts are used up, one row is filled with a single kind and the counter goes
    // back to 0, ready for the next repair.
    EXPECT_EQ(grid()->forcedPlayTry, 0);
    EXPECT_TRUE(BoardHasPlay());
    const auto after = Kinds();
    int changedRows = 0;
    for (std::size_t r = 0; r < after.size(); ++r) {
        if (after[r] == before[r]) continue;
        ++changedRows;
        EXPECT_EQ(after[r], std::string(7, after[r][0])) << "row " << r;
    }
    EXPECT_EQ(changedRows, 1);
}

TEST_F(Grid, AnEarlyRepairKeepsItsCounterAndFillsNoRow) {
    StartWith(Checkerboard());
    grid()->forcedPlayTry = 0;
    grid()->FindAvailablePlays();
    EXPECT_TRUE(BoardHasPlay());
    // At least one forced change was needed, and the attempts did not run out, so the full-row
    // fallback was not used.
    EXPECT_GE(grid()->forcedPlayTry, 1);
    EXPECT_LT(grid()->forcedPlayTry, 49);
    for (const std::string& row : Kinds()) EXPECT_NE(row, std::string(7, row[0]));
}

TEST_F(Grid, ForcePlayNeverTouchesTheLastColumnOrTheTopRow) {
    // A live group keeps FindAvailablePlays from repairing further; only ForcePlay's own change
    // happens.
    auto rows = Checkerboard('3', '4');
    // Puts three 0s in the middle of the centre row, at (2, 3) to (4, 3).
    rows[3].replace(2, 3, "000");
    StartWith(rows);
    std::set<std::pair<int, int>> touched;
    // ForcePlay picks its tile at random, so many rounds are needed to see the edges of its range.
    for (int i = 0; i < 600; ++i) {
        const auto before = Kinds();
        grid()->ForcePlay();
        const auto after = Kinds();
        for (int r = 0; r < 7; ++r)
            for (int x = 0; x < 7; ++x)
                if (before[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] !=
                    after[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)])
                    touched.insert({x, 6 - r});
        // The board is laid again after each round, so each comparison shows the change of one
        // ForcePlay call.
        Lay(rows);
    }
    for (const auto& [x, y] : touched) {
        EXPECT_LT(x, 6);
        EXPECT_LT(y, 6);
    }
    // Column 5 and row 5 must both turn up; otherwise a range that is too narrow would also pass
    // the limits above.
    EXPECT_TRUE(touched.count({5, 0}) || touched.count({5, 5}));
    EXPECT_TRUE(touched.count({0, 5}) || touched.count({3, 5}));
}

TEST_F(Grid, RecalculateIndexesReadsCellsFromPositions) {
    StartWith(Checkerboard());
    MatchItem* tile = grid()->At(0, 0);
    struct Case {
        engine::Vec3 local;
        int x, y;
    };
    // Cells are 128 apart, with cell 0 at -384, and fractions round up: -383 is 1/128 of a cell
    // further and already reads as 1, while 0 gives 384 / 128 = 3.
    const Case cases[] = {{{-384, -384, 0}, 0, 0}, {{-383, -384, 0}, 1, 0}, {{0, 0, 0}, 3, 3}, {{384, 384, 0}, 6, 6}};
    for (const Case& c : cases) {
        tile->transform().SetLocalPosition(c.local);
        EXPECT_EQ(tile->X(), c.x);
        EXPECT_EQ(tile->Y(), c.y);
    }
    tile->transform().SetLocalPosition({-384, -384, 0});
    grid()->RecalculateIndexes();
    EXPECT_EQ(grid()->At(0, 0), tile);
    tile->Match();
    EXPECT_EQ(tile->X(), MatchItem::kMatchedCell);
    // Match() gives the tile a cell outside the board, so the recalculation leaves its old cell
    // null.
    grid()->RecalculateIndexes();
    EXPECT_EQ(grid()->At(0, 0), nullptr);
}

}  // namespace
}  // namespace match3_test
