// What a screen reader is told inside the program: the announcements of a
// game's end, a new game or level, a pause and going on; the game area in
// words; and menus whose access keys change no pixel. The tree as a screen
// reader reads it, over the desktop's accessibility bus, is tested by
// accessibility.py.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "game_description.h"
#include "texts.h"
#include "vorlek/engine.h"
#include "window_fixture.h"

namespace vorlek::ui::test {
namespace {

class AccessibilityTest : public WindowFixture {
  public:
    using WindowFixture::StartGame;
    Game& Value() { return GameValue(); }
    QLabel& ReadoutOf(Label label) { return Readout(label); }
    bool& Answer() { return answer_; }
    void Choose(MenuItem item) { Trigger(item); }
    QString Said() const { return window_->Announcements().Said(); }
    void StepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i) Step();
    }
    // Row 1 up to rows full but for the columns of a square that falls
    // straight down at the start: it completes each of them as it lands.
    void FillRowsButTheSquaresColumns(int rows) {
        for (int row = 1; row <= rows; ++row)
            for (int column = 1; column <= BoardColumns; ++column)
                if (column != 3 && column != 4) Value().board[static_cast<std::size_t>(CellIndex(column, row))] = 0;
    }
    // A table whose ten places all score more than a short game.
    void FillTheTable() {
        std::ofstream out(ScoresFile(), std::ios::binary);
        for (int place = 1; place <= kPlaces; ++place) out << "\"Zed\",\"30000\"\r\n";
    }
    HighScores& Table() { return window_->Scores(); }
};

struct Announcement {
    std::string name;
    std::function<void(AccessibilityTest&)> play;
    // The words, in English; translated where the test runs in another language.
    std::function<QString(AccessibilityTest&)> words;
};

void PrintTo(const Announcement& a, std::ostream* out) { *out << a.name; }

QString Tr(const char* text, int n = -1) { return QCoreApplication::translate("vorlek::ui::MainWindow", text, nullptr, n); }

// The game's end as announced: the final score, which the read-out still
// shows, and whether the game has a place in the Top 10.
QString EndWords(AccessibilityTest& t, const QString& place) {
    return Tr("%1 Score: %2").arg(Shown(kReadoutTexts, "You loose"), t.ReadoutOf(Label::Score).text()) + ". " + place;
}

class Announcements : public AccessibilityTest, public ::testing::WithParamInterface<Announcement> {};

std::vector<Announcement> AnnouncementCases() {
    return {
        {"NewGame", [](AccessibilityTest& t) { t.StartGame(1, 2); }, [](AccessibilityTest&) { return Tr("New game"); }},
        {"NewGameWithAllLevels",
         [](AccessibilityTest& t) {
             t.Choose(MenuItem::AllLevels);
             t.StartGame(1, 2);
         },
         [](AccessibilityTest&) { return Tr("New game, level %1").arg(1); }},
        {"Pause",
         [](AccessibilityTest& t) {
             t.StartGame(1, 2);
             t.Choose(MenuItem::Pause);
         },
         [](AccessibilityTest&) { return Shown(kReadoutTexts, "Paused"); }},
        {"Resume",
         [](AccessibilityTest& t) {
             t.StartGame(1, 2);
             t.Choose(MenuItem::Pause);
             t.Choose(MenuItem::Pause);
         },
         [](AccessibilityTest&) { return Tr("Resumed"); }},
        // New Game answered No starts nothing, and says nothing.
        {"NewGameAnsweredNo",
         [](AccessibilityTest& t) {
             t.StartGame(1, 2);
             t.Choose(MenuItem::Pause);
             t.Answer() = false;
             t.Choose(MenuItem::NewGame);
         },
         [](AccessibilityTest&) { return Shown(kReadoutTexts, "Paused"); }},
        {"GameOverWithAPlace",
         [](AccessibilityTest& t) {
             t.StartGame(1, 1);
             t.StepUntil([&] { return t.ReadoutOf(Label::GameOver).isVisible(); });
         },
         [](AccessibilityTest& t) { return EndWords(t, Tr("Place %n in the Top 10", 1)); }},
        {"GameOverWithoutAPlace",
         [](AccessibilityTest& t) {
             t.FillTheTable();
             t.StartGame(1, 1);
             t.StepUntil([&] { return t.ReadoutOf(Label::GameOver).isVisible(); });
         },
         [](AccessibilityTest& t) { return EndWords(t, Tr("Not in the Top 10")); }},
        // Said once the window has the keyboard again, after the high-score window.
        {"EntrySaved",
         [](AccessibilityTest& t) {
             t.StartGame(1, 1);
             t.StepUntil([&] { return t.ReadoutOf(Label::GameOver).isVisible(); });
             t.Table().Type("Anna");
             t.Table().PressOk();
         },
         [](AccessibilityTest&) { return Tr("Saved, place %n", 1); }},
        // Rows go with the score they bring; a piece's own points say nothing.
        {"OneRow",
         [](AccessibilityTest& t) {
             t.StartGame(1, 2);
             t.FillRowsButTheSquaresColumns(1);
             t.StepUntil([&] { return t.Value().state.linesCleared == 1; });
         },
         [](AccessibilityTest& t) { return Tr("1 row, score %1").arg(t.ReadoutOf(Label::Score).text()); }},
        {"TwoRows",
         [](AccessibilityTest& t) {
             t.StartGame(1, 2);
             t.FillRowsButTheSquaresColumns(2);
             t.StepUntil([&] { return t.Value().state.linesCleared == 2; });
         },
         [](AccessibilityTest& t) { return Tr("%1 rows, score %2").arg(2).arg(t.ReadoutOf(Label::Score).text()); }},
        {"NextPieceSaysNothing",
         [](AccessibilityTest& t) {
             t.StartGame(1, 2);
             t.StepUntil([&] { return t.Value().state.pieceType == 2; });
         },
         [](AccessibilityTest&) { return Tr("New game"); }},
        // The level rises at the spawn that brings the score to 2000.
        {"NextLevel",
         [](AccessibilityTest& t) {
             t.Choose(MenuItem::AllLevels);
             t.StartGame(1, 1);
             t.Value().score = 1990;
             t.StepUntil([&] { return t.ReadoutOf(Label::Level).text() == "2"; });
         },
         [](AccessibilityTest&) { return Tr("Level %1").arg(2); }},
    };
}

TEST_P(Announcements, AreSpokenAsNotifications) {
    GetParam().play(*this);
    if (HasFatalFailure()) return;
    const QString words = GetParam().words(*this);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Said() == words; }, 5000))
        << "said: " << Said().toStdString() << "\nexpected: " << words.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Each, Announcements, ::testing::ValuesIn(AnnouncementCases()),
                         [](const ::testing::TestParamInfo<Announcement>& info) { return info.param.name; });

// The game in words, from positions set up directly.
TEST_F(AccessibilityTest, TheGameAreaTellsTheWellTheFallingPieceAndTheNext) {
    auto tr = [](const char* text) { return QCoreApplication::translate("vorlek::ui::GameDescription", text); };
    auto inPlay = [] {
        Game game;
        game.board.fill(EmptyTile);
        game.state.pieceType = 2;  // a bar lying in row 19, columns 3 to 6
        game.state.blockX = {3, 4, 5, 6};
        game.state.blockY = {19, 19, 19, 19};
        game.state.nextType = 1;
        for (int c = 3; c <= 6; ++c) game.board[static_cast<std::size_t>(CellIndex(c, 19))] = 1;
        return game;
    };
    struct Case {
        const char* name;
        std::function<void(Game&)> setUp;
        QString words;
    };
    const QString bar = tr("Falling: %1, %2, %3.").arg(tr("bar"), tr("columns %1 to %2").arg(3).arg(6), tr("row %1").arg(19));
    // The score as the window shows it, which the description tells last.
    const QString score = "80";
    const QString next = tr("Next: %1.").arg(tr("square")) + ' ' + tr("Score: %1.").arg(score);
    const std::vector<Case> cases{
        {"before the first game", [](Game& g) { g.state.gameIdle = true; }, tr("No game yet. F2 starts one.")},
        {"after game over", [](Game& g) { g.gameOverShown = true; },
         tr("The game is over. F2 starts a new one.") + ' ' + tr("Score: %1.").arg(score)},
        {"an empty well", [](Game&) {}, bar + ' ' + tr("The well is empty.") + ' ' + next},
        {"paused", [](Game& g) { g.paused = true; }, tr("Paused.") + ' ' + bar + ' ' + tr("The well is empty.") + ' ' + next},
        // Landed blocks counted row by row up to the highest, which is the
        // stack's height; the piece's own are not landed.
        {"landed blocks",
         [](Game& g) {
             for (int c = 1; c <= 7; ++c) g.board[static_cast<std::size_t>(CellIndex(c, 1))] = 0;
             g.board[static_cast<std::size_t>(CellIndex(2, 2))] = 3;
             g.board[static_cast<std::size_t>(CellIndex(8, 2))] = 3;
             g.board[static_cast<std::size_t>(CellIndex(5, 4))] = 4;
         },
         bar + ' ' + tr("The stack is %1 rows high.").arg(4) + ' ' + tr("Blocks in each row from the bottom: %1.").arg("7, 2, 0, 1") +
             ' ' + next},
        {"one row of blocks",
         [](Game& g) { g.board[static_cast<std::size_t>(CellIndex(8, 1))] = 3; },
         bar + ' ' + tr("The stack is 1 row high.") + ' ' + tr("Blocks in each row from the bottom: %1.").arg("1") + ' ' + next},
        {"a piece still above the well",
         [](Game& g) {
             g.state.pieceType = 1;
             g.state.blockX = {3, 4, 3, 4};
             g.state.blockY = {20, 20, 21, 21};
             for (int c = 3; c <= 6; ++c) g.board[static_cast<std::size_t>(CellIndex(c, 19))] = EmptyTile;
         },
         tr("Falling: %1, entering the well.").arg(tr("square")) + ' ' + tr("The well is empty.") + ' ' + next},
        {"a vertical T piece",
         [](Game& g) {
             for (int c = 3; c <= 6; ++c) g.board[static_cast<std::size_t>(CellIndex(c, 19))] = EmptyTile;
             g.state.pieceType = 3;
             g.state.blockX = {5, 5, 5, 6};
             g.state.blockY = {10, 11, 9, 10};
         },
         tr("Falling: %1, %2, %3.").arg(tr("T piece"), tr("columns %1 to %2").arg(5).arg(6), tr("rows %1 to %2").arg(9).arg(11)) +
             ' ' + tr("The well is empty.") + ' ' + next},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game = inPlay();
        c.setUp(game);
        EXPECT_EQ(GameDescription::Of(game, score).toStdString(), c.words.toStdString());
    }
}

// The access keys are there (Alt and the letter open a menu) and draw no
// underline: the menu bar looks as one with the plain captions.
TEST_F(AccessibilityTest, MenusHaveAccessKeysThatChangeNoPixel) {
    QMenuBar& bar = *window_->menuBar();
    QMenuBar plain;
    QMenuBar underlined;  // the same captions as the application's style draws access keys
    for (QAction* menu : bar.actions()) {
        plain.addMenu(WithoutAccessKey(menu->text()));
        underlined.addMenu(menu->text());
    }
    plain.resize(bar.size());
    underlined.resize(bar.size());
    // In one format: the window's bar is grabbed with an alpha channel, a bar of its own without.
    auto picture = [](QMenuBar& b) { return b.grab().toImage().convertToFormat(QImage::Format_ARGB32); };
    ASSERT_NE(picture(underlined), picture(plain)) << "the style marks no access key: nothing to compare";
    EXPECT_EQ(picture(bar), picture(plain));

    window_->activateWindow();
    ASSERT_TRUE(WaitUntilActive(window_.get()));
    QMenu* second = bar.actions()[1]->menu();
    const QString title = bar.actions()[1]->text();
    QTest::keyClick(window_.get(), title[title.indexOf('&') + 1].toLower().unicode(), Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return second->isVisible(); }, 10000)) << title.toStdString();
    second->hide();
}

// An Alt that reaches an open menu leaves it open: while a screen reader
// listens, Qt hands each key to it first, and back late on a busy machine, so
// that the Alt of Alt+O can reach the menu that Alt+O opened.
TEST_F(AccessibilityTest, AnAltThatComesLateLeavesTheMenuOpen) {
    QMenu* options = window_->menuBar()->actions()[1]->menu();
    const QString title = window_->menuBar()->actions()[1]->text();
    window_->activateWindow();
    ASSERT_TRUE(WaitUntilActive(window_.get()));
    QTest::keyClick(window_.get(), title[title.indexOf('&') + 1].toLower().unicode(), Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return options->isVisible(); }, 10000));
    QTest::keyPress(options, Qt::Key_Alt);
    QTest::keyRelease(options, Qt::Key_Alt);
    EXPECT_TRUE(options->isVisible());
    QTest::keyClick(options, Qt::Key_Escape);
    EXPECT_FALSE(options->isVisible());
}

}  // namespace
}  // namespace vorlek::ui::test
