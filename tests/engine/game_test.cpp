// Start-up, New Game, spawning, the gravity step, cues and levels.
#include <algorithm>
#include <vector>

#include "engine_fixture.h"

namespace vorlek::testing {
namespace {

using Lines = std::vector<std::string>;

// The fixture's constructor has already run OnLoad: rows 1 to 20 are painted empty, row 21 keeps
// NoTile ('-'), the game is idle with its timer off, and the load wrote nothing to the log.
TEST_F(EngineTest, StartUpPaintsAnEmptyWellAndLeavesRow21Unpainted) {
    for (int row = 1; row <= 20; ++row) EXPECT_EQ(Row(row), "........") << row;
    EXPECT_EQ(Row(21), "--------");
    for (Tile t : game.preview) EXPECT_EQ(t, EmptyTile);
    EXPECT_TRUE(game.state.gameIdle);
    EXPECT_FALSE(window.TimerEnabled());
    EXPECT_TRUE(TakeLog().empty());
}

// The game is idle, so no question box appears. Queue turns 3 and 5 into draws that pick the first
// piece and the next one, and lastType follows the next type. The piece is spawned but stays
// undrawn until the first gravity step.
TEST_F(EngineTest, FirstNewGameAsksNothingAndSpawnsUndrawn) {
    NewGame(3, 5);
    EXPECT_EQ(TakeLog(), NewGameLines());
    EXPECT_EQ(game.state.pieceType, 3);
    EXPECT_EQ(game.state.nextType, 5);
    EXPECT_EQ(game.state.lastType, 5);
    EXPECT_FALSE(game.state.gameIdle);
    EXPECT_EQ(game.score, ScoreAfter(1));
    EXPECT_EQ(ColouredCells(), 0) << "a spawned piece is not drawn";
    // The preview shows the S-shaped piece in tile 4.
    EXPECT_EQ(game.preview[9], 4);
    EXPECT_EQ(game.preview[6], 4);
}

// The square spawns undrawn with block 0 in row 19. The first tick moves it down one row and
// paints it, so its cells fill rows 18 and 19 in columns 3 and 4, and row 20 stays empty.
TEST_F(EngineTest, AFreshPieceIsFirstSeenInRow18) {
    NewGame(1, 2);
    Tick();
    EXPECT_EQ(Row(19), "..00....");
    EXPECT_EQ(Row(18), "..00....");
    EXPECT_EQ(game.state.blockY[0], 18);
    EXPECT_EQ(Row(20), "........");
}

// Each case starts again from a fresh Game and a reload. The lying bar needs 18 steps to get from
// row 19 to row 1. The standing bar needs one step fewer, because it reaches below its block 0.
// The last tick both lands the bar and spawns the next piece, so the log shows the spawn's
// interval and score before the landing and step cues.
TEST_F(EngineTest, LyingAndStandingBarsLandOnTheFloor) {
    struct Case {
        int rotation, landingRow, ticks;
    };
    for (Case c : {Case{0, 1, 18}, Case{1, 2, 17}}) {
        Game fresh;
        game = fresh;
        Event().OnLoad();
        NewGame(2, 1);
        Event().SetPiece(2, c.rotation, 4, 19);
        Tick(c.ticks - 1);
        EXPECT_EQ(game.state.pieceType, 2) << "still falling one step before";
        TakeLog();
        Tick();
        EXPECT_EQ(game.state.pieceType, 1) << "the next piece came in the landing step";
        EXPECT_EQ(TakeLog(),
                  (Lines{IntervalLine(kFirstLevelInterval), ScoreLine(ScoreAfter(2)), "cue landing", "cue step"}));
        EXPECT_EQ(Row(1), c.rotation == 0 ? "..1111.." : "...1....");
    }
}

// The tile sits in column 5 of row 10. After two steps the square's cells are in rows 11 and 12,
// directly above it, and the piece lands in that same step instead of the next one. The new piece
// spawns with block 0 in row 19. The queued 2 becomes the next piece, a bar, and it is previewed
// at once.
TEST_F(EngineTest, APieceLandsInTheStepThatBringsItAboveATile) {
    NewGame(1, 4);
    SetRow(10, "....2...");
    Event().SetPiece(1, 0, 4, 13);
    Tick();
    EXPECT_EQ(game.state.pieceType, 1) << "row 11 is free below: still falling";
    Queue({2});
    Tick();
    EXPECT_EQ(Row(11), "...00...");
    EXPECT_EQ(Row(12), "...00...");
    EXPECT_EQ(game.state.pieceType, 4) << "landed on the tile and the next piece spawned";
    EXPECT_EQ(game.state.blockY[0], 19);
    for (int cell = 4; cell < 8; ++cell) EXPECT_EQ(game.preview[cell], 1) << "the bar is previewed in the same step";
}

// Rows 1 to 3 are full except column 5. The standing bar fills that gap, and its fourth cell sits
// in row 4. Each removed row logs a cue, a score and a rows count, in that order, and only then
// come the spawn lines and the landing and step cues. Row 4, with the bar's top tile in column 5,
// drops three rows into row 1.
TEST_F(EngineTest, CuesFollowTheOrderOfTheStep) {
    NewGame(2, 1);
    for (int row = 1; row <= 3; ++row) SetRow(row, "0000.000");
    SetRow(4, "0000.0.0");
    Event().SetPiece(2, 1, 5, 3);  // a standing bar that fills the gap of rows 1..3
    TakeLog();
    Tick();
    EXPECT_EQ(TakeLog(), (Lines{"cue row", ScoreLine(ScoreAfter(1, 1)), "label Label4 \"1\"", "cue row",
                                ScoreLine(ScoreAfter(1, 2)), "label Label4 \"2\"", "cue row", ScoreLine(ScoreAfter(1, 3)),
                                "label Label4 \"3\"", IntervalLine(kFirstLevelInterval), ScoreLine(ScoreAfter(2, 3)),
                                "cue landing", "cue step"}));
    EXPECT_EQ(Row(1), "000010.0") << "row 4, dropped by three";
    EXPECT_EQ(Row(2), "........");
}

// With sound off, the same landing logs only scores and read-outs. Once sound is back on, a plain
// step logs just its step cue.
TEST_F(EngineTest, NoCueIsAskedWhileSoundIsOff) {
    NewGame(2, 1);
    Click(MenuItem::NoSound);
    SetRow(1, "0000.000");
    Event().SetPiece(2, 1, 5, 3);
    TakeLog();
    Tick();
    EXPECT_EQ(TakeLog(), (Lines{ScoreLine(ScoreAfter(1, 1)), "label Label4 \"1\"", IntervalLine(kFirstLevelInterval),
                                ScoreLine(ScoreAfter(2, 1))}));
    Click(MenuItem::Sound);
    Tick();
    EXPECT_EQ(TakeLog(), (Lines{"cue step"}));
}

// Because a game is in progress, New Game asks first. A "no" logs the box and leaves the whole
// Game unchanged. A "yes" logs the box ahead of the usual start lines, clears rows 1 to 20 and
// sets the rows read-out back to "0".
TEST_F(EngineTest, NewGameDuringAGameAsks) {
    NewGame(1, 2);
    Tick(3);
    SetRow(1, "012.....");
    game.state.linesCleared = 4;
    window.SetLabelText(Label::Rows, "4");

    window.SetAnswer(false);
    const Game before = game;
    TakeLog();
    Event().OnNewGame();
    EXPECT_EQ(TakeLog(), (Lines{"box \"Are you shure, you want to start a new game?\" \"Vorlek\" no"}));
    EXPECT_EQ(game, before) << "No changes nothing";

    window.SetAnswer(true);
    Queue({5, 6});
    Event().OnNewGame();
    Lines expected = NewGameLines();
    expected.insert(expected.begin(), "box \"Are you shure, you want to start a new game?\" \"Vorlek\" yes");
    EXPECT_EQ(TakeLog(), expected);
    for (int row = 1; row <= 20; ++row) EXPECT_EQ(Row(row), "........") << row;
    EXPECT_EQ(game.state.pieceType, 5);
    EXPECT_EQ(game.state.linesCleared, 0);
    EXPECT_EQ(window.LabelText(Label::Rows), "0") << "a new game starts its rows read-out at 0";
}

// With AllLevels checked, the level read-out starts at "1" instead of "No level", at the first
// level's interval.
TEST_F(EngineTest, LevelTextAtNewGameFollowsTheOption) {
    Click(MenuItem::AllLevels);
    NewGame();
    EXPECT_EQ(window.LabelText(Label::Level), "1");
    EXPECT_EQ(game.state.dropInterval, kFirstLevelInterval);
}

// The score is set so that the spawn after this landing reaches the second level's threshold. That
// spawn still logs the first level's interval, because the level is updated after the interval is
// set. dropInterval changes now, but the timer picks it up only at the following spawn, two ticks
// later.
TEST_F(EngineTest, ANewIntervalTakesEffectOnePieceLater) {
    Click(MenuItem::AllLevels);
    NewGame(2, 2);
    const LevelRow& second = SecondLevel();
    game.score = static_cast<std::int16_t>(second.threshold - kSpawnPoints);
    Event().SetPiece(2, 0, 4, 1);
    TakeLog();
    Tick();  // lands on the floor; the spawn reaches the second level
    EXPECT_EQ(TakeLog(), (Lines{IntervalLine(kFirstLevelInterval), ScoreLine(second.threshold),
                                "label lblLevel \"" + std::string(second.text) + "\"", "cue landing", "cue step"}));
    EXPECT_EQ(game.state.dropInterval, second.interval);
    Event().SetPiece(2, 0, 4, 2);
    Tick(2);
    EXPECT_EQ(window.TimerInterval(), second.interval);
}

// UpdateLevel is called alone. Each case first resets the interval to 500 and the read-out to "1",
// so the result depends on the score only. For example, 1999 stays at 500 and level "1", while
// 2000 gives 450 and "2". 32767, the largest int16 score, stays on the last row (75, "17").
TEST_F(EngineTest, UpdateLevelTakesTheHighestRowReached) {
    struct Case {
        int score;
        int interval;
        const char* text;
    };
    const Case cases[] = {{1999, 500, "1"}, {2000, 450, "2"}, {10000, 350, "6"}, {31999, 100, "16"},
                          {32000, 75, "17"}, {32767, 75, "17"}};
    for (const Case& c : cases) {
        game.state.dropInterval = 500;
        window.SetLabelText(Label::Level, "1");
        game.score = static_cast<std::int16_t>(c.score);
        Engine engine = Event();
        EngineProbe::UpdateLevel(engine);
        EXPECT_EQ(game.state.dropInterval, c.interval) << c.score;
        EXPECT_EQ(window.LabelText(Label::Level), c.text) << c.score;
    }
}

// Without AllLevels, even a score of 20000 keeps the first interval and "No level" across a
// landing.
TEST_F(EngineTest, WithoutAllLevelsTheSpeedNeverChanges) {
    NewGame(2, 2);
    game.score = 20000;
    Event().SetPiece(2, 0, 4, 1);
    Tick();
    EXPECT_EQ(game.state.dropInterval, kFirstLevelInterval);
    EXPECT_EQ(window.LabelText(Label::Level), "No level");
}

// The T-shaped piece is drawn in tile 2. Choosing OneColour repaints nothing until the next step
// redraws the piece, one row lower, in tile 0. Tiles that have already landed and the preview keep
// the tiles they had.
TEST_F(EngineTest, ColourOptionReachesTheFallingPieceAtItsNextDrawing) {
    NewGame(3, 4);
    Tick();
    EXPECT_EQ(Row(18), ".222....");
    SetRow(1, "1.......");
    Click(MenuItem::OneColour);
    EXPECT_EQ(Row(18), ".222....") << "no repaint before the next step";
    Tick();
    EXPECT_EQ(Row(17), ".000....");
    EXPECT_EQ(Row(1), "1.......") << "landed tiles keep their colour";
    EXPECT_EQ(game.preview[1], 3) << "the preview keeps its tile until the next spawn";
}

// Blocked at spawn, the piece lands on the first tick. The game then offers the score of a single
// spawn, shows the game-over label and stops the timer.
TEST_F(EngineTest, SpawnOntoATakenCellLandsAtOnceAndEndsTheGame) {
    NewGame(4, 1);
    SetRow(17, "..0.....");  // just below block 3 of the Z-shaped piece, which reaches row 18
    TakeLog();
    Tick();
    const Lines log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "offer " + std::to_string(ScoreAfter(1))), log.end());
    EXPECT_TRUE(window.LabelVisible(Label::GameOver));
    EXPECT_FALSE(window.TimerEnabled());
}

}  // namespace
}  // namespace vorlek::testing
