// Removal of full rows, the row score and game over.
#include <algorithm>

#include "engine_fixture.h"

namespace vorlek::testing {
namespace {

// Every test starts from NewGame(2, 1) and then writes its own rows into the well, so those rows
// and the piece it drops are all the test has to reason about.
class RowsTest : public EngineTest {
  protected:
    RowsTest() { NewGame(2, 1); }
    // Drops a standing bar into column `column` with block 0 in `row`, and lets it land.
    void DropBar(int column, int row) {
        // Type 2 in rotation 1 is the upright bar of the shape table: block 1 is one row under
        // block 0, and blocks 2 and 3 are above it, so the bar first spans rows row - 1 to row +
        // 2. The ticks go on until the landing's new piece is not yet drawn, or until game over
        // stops the timer. A failed ASSERT here leaves only this helper, so the calling test
        // carries on.
        ASSERT_TRUE(Event().SetPiece(2, 1, column, row));
        // A landing spawns the next piece, which is not drawn until its first step.
        do Tick();
        while (game.pieceDrawn && window.TimerEnabled());
    }
    // TakeLog hands over every line logged so far, so this empties the log, and a second call sees
    // only what was logged after the first.
    bool Logged(const std::string& line) {
        const auto lines = TakeLog();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// Trace: the bar fills column 5 of rows 1 to 4. That completes only rows 1 and 3, because row 2
// still lacks column 2 and row 4 lacks column 8. Each remaining row falls by the number of removed
// rows below it. The bar's cells show as 1, the tile PieceTile gives to type 2.
TEST_F(RowsTest, FullRowsAroundARowThatIsNotFull) {
    SetRow(1, "1111.111");
    SetRow(2, "2.22.222");
    SetRow(3, "3333.333");
    SetRow(4, "4444.44.");
    SetRow(5, "5555..55");
    DropBar(5, 3);  // fills column 5 of rows 1..4
    EXPECT_EQ(Row(1), "2.221222") << "row 2 dropped by one full row";
    EXPECT_EQ(Row(2), "4444144.") << "row 4 dropped by two";
    EXPECT_EQ(Row(3), "5555..55");
    EXPECT_EQ(Row(4), "........");
    EXPECT_EQ(game.state.linesCleared, 2);
    EXPECT_EQ(game.score, ScoreAfter(2, 2)) << "New Game's spawn, two rows and the landing's spawn";
}

// Column 8 is filled to row 15, so the bar rests in rows 16 to 19. Rows 16 and 17 go, and the
// bar's blocks from rows 18 and 19 fall to rows 16 and 17, beside row 18's old tile in column 1. A
// tile left in row 19 at landing does not end the game.
TEST_F(RowsTest, ATileInRow19GoesOnWhenARowBelowIsRemoved) {
    for (int row = 1; row <= 15; ++row) SetRow(row, ".0000000");
    SetRow(16, "0000000.");
    SetRow(17, "0000000.");
    SetRow(18, "0.......");
    DropBar(8, 18);  // lands in rows 16..19 of column 8, completing rows 16 and 17
    EXPECT_TRUE(window.TimerEnabled()) << "the game goes on";
    EXPECT_FALSE(window.LabelVisible(Label::GameOver));
    EXPECT_EQ(Row(19), "........");
    EXPECT_EQ(Row(17), ".......1");
    EXPECT_EQ(Row(16), "0......1");
}

// The bar lands in rows 17 to 20. Two rows below it are removed, which would bring its top block
// down, yet the tile it had in row 20 ends the game.
TEST_F(RowsTest, ATileInRow20AlwaysEndsTheGame) {
    for (int row = 1; row <= 16; ++row) SetRow(row, ".0000000");
    for (int row = 17; row <= 18; ++row) SetRow(row, "0000000.");
    DropBar(8, 19);  // lands in rows 17..20, completing rows 17 and 18
    EXPECT_FALSE(window.TimerEnabled());
    EXPECT_TRUE(window.LabelVisible(Label::GameOver));
}

// Column 2 is full to row 16, so the bar lands in rows 17 to 20. It completes row 17, the count
// goes from 7 to 8, and its block in row 20 ends the game. The expected log fixes the order: the
// row and the score are shown before the timer stops, and the offer carries the final score before
// the reset game's level text and interval are written.
TEST_F(RowsTest, GameOverResetsTheGameButNotEveryLabel) {
    window.SetLabelText(Label::Rows, "7");
    game.state.linesCleared = 7;
    for (int row = 1; row <= 16; ++row) SetRow(row, "00000.00");
    SetRow(17, "0.000000");  // completed and removed by the last landing
    game.score = 1000;
    const int final = ScoreAfter(0, 1, game.score);
    TakeLog();
    DropBar(2, 19);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"cue row", ScoreLine(final), "label Label4 \"8\"", "timer off",
                                                   "show Label6", "offer " + std::to_string(final),
                                                   "label lblLevel \"No level\"", IntervalLine(kFirstLevelInterval),
                                                   "cue landing", "cue step"}));
    for (int row = 1; row <= 20; ++row) EXPECT_EQ(Row(row), "........") << row;
    EXPECT_EQ(game.state.linesCleared, 0);
    EXPECT_EQ(window.LabelText(Label::Rows), "8") << "the finished game's count stays shown";
    EXPECT_EQ(window.LabelText(Label::Score), std::to_string(final)) << "the finished game's score stays shown";
    EXPECT_EQ(game.score, ScoreAfter(1));
    EXPECT_FALSE(game.state.gameIdle);
}

// Column 2 is full to row 17, so the bar rests at once with a block in row 20, and column 6 keeps
// any row from completing. With AllLevels chosen, the level label reads 0 where the default choice
// gives No level.
TEST_F(RowsTest, GameOverLevelTextWithAllLevels) {
    Click(MenuItem::AllLevels);
    for (int row = 1; row <= 17; ++row) SetRow(row, "00000.00");
    DropBar(2, 19);
    EXPECT_EQ(window.LabelText(Label::Level), "0");
}

// No logged line begins with box, so nothing is asked of the player. The well stays as game over
// left it while the timer runs again.
TEST_F(RowsTest, NewGameAfterGameOverAsksNothingAndKeepsTheBoard) {
    for (int row = 1; row <= 17; ++row) SetRow(row, "00000.00");
    DropBar(2, 19);
    ASSERT_TRUE(window.LabelVisible(Label::GameOver));
    const Board wellAfterGameOver = game.board;
    Queue({3, 3});
    TakeLog();
    Event().OnNewGame();
    const auto lines = TakeLog();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "hide Label6");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("box", 0) == 0; }), 0);
    EXPECT_EQ(game.board, wellAfterGameOver);
    EXPECT_TRUE(window.TimerEnabled());
}

// Comparing the whole Game shows that Left, Right and Up change no part of the state once the game
// is over.
TEST_F(RowsTest, StepAndTurnKeysAreIgnoredAfterGameOver) {
    for (int row = 1; row <= 17; ++row) SetRow(row, "00000.00");
    DropBar(2, 19);
    const Game over = game;
    for (Key key : {Key::Left, Key::Right, Key::Up}) Press(key);
    EXPECT_EQ(game, over);
}

// The bar drops to the floor of column 4 without completing row 1, so the only row removed is the
// full row 20, and the game goes on.
TEST_F(RowsTest, AFullRow20IsEmptiedSoTheScanEnds) {
    SetRow(20, "12345612");
    DropBar(4, 3);
    EXPECT_EQ(Row(20), "........");
    EXPECT_EQ(game.state.linesCleared, 1);
    EXPECT_TRUE(window.TimerEnabled());
}

// The bar completes row 1. Every row above falls by one, so the full row 20 arrives in row 19 and
// is removed as well, which is why two rows count. Row 1 now holds the bar's block from row 2.
TEST_F(RowsTest, AFullRow20BelowWhichARowIsRemovedIsEmptiedToo) {
    SetRow(20, "12345612");
    SetRow(1, "0000000.");
    DropBar(8, 3);  // completes row 1; row 19 then takes the full row 20
    EXPECT_EQ(game.state.linesCleared, 2);
    EXPECT_EQ(Row(19), "........");
    EXPECT_EQ(Row(20), "........");
    EXPECT_EQ(Row(1), ".......1");
    EXPECT_TRUE(window.TimerEnabled());
}

}  // namespace
}  // namespace vorlek::testing
