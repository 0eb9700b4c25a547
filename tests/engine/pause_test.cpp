// Pause: a game in progress waits with its timer off and takes no game key
// until Pause again; with no game in progress Pause does nothing. And the
// read-outs, which show a finished game until the next one starts.
#include <vector>

#include "engine_fixture.h"

namespace vorlek::testing {
namespace {

using Lines = std::vector<std::string>;

class PauseTest : public EngineTest {
  protected:
    // A T-shaped piece two steps down, falling fast.
    void PlayAndPause() {
        NewGame(3, 4);
        Tick(2);
        Press(Key::Down);
        Event().OnPause();
        TakeLog();
    }
    // A standing bar that completes row 17 and rests on a well full up to
    // row 16 but for column 6: one row removed, and the game ends.
    void EndTheGame() {
        NewGame(2, 1);
        for (int row = 1; row <= 16; ++row) SetRow(row, "00000.00");
        SetRow(17, "0.000000");
        ASSERT_TRUE(Event().SetPiece(2, 1, 2, 19));
        Tick(3);
        ASSERT_TRUE(game.gameOverShown);
    }
};

TEST_F(PauseTest, PauseStopsTheTimerAndShowsPausedAndPauseAgainResumes) {
    NewGame(3, 4);
    Tick(2);
    Press(Key::Down);
    TakeLog();
    Event().OnPause();
    EXPECT_EQ(TakeLog(), (Lines{"timer off", "show Label8"}));
    EXPECT_TRUE(game.paused);
    EXPECT_EQ(window.TimerInterval(), kFastDropInterval) << "the interval is kept";
    Tick(3);
    EXPECT_EQ(game.state.blockY[0], 17) << "no step while paused";
    Event().OnPause();
    EXPECT_EQ(TakeLog(), (Lines{"hide Label8", "timer on"}));
    EXPECT_FALSE(game.paused);
    Tick();
    EXPECT_EQ(game.state.blockY[0], 16);
}

TEST_F(PauseTest, TheGameKeysChangeNothingWhilePausedAndAKeyUpStillEndsTheFastDrop) {
    PlayAndPause();
    for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Q, Key::Other}) {
        const Game before = game;
        Press(key);
        EXPECT_EQ(game, before) << static_cast<int>(key);
        EXPECT_TRUE(TakeLog().empty()) << static_cast<int>(key);
    }
    Event().OnAnyKeyUp();
    EXPECT_FALSE(game.state.fastDrop);
    EXPECT_TRUE(TakeLog().empty()) << "a key-up leaves the interval";
}

TEST_F(PauseTest, NewGameWhilePausedAsksAndNoKeepsThePause) {
    struct Case {
        bool yes;
        Lines log;
        bool paused;
    };
    Lines started = NewGameLines();
    started.insert(started.begin(), "box \"Are you shure, you want to start a new game?\" \"Vorlek\" yes");
    const Case cases[] = {
        {false, {"box \"Are you shure, you want to start a new game?\" \"Vorlek\" no"}, true},
        {true, started, false},
    };
    for (const Case& c : cases) {
        PlayAndPause();
        const Game before = game;
        window.SetAnswer(c.yes);
        Queue({5, 6});
        Event().OnNewGame();
        EXPECT_EQ(TakeLog(), c.log) << c.yes;
        EXPECT_EQ(game.paused, c.paused) << c.yes;
        EXPECT_EQ(window.LabelVisible(Label::Paused), c.paused) << c.yes;
        EXPECT_EQ(window.TimerEnabled(), !c.paused) << c.yes;
        if (!c.yes) {
            EXPECT_EQ(game, before);
        }
        Event().OnLoad();
    }
}

TEST_F(PauseTest, PauseWithNoGameInProgressDoesNothing) {
    const Game idle = game;
    Event().OnPause();
    EXPECT_EQ(game, idle) << "before the first game";
    EXPECT_TRUE(TakeLog().empty());

    EndTheGame();
    const Game over = game;
    TakeLog();
    Event().OnPause();
    EXPECT_EQ(game, over) << "after game over";
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(PauseTest, TheReadOutsShowTheFinishedGameUntilNewGame) {
    EndTheGame();
    EXPECT_EQ(window.LabelText(Label::Score), std::to_string(ScoreAfter(1, 1))) << "one spawn and one row";
    EXPECT_EQ(window.LabelText(Label::Rows), "1");
    EXPECT_EQ(game.score, ScoreAfter(1)) << "the record itself starts over";
    EXPECT_EQ(game.state.linesCleared, 0);
    Queue({3, 3});
    Event().OnNewGame();
    EXPECT_EQ(window.LabelText(Label::Score), std::to_string(ScoreAfter(1)));
    EXPECT_EQ(window.LabelText(Label::Rows), "0");
}

}  // namespace
}  // namespace vorlek::testing
