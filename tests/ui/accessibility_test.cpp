// What a screen reader is told inside the program: the announcements of a
// game's end, a new game or level, a pause and going on; the game area in
// words; and menus whose access keys change no pixel. The tree as a screen
// reader reads it, over the desktop's accessibility bus, is tested by
// accessibility.py.
#include <functional>
#include <string>
#include <vector>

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
};

struct Announcement {
    std::string name;
    std::function<void(AccessibilityTest&)> play;
    // The words, in English; translated where the test runs in another language.
    std::function<QString(AccessibilityTest&)> words;
};

void PrintTo(const Announcement& a, std::ostream* out) { *out << a.name; }

QString Tr(const char* text) { return QCoreApplication::translate("vorlek::ui::MainWindow", text); }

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
        {"GameOver",
         [](AccessibilityTest& t) {
             t.StartGame(1, 1);
             t.StepUntil([&] { return t.ReadoutOf(Label::GameOver).isVisible(); });
         },
         [](AccessibilityTest& t) {
             // The final score, which the read-out still shows.
             return Tr("%1 Score: %2").arg(Shown(kReadoutTexts, "You loose"), t.ReadoutOf(Label::Score).text());
         }},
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

TEST_P(Announcements, AreSpokenByTheAlert) {
    GetParam().play(*this);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Said().toStdString(), GetParam().words(*this).toStdString());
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
    const QString next = tr("Next: %1.").arg(tr("square"));
    const std::vector<Case> cases{
        {"before the first game", [](Game& g) { g.state.gameIdle = true; }, tr("No game yet. F2 starts one.")},
        {"after game over", [](Game& g) { g.gameOverShown = true; }, tr("The game is over. F2 starts a new one.")},
        {"an empty well", [](Game&) {}, bar + ' ' + tr("The well is empty.") + ' ' + next},
        {"paused", [](Game& g) { g.paused = true; }, tr("Paused.") + ' ' + bar + ' ' + tr("The well is empty.") + ' ' + next},
        // Landed blocks counted row by row up to the highest; the piece's own are not landed.
        {"landed blocks",
         [](Game& g) {
             for (int c = 1; c <= 7; ++c) g.board[static_cast<std::size_t>(CellIndex(c, 1))] = 0;
             g.board[static_cast<std::size_t>(CellIndex(2, 2))] = 3;
             g.board[static_cast<std::size_t>(CellIndex(8, 2))] = 3;
             g.board[static_cast<std::size_t>(CellIndex(5, 4))] = 4;
         },
         bar + ' ' + tr("Blocks in each row from the bottom: %1.").arg("7, 2, 0, 1") + ' ' + next},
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
        EXPECT_EQ(GameDescription::Of(game).toStdString(), c.words.toStdString());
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QMenu* second = bar.actions()[1]->menu();
    const QString title = bar.actions()[1]->text();
    QTest::keyClick(window_.get(), title[title.indexOf('&') + 1].toLower().unicode(), Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return second->isVisible(); }, 10000)) << title.toStdString();
    second->hide();
}

}  // namespace
}  // namespace vorlek::ui::test
