// The dead-board search and its repair, pinned on a fixed set of boards: seeded random boards of
// several sizes and kind counts, the game's own board size, and hand-made dead and near-dead
// boards. For each, FindAvailablePlays runs from a given attempt count on a seeded generator;
// the attempt count it leaves and the board it leaves are the answers recorded here.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/games/match3/match3_fixture.hpp"

namespace match3_test {
namespace {

// One board with the state the search starts from, followed by what it must leave behind. The
// answers depend on the exact sequence of random draws, so a change in how many draws the repair
// makes, or in their order, can alter them even if the repaired board is just as playable.
struct RepairCase {
    const char* name;
    // Cells per side. It becomes the grid size, and hand-made rows must match it in number and
    // length or Lay stops.
    int size;
    // How many kinds the settings offer, which can be more than the board shows.
    // VerticalPairsSixKinds lays only kinds 0 to 2, yet its repair paints a row of 4s.
    int kinds;
    // A board generated from this seed, or the rows below (top first, '.' an empty cell).
    std::uint64_t boardSeed;
    // Ignored when boardSeed is not 0.
    std::vector<std::string> rows;
    // Put into the grid's attempt count before the search. High values reach the late stage of the
    // repair without going through all the attempts before it.
    int startTry;
    // Seeds the world's generator for the repair alone; it has no part in making the board.
    std::uint64_t repairSeed;
    // Recorded answers.
    bool hadPlay;
    // A board that already has a play keeps its starting count, as with 40 in
    // Random7x7Kinds20Seed23From40. Repairs that paint single tiles leave a count above the start,
    // while those that end by painting a whole row leave 0. CheckerboardFrom47 shows both: two
    // single tiles became 0, then a row became 3s, and the count is 0.
    int triesAfter;
    std::string after;  // rows top first, joined by '/'
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RepairCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const RepairCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses its own small generator, so the boards depend on the seed alone and stay the same if the
// engine's random numbers change.
std::vector<std::string> GeneratedRows(int size, int kinds, std::uint64_t seed) {
    std::uint64_t s = seed;
    std::vector<std::string> rows;
    for (int r = 0; r < size; ++r) {
        std::string row;
        for (int x = 0; x < size; ++x) {
            // A linear congruential step. The product overflows on purpose: unsigned arithmetic
            // wraps modulo 2^64, which is the same on every platform.
            s = s * 6364136223846793005ull + 1442695040888963407ull;
            // Takes the upper 31 bits, because the low bits of such a generator repeat after short
            // periods. With 30 kinds the characters run from '0' to 'M'.
            row.push_back(
                static_cast<char>('0' + static_cast<int>((s >> 33) % static_cast<std::uint64_t>(kinds))));
        }
        rows.push_back(row);
    }
    return rows;
}

std::string Joined(const std::vector<std::string>& rows) {
    std::string out;
    // The slash goes in front of every row but the first, so the rows 12 and 34 become 12/34.
    for (const std::string& r : rows) out += (out.empty() ? "" : "/") + r;
    return out;
}

// Each case gets a fresh fixture, so no world, pool or attempt count carries over from another
// board.
struct RepairAnswers : Match3Scene, testing::WithParamInterface<RepairCase> {};

TEST_P(RepairAnswers, SameAnswersAndSameRepairedBoard) {
    const RepairCase& c = GetParam();
    // Both settings have to be in place before Load, which copies them into the installer.
    settings = TestSettings(c.kinds);
    settings.gridSize = c.size;
    Load();
    // Larger boards take longer to fill.
    for (int second = 0; second < 20 && (second < 3 || grid()->isTransitioning); ++second) Run(1);
    // The first fill must be over, or its falling tiles would mix with the board laid next.
    ASSERT_FALSE(grid()->isTransitioning);
    // Seed 0 means hand-made rows, so it cannot serve as a seed for a generated board.
    Lay(c.boardSeed ? GeneratedRows(c.size, c.kinds, c.boardSeed) : c.rows);
    // Has to come before the search, which may repaint the board and so give a dead one a play.
    EXPECT_EQ(BoardHasPlay(), c.hadPlay);
    // Set after the fill, so that nothing done while loading can move the starting count.
    grid()->forcedPlayTry = c.startTry;
    // Seeding comes last before the search: any draw in between would shift every random choice of
    // the repair.
    world.random().Seed(c.repairSeed);
    grid()->FindAvailablePlays();
    EXPECT_EQ(grid()->forcedPlayTry, c.triesAfter);
    // No time is run after the search, so the board is read as the repair left it, before a fall
    // or refill could touch it.
    EXPECT_EQ(Joined(Kinds()), c.after);
}

// Each column is a single tile above three vertical pairs, and neighbours within a row differ. No
// group is larger than two, so the board is dead although it is full of pairs.
const std::vector<std::string> kVerticalPairs = {"0120120", "2012012", "2012012", "1201201",
                                                 "1201201", "0120120", "0120120"};
// No tile touches its own kind, so every group is a single tile. One painted tile can still be
// enough: in CheckerboardTwoKinds a 2 in the sixth row turns into a 1 and joins its four
// neighbours into a group of five, after one attempt.
const std::vector<std::string> kCheckerboard = {"1212121", "2121212", "1212121", "2121212",
                                                "1212121", "2121212", "1212121"};

// Kinds past 9 show as the characters after '9' (':' is 10).
// clang-format off
const RepairCase kCases[] = {
    // name, size, kinds, boardSeed, rows, startTry, repairSeed, answers
    {"Random3x3Kinds2Seed11", 3, 2, 11, {}, 0, 111, true, 0, "011/001/100"},
    {"Random3x3Kinds6Seed12", 3, 6, 12, {}, 0, 112, false, 0, "544/555/122"},
    {"Random4x4Kinds3Seed13", 4, 3, 13, {}, 0, 113, true, 0, "1210/1102/0221/0222"},
    {"Random4x4Kinds12Seed14", 4, 12, 14, {}, 0, 114, false, 3, "4295/2701/557;/953:"},
    {"Random5x5Kinds2Seed15", 5, 2, 15, {}, 0, 115, true, 0, "11110/10110/11010/00110/11110"},
    {"Random5x5Kinds6Seed16", 5, 6, 16, {}, 0, 116, true, 0, "10235/15212/55252/23403/22432"},
    {"Random5x5Kinds20Seed17", 5, 20, 17, {}, 0, 117, true, 0, "010;5/774:?/70@<4/4;:A3/82452"},
    {"Random7x7Kinds6Seed18", 7, 6, 18, {}, 0, 118, true, 0, "5410023/2003241/4340231/1554430/2155502/2525045/2524430"},
    {"Random7x7Kinds6Seed19", 7, 6, 19, {}, 0, 119, true, 0, "1112522/3025020/0100242/1112331/0405143/2535324/3241553"},
    {"Random7x7Kinds6Seed20", 7, 6, 20, {}, 0, 120, true, 0, "4204022/3331424/4332505/4250045/2211530/1521054/2505110"},
    {"Random7x7Kinds12Seed21", 7, 12, 21, {}, 0, 121, true, 0, ";566580/2;44803/8262:28/031:0;6/4111722/2;21413/1023239"},
    {"Random7x7Kinds12Seed22", 7, 12, 22, {}, 0, 122, true, 0, "1654687/:;744:2/:4288;5/95525;8/50839;3/1319;57/6310;50"},
    {"Random7x7Kinds20Seed23", 7, 20, 23, {}, 0, 123, true, 0, "@C@14<1/60?0<45/027291B/A<=B26A/CB3A24</33@9:44/;612?C;"},
    {"Random7x7Kinds20Seed24", 7, 20, 24, {}, 0, 124, false, 25, "38@?5@7/=C20660/24;08<2/6;5281C/10@89AA/7<>9948/57;2@9:"},
    {"Random7x7Kinds20Seed25", 7, 20, 25, {}, 0, 125, false, 1, "99?9>0=/1090<8>/@7@634?/>AAA=58/3<4<BB2/9721041/9<155CA"},
    {"Random8x8Kinds20Seed26", 8, 20, 26, {}, 0, 126, false, 17, "8B?3?<<@/5509:9BA/<45623B1/?;808B?6/9C88C11?/360:17?=/@>?<;=C>/=3BA9B>B"},
    {"Random9x9Kinds6Seed27", 9, 6, 27, {}, 0, 127, true, 0, "552024441/421443130/035153142/131003231/201254345/020541501/351334520/050250232/333115134"},
    {"Random9x9Kinds20Seed28", 9, 20, 28, {}, 0, 128, true, 0, "18>:=0@<5/C052;=9:8/CA><1@717/1A4@2C=6=/26=B?3<=1/:30>:7615/339238053/2A@890<:@/6447@1=0="},
    {"Random12x12Kinds12Seed29", 12, 12, 29, {}, 0, 129, true, 0, "8514343;6601/0138:297;588/37263:709670/2991:394800:/660;0658524;/9911711::9;;/367710;2232:/" "8;3517567:73/010728:9:56:/017;;5:6:;11/1319:5898774/7:;1;9230;38"},
    {"Random12x12Kinds30Seed30", 12, 30, 30, {}, 0, 130, true, 0, "@B=B4L156><5/@07<7F>D;C9F/CH@>;C88GKJM/JF5L>:2;:?3B/3@J8GLA443EC/0=231GM<?EEF/K9F9H:5;CEEJ/" "J>?K91M:5I52/56LKL:B6KHM5/2490A<6BH0?0/KBKH7I5GL=J:/<2K38=34:CJE"},
    {"Random7x7Kinds20Seed23From40", 7, 20, 23, {}, 40, 5, true, 40, "@C@14<1/60?0<45/027291B/A<=B26A/CB3A24</33@9:44/;612?C;"},
    {"Random9x9Kinds20Seed28From80", 9, 20, 28, {}, 80, 6, true, 80, "18>:=0@<5/C052;=9:8/CA><1@717/1A4@2C=6=/26=B?3<=1/:30>:7615/339238053/2A@890<:@/6447@1=0="},
    {"VerticalPairsFrom0", 7, 3, 0, kVerticalPairs, 0, 1, false, 0, "0120120/2012012/2012012/2222222/1201201/0120120/0120120"},
    {"VerticalPairsFrom48", 7, 3, 0, kVerticalPairs, 48, 2, false, 0, "0120120/2012012/2012012/1201201/1111111/0120120/0120120"},
    {"VerticalPairsFrom49", 7, 3, 0, kVerticalPairs, 49, 3, false, 0, "0120120/2012012/2012012/1201201/1201201/0120120/2222222"},
    {"VerticalPairsFrom50", 7, 3, 0, kVerticalPairs, 50, 4, false, 0, "0120120/0000000/2012012/1201201/1201201/0120120/0120120"},
    {"VerticalPairsFrom60", 7, 3, 0, kVerticalPairs, 60, 5, false, 0, "0120120/2012012/2012012/1201201/1201201/0120120/0000000"},
    {"VerticalPairsSixKinds", 7, 6, 0, kVerticalPairs, 0, 6, false, 0, "0120120/2012012/4444444/1201201/1201201/0120120/0120120"},
    {"CheckerboardFrom0", 7, 6, 0, kCheckerboard, 0, 7, false, 11, "1212121/2420212/1212421/2121012/0212221/2121202/5212121"},
    {"CheckerboardFrom47", 7, 6, 0, kCheckerboard, 47, 8, false, 0, "1212121/2121212/1212101/3333333/1012121/2121212/1212121"},
    {"CheckerboardTwoKinds", 7, 2, 0, kCheckerboard, 0, 9, false, 1, "1212121/2121212/1212121/2121212/1212121/2111212/1212121"},
    {"CheckerboardWithAPair", 7, 6, 0, {"1212121", "2121212", "1215121", "2125212", "1212121", "2121212", "1212121"}, 0, 20, false, 4, "1212121/2123212/1215121/2125212/1242121/2121212/1112121"},
    {"CheckerboardWithAnL", 7, 6, 0, {"1212121", "2121212", "1212121", "2121212", "1212121", "0214121", "0021242"}, 0, 21, true, 0, "1212121/2121212/1212121/2121212/1212121/0214121/0021242"},
    {"CheckerboardWithALine", 7, 6, 0, {"1212121", "2121212", "1212121", "2555212", "1212121", "2121212", "1212121"}, 0, 22, true, 0, "1212121/2121212/1212121/2555212/1212121/2121212/1212121"},
    {"Snake", 7, 6, 0, {"1212121", "2121212", "1212121", "2121210", "1212120", "2121210", "0000000"}, 0, 23, true, 0, "1212121/2121212/1212121/2121210/1212120/2121210/0000000"},
    {"EmptyCellsDead", 7, 6, 0, {"12.2121", "2121.12", "1212121", ".121212", "1212121", "2121212", "121212."}, 0, 24, false, 8, "12.2121/2221.52/1212141/.021212/1212121/2121242/121212."},
    {"EmptyCellsBetweenAPair", 7, 6, 0, {"1212121", "2121212", "12.2121", "2151212", "1252121", "2121212", "1212121"}, 0, 25, false, 1, "1212121/2121212/12.2121/2151212/1252121/2221212/1212121"},
    {"NearDeadCornerPair", 7, 6, 0, {"3412121", "4121212", "1212121", "2121212", "1212121", "2121213", "1212133"}, 0, 26, true, 0, "3412121/4121212/1212121/2121212/1212121/2121213/1212133"},
    {"NearDeadCornerTriple", 7, 6, 0, {"3412121", "4121212", "1212121", "2121212", "1212121", "2121233", "1212133"}, 0, 27, true, 0, "3412121/4121212/1212121/2121212/1212121/2121233/1212133"},
    {"Checkerboard9x9", 9, 6, 0, {"212121212", "121212121", "212121212", "121212121", "212121212", "121212121", "212121212", "121212121", "212121212"}, 0, 50, false, 15, "212121212/123212121/222124212/131214121/213121232/121212121/212121232/521252121/310121512"},
    {"Checkerboard12x12", 12, 4, 0, {"212121212121", "121212121212", "212121212121", "121212121212", "212121212121", "121212121212", "212121212121", "121212121212", "212121212121", "121212121212", "212121212121", "121212121212"}, 0, 51, false, 1, "212121212121/121212121212/212121212121/121212121212/212121212121/121212121212/212121212121/" "122212121212/212121212121/121212121212/212121212121/121212121212"},
    {"Board3x3Dead", 3, 3, 0, {"123", "231", "312"}, 0, 40, false, 2, "123/211/212"},
    {"Board4x4Dead", 4, 2, 0, {"1212", "2121", "1212", "2121"}, 0, 41, false, 2, "1212/2011/1212/2121"},
    {"Board2x2", 2, 2, 0, {"11", "22"}, 0, 42, false, 0, "11/11"},
    {"Board1x1", 1, 2, 0, {"1"}, 0, 43, false, 0, "1"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Boards, RepairAnswers, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RepairCase>& p) {
                             // The name becomes part of the test's name, so it must be unique
                             // among the cases and hold only letters, digits or underscores.
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace match3_test
