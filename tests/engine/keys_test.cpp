// The player's keys: walls, cell tests, turns, the fast drop and the one-cell piece.
#include <set>

#include "engine_fixture.h"

namespace vorlek::testing {
namespace {

// Every test starts with a game of squares. Place returns what SetPiece returns, and the loops
// skip any column where it fails.
class KeysTest : public EngineTest {
  protected:
    KeysTest() { NewGame(1, 1); }
    // Places the piece with block 0 in row 10, where no floor or tile is near.
    bool Place(int type, int rotation, int column, int row = 10) {
        return Event().SetPiece(type, rotation, column, row);
    }
};

struct StepBounds {
    int type, rotation, left, right;
};

// The wall bounds as listed for every state: left refused below `left`, right
// above `right`; W, the well's width, is the last column.
constexpr int W = BoardColumns;
// Worked example: the square {1, 0, 2, W - 2} refuses Left from column 1 and refuses Right from
// column W - 1.
const StepBounds kStepBounds[] = {
    {1, 0, 2, W - 2}, {2, 0, 3, W - 3}, {2, 1, 2, W - 1}, {3, 0, 3, W - 2}, {3, 1, 2, W - 2}, {3, 2, 3, W - 2},
    {3, 3, 3, W - 1}, {4, 0, 2, W - 2}, {4, 1, 3, W - 2}, {5, 0, 3, W - 1}, {5, 1, 3, W - 2}, {6, 0, 2, W - 2},
    {6, 1, 3, W - 2}, {6, 2, 3, W - 1}, {6, 3, 3, W - 2}, {7, 0, 3, W - 1}, {7, 1, 3, W - 2}, {7, 2, 2, W - 2},
    {7, 3, 3, W - 2}, {8, 0, 2, W - 1},
};

// For every column where the piece can be placed, block 0 must move by one exactly when it is
// inside the bound. The piece is placed again before Right, so both checks start from x.
TEST_F(KeysTest, StepsStopAtTheWalls) {
    for (const StepBounds& b : kStepBounds) {
        for (int x = 1; x <= W; ++x) {
            if (!Place(b.type, b.rotation, x)) continue;
            Press(Key::Left);
            EXPECT_EQ(game.state.blockX[0], x >= b.left ? x - 1 : x) << b.type << "/" << b.rotation << " left from " << x;
            ASSERT_TRUE(Place(b.type, b.rotation, x));
            Press(Key::Right);
            EXPECT_EQ(game.state.blockX[0], x <= b.right ? x + 1 : x) << b.type << "/" << b.rotation << " right from " << x;
        }
    }
}

// The square at W - 1 is already at its right bound. Two refused steps leave the Game unchanged
// and log nothing, not even a repaint.
TEST_F(KeysTest, ARefusedStepChangesNothing) {
    ASSERT_TRUE(Place(1, 0, W - 1));
    const Game before = game;
    TakeLog();
    Press(Key::Right);
    Press(Key::Right);
    EXPECT_EQ(game, before);
    EXPECT_TRUE(TakeLog().empty());
}

// A turn counts as done when rotation changes. For example, the standing bar (2, 1) cannot turn in
// columns 1, W - 1 or W, while the lying bar can turn anywhere it can be placed.
TEST_F(KeysTest, TurnsRefusedNearTheWalls) {
    struct Case {
        int type, rotation;
        std::set<int> refused;
    };
    const Case cases[] = {
        {2, 1, {1, W - 1, W}}, {2, 0, {}},     {3, 0, {1, W}}, {3, 1, {1, W}}, {3, 2, {1, W}}, {3, 3, {1, W}},
        {4, 0, {1, W}},    {4, 1, {1, W}}, {5, 0, {1, W}}, {5, 1, {1, W}}, {6, 0, {1}},    {6, 1, {}},
        {6, 2, {W}},       {6, 3, {}},     {7, 0, {W}},    {7, 1, {}},     {7, 2, {1}},    {7, 3, {}},
    };
    for (const Case& c : cases) {
        for (int x = 1; x <= W; ++x) {
            if (!Place(c.type, c.rotation, x)) continue;
            Press(Key::Up);
            const bool turned = game.state.rotation != c.rotation;
            EXPECT_EQ(turned, !c.refused.count(x)) << c.type << "/" << c.rotation << " at column " << x;
        }
    }
}

// Types 3, 6 and 7 go through four rotations, and types 2, 4 and 5 through two. After a full
// cycle, the board and the record must equal the start.
TEST_F(KeysTest, FullTurnsGiveBackTheStartingCells) {
    for (int type = 2; type <= 7; ++type) {
        ASSERT_TRUE(Place(type, 0, 4));
        const Game start = game;
        const int turns = (type == 3 || type == 6 || type == 7) ? 4 : 2;
        for (int i = 0; i < turns; ++i) Press(Key::Up);
        EXPECT_EQ(game, start) << type;
    }
}

// Turning the square keeps rotation 0 and paints the same cells, so the Game compares equal.
TEST_F(KeysTest, TurningTheSquareRepaintsItInPlace) {
    ASSERT_TRUE(Place(1, 0, 4));
    const Game before = game;
    Press(Key::Up);
    EXPECT_EQ(game, before);
}

// The piece is placed first, then the tile is put in column 3, and DrawPiece paints the piece's
// cells again. The lying bar at column 5 starts at column 4, so column 3 is the cell its left step
// needs. The refused step must leave the tile in place.
TEST_F(KeysTest, StepLeftTestsTheCellBesideSquareAndBar) {
    struct Case {
        int type, rotation, column;
        const char* row10;
    };
    // A tile left of the square's block 0, left of the lying bar's left end,
    // left of the standing bar's block 0.
    const Case cases[] = {{1, 0, 4, "..3....."}, {2, 0, 5, "..3....."}, {2, 1, 4, "..3....."}};
    for (const Case& c : cases) {
        SetRow(10, "........");
        ASSERT_TRUE(Place(c.type, c.rotation, c.column));
        SetRow(10, c.row10);
        DrawPiece();
        Press(Key::Left);
        EXPECT_EQ(game.state.blockX[0], c.column) << c.type << "/" << c.rotation;
        EXPECT_EQ(Row(10)[2], '3');
    }
}

// The T's upper block sits in column 5 of row 11, so the left step would put it onto the tile in
// column 4. A turn that needs row 9 or row 0 is refused. The bar's step right is allowed even
// though its new cells overlap its old ones.
TEST_F(KeysTest, NoMoveGoesOntoALandedTileOrBelowTheFloor) {
    auto put = [this](int column, int row, Tile tile) { game.board[CellIndex(column, row)] = tile; };
    // A T-shaped piece whose upper block would step onto a tile.
    ASSERT_TRUE(Place(3, 0, 5));
    put(4, 11, 4);
    Press(Key::Left);
    EXPECT_EQ(game.state.blockX[0], 5);
    EXPECT_EQ(Row(11), "...42...");
    // A turn onto a tile.
    put(5, 9, 4);
    Press(Key::Up);
    EXPECT_EQ(game.state.rotation, 0);
    put(4, 11, EmptyTile);
    put(5, 9, EmptyTile);
    // A turn below row 1.
    ASSERT_TRUE(Place(3, 0, 5, 1));
    Press(Key::Up);
    EXPECT_EQ(game.state.rotation, 0);
    // The piece's own cells never block it.
    ASSERT_TRUE(Place(2, 0, 4));
    Press(Key::Right);
    EXPECT_EQ(game.state.blockX[0], 5);
}

// The square moves into columns 2 and 3, which puts the tile in row 9 under block 0. The next tick
// therefore lands the square where it is instead of moving it down. The previewed square spawns,
// and the queued 5 becomes the next piece.
TEST_F(KeysTest, GravityNeverMovesIntoATileBesideWhichAPieceWasMoved) {
    SetRow(9, ".3......");
    ASSERT_TRUE(Place(1, 0, 3));
    Press(Key::Left);  // now the tile lies under block 0
    Queue({5});
    Tick();
    EXPECT_EQ(Row(9), ".3......");
    EXPECT_EQ(Row(10), ".00.....");
    EXPECT_EQ(Row(11), ".00.....");
    EXPECT_EQ(game.state.pieceType, 1) << "landed; the square came from the preview";
    EXPECT_EQ(game.state.nextType, 5);
}

// Marking the game idle makes OnNewGame ask nothing. The piece has never been drawn, so the step
// right erases nothing, and the 6 at the spawn cell survives beside the piece, which now shows one
// column to the right.
TEST_F(KeysTest, AMoveRightAfterASpawnShowsThePieceInRow19WithoutWipingTiles) {
    Queue({4, 1});
    game.state.gameIdle = true;
    Event().OnNewGame();  // a Z-shaped piece waits undrawn, block 3 on column 3, row 18
    SetRow(18, "..6.....");
    Press(Key::Right);
    EXPECT_EQ(Row(20), "....3...");
    EXPECT_EQ(Row(19), "...33...");
    EXPECT_EQ(Row(18), "..63....") << "the tile at the spawn position stays";
}

// This is a separate game that has been loaded but never started. Q still sets the type to 8, but
// steps and turns leave the board alone. Down sets fastDrop, and its interval line is the only
// thing ever logged.
TEST_F(KeysTest, KeysWithoutAGameInPlay) {
    Game idle;
    std::ostringstream idleLog;
    TestWindow idleWindow(idleLog);
    Engine(idle, idleWindow).OnLoad();
    const Game start = idle;
    for (Key key : {Key::Left, Key::Right, Key::Up}) Engine(idle, idleWindow).OnKeyDown(key);
    EXPECT_EQ(idle, start) << "steps and turns need a piece in play";
    Engine(idle, idleWindow).OnKeyDown(Key::Q);
    Engine(idle, idleWindow).OnKeyDown(Key::Left);
    Engine(idle, idleWindow).OnKeyDown(Key::Up);
    EXPECT_EQ(idle.state.pieceType, 8);
    EXPECT_EQ(idle.board, start.board);
    Engine(idle, idleWindow).OnKeyDown(Key::Down);
    EXPECT_TRUE(idle.state.fastDrop);
    EXPECT_EQ(idleLog.str(), "interval 1\n");
}

// A tick first draws the piece, so the check covers a game in play. An unknown key changes nothing
// and logs nothing.
TEST_F(KeysTest, OtherKeysDoNothing) {
    Tick();
    const Game before = game;
    TakeLog();
    Press(Key::Other);
    EXPECT_EQ(game, before);
    EXPECT_TRUE(TakeLog().empty());
}

// Q switches the T to the one-cell type 8 without painting. The next step erases every cell of the
// former T, rows 10 and 11, and draws the single cell in tile 0 at column 3.
TEST_F(KeysTest, OneCellPieceThenStepClearsTheWholeFormerShape) {
    ASSERT_TRUE(Place(3, 0, 4));
    EXPECT_EQ(Row(10), "..222...");
    Press(Key::Q);
    EXPECT_EQ(Row(10), "..222...") << "Q paints nothing";
    Press(Key::Left);
    EXPECT_EQ(Row(10), "..0.....");
    EXPECT_EQ(Row(11), "........");
}

// A turn after Q erases only the single cell. The T's other cells stay on the board, and after the
// next tick they are left behind with a gap where the cell was.
TEST_F(KeysTest, OneCellPieceThenTurnLeavesTheFormerShapeBehind) {
    ASSERT_TRUE(Place(3, 0, 4));
    Press(Key::Q);
    Press(Key::Up);
    EXPECT_EQ(Row(10), "..202...");
    EXPECT_EQ(Row(11), "...2....");
    Tick();
    EXPECT_EQ(Row(11), "...2....");
    EXPECT_EQ(Row(10), "..2.2...");
    EXPECT_EQ(Row(9), "...0....");
}

// After Q, the bounds for type 8 (right up to W - 1) apply instead of the T's. So one Right
// reaches column W, and the next is refused.
TEST_F(KeysTest, OneCellPieceStepsByItsOwnBounds) {
    ASSERT_TRUE(Place(3, 0, 7));  // covers columns 6..8
    Press(Key::Q);
    Press(Key::Right);
    EXPECT_EQ(game.state.blockX[0], 8);
    EXPECT_EQ(Row(10), ".......0");
    Press(Key::Right);
    EXPECT_EQ(game.state.blockX[0], 8);
}

// A second Down logs nothing while fastDrop is set. A key-up clears the flag but keeps the fast
// interval. The landing's spawn restores the first level's interval. The last Down logs nothing,
// because fastDrop is still set from the earlier press and no key-up has come since.
TEST_F(KeysTest, FastDropLastsUntilTheNextSpawn) {
    TakeLog();
    Press(Key::Down);
    Press(Key::Down);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{IntervalLine(kFastDropInterval)}));
    Event().OnAnyKeyUp();
    EXPECT_FALSE(game.state.fastDrop);
    EXPECT_EQ(window.TimerInterval(), kFastDropInterval) << "releasing the key does not slow the piece";
    Press(Key::Down);  // held from here on, through the landing
    Tick(18);
    EXPECT_EQ(window.TimerInterval(), kFirstLevelInterval) << "the spawn set the interval back";
    TakeLog();
    Press(Key::Down);
    EXPECT_TRUE(TakeLog().empty()) << "a held key does not restart the fast drop";
}

}  // namespace
}  // namespace vorlek::testing
