// The rule tables checked against the pictures of the pieces and against each
// other: a typo in any one table breaks one of these.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "vorlek/engine.h"
#include "vorlek/tables.h"

namespace vorlek {
namespace {

// One state of a piece drawn as text. Offsets skips spaces, '.' is an empty cell, and a digit
// marks where that block of the piece sits.
struct Picture {
    int type;
    int rotation;
    const char* rows;  // top row first, rows split by '/', a digit is that block
};

// One picture for each state listed here: one state each for types 1 and 8, two for types 2, 4 and
// 5, and four for types 3, 6 and 7. Type 8 has only block 0, so its blocks 1 to 3 all read as
// offset (0, 0).
const Picture kPictures[] = {
    {1, 0, "2 3 / 0 1"},         {2, 0, "1 0 2 3"},           {2, 1, "3 / 2 / 0 / 1"},
    {3, 0, ". 2 . / 1 0 3"},     {3, 1, "1 . / 0 2 / 3 ."},   {3, 2, "3 0 1 / . 2 ."},
    {3, 3, ". 3 / 2 0 / . 1"},   {4, 0, ". 1 / 0 2 / 3 ."},   {4, 1, "3 0 . / . 2 1"},
    {5, 0, "1 . / 2 0 / . 3"},   {5, 1, ". 0 3 / 1 2 ."},     {6, 0, "1 2 / 0 . / 3 ."},
    {6, 1, "3 0 1 / . . 2"},     {6, 2, ". 3 / . 0 / 2 1"},   {6, 3, "2 . . / 1 0 3"},
    {7, 0, "2 1 / . 0 / . 3"},   {7, 1, ". . 2 / 3 0 1"},     {7, 2, "3 . / 0 . / 1 2"},
    {7, 3, "1 0 3 / 2 . ."},     {8, 0, "0"},
};

// Offsets of blocks 1..3 read off a picture.
std::vector<std::pair<int, int>> Offsets(const char* picture) {
    // Splits the picture at '/' into rows of cells, keeping '.' so that each column index matches
    // the drawing.
    std::vector<std::vector<char>> grid(1);
    for (const char* p = picture; *p; ++p) {
        if (*p == '/') grid.emplace_back();
        else if (*p != ' ') grid.back().push_back(*p);
    }
    // Index 0 is left unused so that a digit minus '0' indexes its block directly. A block the
    // picture lacks keeps (0, 0). dy is y0 - y because grid rows run top first while offsets count
    // upward. Example "2 3 / 0 1": block 0 sits at x 0, y 1, which gives block 1 (1, 0), block 2
    // (0, 1) and block 3 (1, 1).
    std::vector<std::pair<int, int>> at(4, {0, 0});
    int x0 = 0, y0 = 0;
    for (int y = 0; y < static_cast<int>(grid.size()); ++y)
        for (int x = 0; x < static_cast<int>(grid[y].size()); ++x)
            if (grid[y][x] == '0') x0 = x, y0 = y;
    for (int y = 0; y < static_cast<int>(grid.size()); ++y)
        for (int x = 0; x < static_cast<int>(grid[y].size()); ++x)
            if (grid[y][x] >= '1' && grid[y][x] <= '3') at[grid[y][x] - '0'] = {x - x0, y0 - y};
    return {at.begin() + 1, at.end()};
}

// An empty vector stands for a state without a shape, so comparing it with a picture's three
// offsets fails.
std::vector<std::pair<int, int>> TableOffsets(int type, int rotation) {
    const BlockOffsets* offsets = ShapeOffsets(type, rotation);
    if (offsets == nullptr) return {};
    std::vector<std::pair<int, int>> out;
    for (const Offset& o : *offsets) out.emplace_back(o.dx, o.dy);
    return out;
}

// All fields start at 0, so block 0 at (0, 0) always counts even though the offset lists hold only
// blocks 1 to 3.
struct Extents {
    int minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
};

Extents ExtentsOf(const std::vector<std::pair<int, int>>& offsets) {
    Extents e;
    for (auto [dx, dy] : offsets) {
        e.minDx = std::min(e.minDx, dx);
        e.maxDx = std::max(e.maxDx, dx);
        e.minDy = std::min(e.minDy, dy);
        e.maxDy = std::max(e.maxDy, dy);
    }
    return e;
}

// Extents from the shape table.
Extents ExtentsOf(int type, int rotation) { return ExtentsOf(TableOffsets(type, rotation)); }
// Extents from a picture, kept apart from the table so that the step and floor checks do not
// depend on the table under test.
Extents ExtentsOf(const Picture& picture) { return ExtentsOf(Offsets(picture.rows)); }

TEST(ShapeTable, MatchesThePictureOfEveryState) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(::testing::Message() << "type " << p.type << " rotation " << p.rotation);
        EXPECT_EQ(TableOffsets(p.type, p.rotation), Offsets(p.rows));
    }
}

// Type 1 gives the same offsets for rotations 0, 2, 3, 7 and -1. Type 8 with rotation 5 puts every
// block on block 0.
TEST(ShapeTable, SquareAndOneCellIgnoreRotation) {
    for (int rotation : {0, 2, 3, 7, -1})
        EXPECT_EQ(TableOffsets(1, rotation), (std::vector<std::pair<int, int>>{{1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(TableOffsets(8, 5), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {0, 0}}));
}

TEST(ShapeTable, TurnsFollowTheRotationRules) {
    // A clockwise turn maps (dx, dy) to (dy, -dx): a block right of block 0 at (1, 0) goes below
    // it at (0, -1). A counter-clockwise turn maps (dx, dy) to (-dy, dx).
    auto turned = [](int type, int rotation, bool clockwise) {
        std::vector<std::pair<int, int>> out;
        for (auto [dx, dy] : TableOffsets(type, rotation))
            out.emplace_back(clockwise ? dy : -dy, clockwise ? -dx : dx);
        return out;
    };
    // Types 3, 6 and 7 must go round all four states clockwise, with (k + 1) % 4 taking state 3
    // back to 0. For the two-state types only the turn from 0 to 1 is checked: counter-clockwise
    // for types 2 and 5, clockwise for type 4.
    for (int type : {3, 6, 7})
        for (int k = 0; k < 4; ++k) EXPECT_EQ(TableOffsets(type, (k + 1) % 4), turned(type, k, true)) << type << "/" << k;
    for (int type : {2, 5}) EXPECT_EQ(TableOffsets(type, 1), turned(type, 0, false)) << type;
    EXPECT_EQ(TableOffsets(4, 1), turned(4, 0, true));
}

// The list mixes types 0 and 9 with rotations a type does not list, including -1 for type 7, which
// unlike type 1 does not ignore rotation. Comparing the whole GameState shows that PlaceBlocks
// writes nothing for these.
TEST(PlaceBlocks, LeavesBlocksAloneForStatesWithoutShape) {
    const std::pair<int, int> undefined[] = {{2, 2}, {2, 3}, {2, -1}, {4, 2}, {5, 3}, {3, 4},
                                             {6, 4}, {7, 4}, {0, 0}, {9, 0}, {7, -1}};
    for (auto [type, rotation] : undefined) {
        GameState s;
        s.blockX = {5, 11, 12, 13};
        s.blockY = {9, 21, 22, 23};
        s.pieceType = static_cast<std::int16_t>(type);
        s.rotation = static_cast<std::int16_t>(rotation);
        const GameState before = s;
        PlaceBlocks(s);
        EXPECT_EQ(s, before) << type << "/" << rotation;
    }
}

// The expected ranges are each type's rotation-0 picture with block 0 at column 3, row 19. For
// example, the bar 1 0 2 3 spans columns 2 to 5 in row 19. Only the first four entries of blockX
// and blockY are compared.
TEST(PlaceBlocks, SpawnPositionsCoverTheExpectedCells) {
    struct Case {
        int type;
        int minColumn, maxColumn, minRow, maxRow;
    };
    const Case cases[] = {{1, 3, 4, 19, 20}, {2, 2, 5, 19, 19}, {3, 2, 4, 19, 20}, {4, 3, 4, 18, 20},
                          {6, 3, 4, 18, 20}, {5, 2, 3, 18, 20}, {7, 2, 3, 18, 20}};
    for (const Case& c : cases) {
        GameState s;
        s.blockX[0] = 3;
        s.blockY[0] = 19;
        s.pieceType = static_cast<std::int16_t>(c.type);
        PlaceBlocks(s);
        EXPECT_EQ(*std::min_element(s.blockX.begin(), s.blockX.begin() + 4), c.minColumn) << c.type;
        EXPECT_EQ(*std::max_element(s.blockX.begin(), s.blockX.begin() + 4), c.maxColumn) << c.type;
        EXPECT_EQ(*std::min_element(s.blockY.begin(), s.blockY.begin() + 4), c.minRow) << c.type;
        EXPECT_EQ(*std::max_element(s.blockY.begin(), s.blockY.begin() + 4), c.maxRow) << c.type;
    }
}

// A piece walked step by step as far as the step rule lets it goes from wall
// to wall: its leftmost block ends in column 1, its rightmost in the last
// column, and no step ever leaves the well. The one cell tested on a step left
// lies just left of the piece in block 0's row.
TEST(StepTable, EveryStateWalksFromWallToWall) {
    // The step limit ends each walk even when a bound is wrong, so a bad bound fails an
    // expectation instead of hanging the test.
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(::testing::Message() << "type " << p.type << " rotation " << p.rotation);
        const StepRule* rule = FindStepRule(p.type, p.rotation);
        ASSERT_NE(rule, nullptr);
        const Extents e = ExtentsOf(p);
        const int start = BoardColumns / 2;
        int x = start;
        // The walk stops at x = leftBound - 1, so x + minDx == 1 means leftBound must be 2 -
        // minDx. In the same way, the right walk requires rightBound == BoardColumns - maxDx - 1.
        // Example: the square, with minDx 0, needs leftBound 2.
        for (int steps = 0; x >= rule->leftBound && steps < BoardColumns; ++steps) --x;
        EXPECT_EQ(x + e.minDx, 1) << "walked left";
        x = start;
        for (int steps = 0; x <= rule->rightBound && steps < BoardColumns; ++steps) ++x;
        EXPECT_EQ(x + e.maxDx, BoardColumns) << "walked right";
        // leftmostInRow starts at 0 so that block 0 counts. For the square, the leftmost block in
        // block 0's row is block 0, giving leftCell -1. For the flat bar it is block 1 at -1,
        // giving -2.
        if (rule->leftCell != 0) {
            int leftmostInRow = 0;
            for (auto [dx, dy] : Offsets(p.rows))
                if (dy == 0) leftmostInRow = std::min(leftmostInRow, dx);
            EXPECT_EQ(rule->leftCell, leftmostInRow - 1);
        }
    }
    // Only the square and the bar test a cell.
    std::set<int> typesWithCell;
    // The ASSERT_NE above has already ended the test if any rule were null, so this loop can
    // dereference without a check.
    for (const Picture& p : kPictures)
        if (FindStepRule(p.type, p.rotation)->leftCell != 0) typesWithCell.insert(p.type);
    EXPECT_EQ(typesWithCell, (std::set<int>{1, 2}));
}

// Only one direction is checked: every turn the rule allows from a column where the current state
// fits must leave the new state inside the well. A turn the rule refuses is never checked to be
// one that would leave it.
TEST(TurnTable, AllowedTurnsStayBetweenTheWalls) {
    for (int type = 2; type <= 7; ++type) {
        for (int rotation = 0; rotation < 4; ++rotation) {
            const TurnRule* rule = FindTurnRule(type, rotation);
            // The rule is looked up first but checked only for states that have a shape, so
            // rotations a type does not list need no rule.
            if (ShapeOffsets(type, rotation) == nullptr) continue;
            ASSERT_NE(rule, nullptr) << type << "/" << rotation;
            const Extents now = ExtentsOf(type, rotation);
            const Extents e = ExtentsOf(type, rule->newRotation);
            for (int x = 1 - now.minDx; x <= BoardColumns - now.maxDx; ++x) {
                if (x < rule->minColumn || x > rule->maxColumn) continue;
                EXPECT_GE(x + e.minDx, 1) << type << "/" << rotation << " at " << x;
                EXPECT_LE(x + e.maxDx, BoardColumns) << type << "/" << rotation << " at " << x;
            }
        }
    }
    // The square and the one-cell piece have no turn rule.
    EXPECT_EQ(FindTurnRule(1, 0), nullptr);
    EXPECT_EQ(FindTurnRule(8, 0), nullptr);
}

// A piece falling row by row lands exactly when its lowest block reaches
// row 1, which gives the listed thresholds: 1 for the states without a block
// below block 0's row, 2 for the others.
TEST(FloorTable, APieceFallsUntilItsLowestBlockIsInRowOne) {
    struct Listed {
        int type, rotation, threshold;
    };
    const Listed listed[] = {{1, 0, 1}, {2, 0, 1}, {2, 1, 2}, {3, 0, 1}, {3, 1, 2}, {3, 2, 2}, {3, 3, 2},
                             {4, 0, 2}, {4, 1, 2}, {5, 0, 2}, {5, 1, 2}, {6, 0, 2}, {6, 1, 2}, {6, 2, 2},
                             {6, 3, 1}, {7, 0, 2}, {7, 1, 1}, {7, 2, 2}, {7, 3, 2}, {8, 0, 1}};
    // The listed thresholds are checked directly first, then derived below from the pictures.
    for (const Listed& row : listed) EXPECT_EQ(FloorThreshold(row.type, row.rotation), row.threshold) << row.type << "/" << row.rotation;
    for (const Picture& p : kPictures) {
        const auto t = FloorThreshold(p.type, p.rotation);
        ASSERT_TRUE(t.has_value());
        // The piece starts with its top block in row BoardRows and falls while block 0's row is
        // above the threshold, so landing on row 1 requires threshold = 1 - minDy. Example: the
        // upright bar, with block 1 one row below, needs 2.
        int y = BoardRows - ExtentsOf(p).maxDy;
        for (int steps = 0; y > *t && steps < BoardRows; ++steps) --y;
        EXPECT_EQ(y + ExtentsOf(p).minDy, 1) << p.type << "/" << p.rotation;
    }
    // Rotation 7 still gives the square's threshold, while types 0 and 9 have none.
    EXPECT_EQ(FloorThreshold(1, 7), 1) << "the square ignores the rotation";
    EXPECT_FALSE(FloorThreshold(0, 0).has_value());
    EXPECT_FALSE(FloorThreshold(9, 0).has_value());
}

// Entry i from 1 on has threshold 2000 * (i + 1), interval 450 - 25 * i and text i + 2. For
// example, entry 15 is 32000, 75 and "17". Entry 16's threshold is 34000 with interval 50, above
// any value an int16_t can hold.
TEST(LevelTable, ThresholdsIntervalsAndTexts) {
    const auto levels = LevelTable();
    ASSERT_EQ(levels.size(), 17u);
    EXPECT_EQ(levels[0].threshold, 2000);
    EXPECT_EQ(levels[0].interval, 450);
    for (std::size_t i = 1; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].threshold, 2000 * static_cast<int>(i + 1));
        EXPECT_EQ(levels[i].interval, 450 - 25 * static_cast<int>(i));
        EXPECT_EQ(std::string(levels[i].text), std::to_string(i + 2));
    }
    EXPECT_EQ(levels[15].interval, 75);
    EXPECT_GT(levels[16].threshold, INT16_MAX);
}

TEST(PieceTile, ByTypeAndColourOption) {
    // With different colours, type t from 1 to 7 gets tile t - 1, so the square is 0 and the bar
    // is 1. Types 0, 8 and 9 get 0. With one colour, every type gets 0.
    const int different[] = {0, 0, 1, 2, 3, 4, 5, 6, 0, 0};
    for (int type = 0; type <= 9; ++type) {
        EXPECT_EQ(PieceTile(type, true), different[type]) << type;
        EXPECT_EQ(PieceTile(type, false), 0) << type;
    }
}

TEST(PreviewShape, MatchesThePreviewPicturesAndState0) {
    const char* pictures[] = {"", ". . . . / . X X . / . X X .", ". . . . / X X X X / . . . .",
                              ". . . . / . . X . / . X X X", ". . X . / . X X . / . X . .",
                              ". X . . / . X X . / . . X .", ". X X . / . X . . / . X . .",
                              ". X X . / . . X . / . . X ."};
    const int block0Cell[] = {0, 1, 5, 2, 5, 6, 5, 6};
    for (int type = 1; type <= 7; ++type) {
        std::set<int> fromPicture;
        std::istringstream rows(pictures[type]);
        // The three drawn rows are numbered 2, 1, 0 from the top, and a cell's index is row * 4 +
        // column, so the bottom row holds cells 0 to 3.
        int row = 2, column = 0;
        for (std::string word; rows >> word;) {
            if (word == "/") { --row; column = 0; continue; }
            if (word == "X") fromPicture.insert(row * 4 + column);
            ++column;
        }
        const auto* shape = PreviewShape(type);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(std::set<int>(shape->begin(), shape->end()), fromPicture) << type;
        std::set<int> fromShape{block0Cell[type]};
        // This ties the preview table to the shape table. Example: the square's block 0 in cell 1
        // plus offsets (1, 0), (0, 1) and (1, 1) gives cells 1, 2, 5 and 6.
        for (auto [dx, dy] : TableOffsets(type, 0)) fromShape.insert(block0Cell[type] + dx + 4 * dy);
        EXPECT_EQ(fromShape, fromPicture) << type;
    }
    // Type 0 and the one-cell type 8 have no preview.
    EXPECT_EQ(PreviewShape(0), nullptr);
    EXPECT_EQ(PreviewShape(8), nullptr);
}

}  // namespace
}  // namespace vorlek
