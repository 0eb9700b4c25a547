// The figures the soak and the benchmarks reckon with (tests/support/
// engine_figures.h), held to what the engine does: when a rule changes in the
// engine, this names the figure to change with it instead of leaving the soak
// to fail far from the cause.
#include "engine_figures.h"
#include "engine_fixture.h"

namespace vorlek::testing {
namespace {

class FiguresTest : public EngineTest {
  protected:
    FiguresTest() { NewGame(2, 1); }
    // Runs the row scan alone on the board as the test left it.
    void ScanRows() {
        Engine engine = Event();
        EngineProbe::ClearFullRows(engine);
    }
};

TEST_F(FiguresTest, ANewGameScoresOneSpawnAtTheFirstLevelsSpeed) {
    EXPECT_EQ(game.score, kSpawnPoints);
    EXPECT_EQ(window.TimerInterval(), kFirstLevelInterval);
    EXPECT_EQ(game.state.dropInterval, kFirstLevelInterval);
    EXPECT_EQ(window.LabelText(Label::Level), StartText(Label::Level));
}

TEST_F(FiguresTest, EachSpawnAndEachRemovedRowAddTheirPoints) {
    const int start = game.score;
    Engine engine = Event();
    EngineProbe::SpawnPiece(engine);
    EXPECT_EQ(game.score, start + kSpawnPoints);
    SetRow(1, "00000000");
    SetRow(2, "11111111");
    ScanRows();
    EXPECT_EQ(game.score, start + kSpawnPoints + 2 * kRowPoints);
}

// However the points come, a removed row or a landing that removes a row and
// brings the next piece, the score stops at its largest and shows it.
TEST_F(FiguresTest, TheScoreStopsAtItsLargestValue) {
    struct Case {
        const char* how;
        int below;  // points short of the largest score at the start
        bool landing;
    };
    for (const Case& c : {Case{"a removed row", kRowPoints - 1, false}, Case{"a landing", 7, true}}) {
        SCOPED_TRACE(c.how);
        NewGame(2, 2);
        game.score = static_cast<std::int16_t>(kMaxScore - c.below);
        if (c.landing) {
            SetRow(1, "0000.000");
            Event().SetPiece(2, 1, 5, 3);
            Tick();
        } else {
            SetRow(1, "00000000");
            ScanRows();
        }
        EXPECT_EQ(game.score, kMaxScore);
        EXPECT_EQ(window.LabelText(Label::Score), std::to_string(kMaxScore));
    }
}

TEST_F(FiguresTest, HoldingDownSetsTheFastDropsInterval) {
    Press(Key::Down);
    EXPECT_EQ(window.TimerInterval(), kFastDropInterval);
}

// Which rows the scan removes and which tile ends the game.
TEST(Figures, TheScanCoversTheWellAndATileInTheTopRowEndsTheGame) {
    struct Case {
        int row;
        const char* cells;
        long rowsRemoved;
        bool gameOver;
    };
    for (const Case& c : {Case{kScannedRows, "00000000", 1, false}, Case{kScannedRows + 1, "00000000", 0, false},
                          Case{kTopVisibleRow, "0.......", 0, true}, Case{kTopVisibleRow - 1, "0.......", 0, false}}) {
        Game game;
        TestWindow window;
        Engine engine(game, window);
        engine.OnLoad();
        engine.OnNewGame();
        for (int column = 1; column <= BoardColumns; ++column)
            game.board[static_cast<std::size_t>(CellIndex(column, c.row))] = c.cells[column - 1] == '.' ? EmptyTile : 0;
        EngineProbe::ClearFullRows(engine);
        EXPECT_EQ(window.RowsRemoved(), c.rowsRemoved) << "row " << c.row << " \"" << c.cells << "\"";
        EXPECT_EQ(window.Offers(), c.gameOver ? 1 : 0) << "row " << c.row << " \"" << c.cells << "\"";
    }
}

}  // namespace
}  // namespace vorlek::testing
