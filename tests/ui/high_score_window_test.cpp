// The high-score window: opened for an entry by a game that ends, opened for
// viewing by Top 10, created afresh each time, saved only by OK.
#include <fstream>
#include <iterator>

#include <QAccessible>
#include <QClipboard>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include "engine_figures.h"
#include "vorlek/score_file.h"
#include "window_fixture.h"

namespace vorlek::ui::test {
namespace {

// The score of the game that HighScoreWindowTest::EndAGame ends.
const std::string kEndedGameScore = std::to_string(vorlek::testing::ScoreAfter(1));

class HighScoreWindowTest : public WindowFixture {
  protected:
    // A game whose first piece lands at once on a stack reaching row 17, with
    // a block left in row 19: the game ends with the points of its one piece.
    void EndAGame() {
        StartGame(3, 2);
        for (int row = 1; row <= 17; ++row)
            for (int column = 1; column <= 7; ++column)
                GameValue().board[static_cast<std::size_t>(CellIndex(column, row))] = 0;
        Step(1);
        ASSERT_TRUE(Readout(Label::GameOver).isVisible());
    }
    HighScoreWindow* Window() { return window_->Scores().Window(); }
    std::string FileBytes() const {
        std::ifstream in(ScoresFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void WriteFile(const std::string& bytes) const { std::ofstream(ScoresFile(), std::ios::binary) << bytes; }
    static void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

std::string Records(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::string bytes;
    for (const auto& [name, score] : rows) bytes += "\"" + name + "\",\"" + score + "\"\r\n";
    return bytes;
}

TEST_F(HighScoreWindowTest, AGameThatEndsOpensTheWindowWithTheNameBoxOverItsRowAndTheKeyboardInIt) {
    EndAGame();
    HighScoreWindow* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Hight Score");
    // A dialog of the main window, which the game goes on behind.
    EXPECT_EQ(window->parentWidget(), window_.get());
    EXPECT_TRUE(window->isWindow());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->focusWidget(), &window->NameBox());

    EXPECT_TRUE(window->NameBox().isVisible());
    EXPECT_EQ(window->NameBox().geometry(), QRect(56, 72, 217, 19));
    EXPECT_FALSE(window->NameLabel(1).isVisible());
    EXPECT_EQ(window->ScoreLabel(1).text(), QString::fromStdString(kEndedGameScore));
    for (int r = 2; r <= 10; ++r) {
        EXPECT_TRUE(window->NameLabel(r).isVisible());
        EXPECT_EQ(window->NameLabel(r).text(), "Anonymous");
        EXPECT_EQ(window->ScoreLabel(r).text(), "0");
    }
    EXPECT_EQ(window->NameLabel(0).text(), "Name");
    EXPECT_EQ(Readout(Label::Score).text(), QString::fromStdString(kEndedGameScore));
    EXPECT_FALSE(std::filesystem::exists(ScoresFile()));
}

TEST_F(HighScoreWindowTest, OkSavesTheTypedNameInTheEntrysRowAndClosesTheWindow) {
    WriteFile(Records({{"Ann", "500"}, {"Bo", "5"}}));
    EndAGame();
    HighScoreWindow* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->NameBox().y(), 48 + 24 * 2);
    QTest::keyClicks(&window->NameBox(), "Cy D");
    QTest::mouseClick(&window->OkButton(), Qt::LeftButton);
    EXPECT_EQ(Window(), nullptr);
    DeleteClosedWindows();

    std::vector<std::pair<std::string, std::string>> expected{{"Ann", "500"}, {"Cy D", kEndedGameScore}, {"Bo", "5"}};
    expected.resize(10, {"Anonymous", "0"});
    EXPECT_EQ(FileBytes(), Records(expected));
}

TEST_F(HighScoreWindowTest, EnterInTheNameBoxDoesWhatOkDoes) {
    EndAGame();
    ASSERT_NE(Window(), nullptr);
    QTest::keyClicks(&Window()->NameBox(), "Eve");
    QTest::keyClick(&Window()->NameBox(), Qt::Key_Return);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(FileBytes().starts_with(Records({{"Eve", kEndedGameScore}}))) << FileBytes();
}

TEST_F(HighScoreWindowTest, OkWithAnEmptyBoxStoresAnonimous) {
    EndAGame();
    ASSERT_NE(Window(), nullptr);
    QTest::mouseClick(&Window()->OkButton(), Qt::LeftButton);
    EXPECT_TRUE(FileBytes().starts_with(Records({{"Anonimous", kEndedGameScore}}))) << FileBytes();
}

TEST_F(HighScoreWindowTest, TheCloseBoxDiscardsTheEntryAndTheNextOpeningIsAFreshWindow) {
    EndAGame();
    QPointer<HighScoreWindow> first = Window();
    ASSERT_NE(first, nullptr);
    QTest::keyClicks(&first->NameBox(), "Lost");
    first->close();
    DeleteClosedWindows();
    EXPECT_EQ(first, nullptr);
    EXPECT_FALSE(std::filesystem::exists(ScoresFile()));

    Trigger(MenuItem::TopTen);
    HighScoreWindow* second = Window();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->NameBox().isVisible());
    EXPECT_TRUE(second->NameBox().text().isEmpty());
    EXPECT_TRUE(second->NameLabel(1).isVisible());
    EXPECT_EQ(second->ScoreLabel(1).text(), "0");
}

TEST_F(HighScoreWindowTest, TopTenShowsTheFileAndOkSavesNothing) {
    const std::string file = Records({{"Ann", "500"}, {"Bo", "400"}, {"Cy", "300"}});
    WriteFile(file);
    Trigger(MenuItem::TopTen);
    HighScoreWindow* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->NameBox().isVisible());
    EXPECT_EQ(window->focusWidget(), &window->OkButton()) << "no entry: the focus stays on OK";
    EXPECT_EQ(window->NameLabel(2).text(), "Bo");
    EXPECT_EQ(window->ScoreLabel(3).text(), "300");
    EXPECT_EQ(window->NameLabel(4).text(), "Anonymous");
    for (QWidget* control : window->findChildren<QWidget*>())
        EXPECT_TRUE(window->rect().contains(control->geometry())) << control->objectName().toStdString();
    QTest::mouseClick(&window->OkButton(), Qt::LeftButton);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(FileBytes(), file);
}

// A screen reader's user reads the places cell by cell: the table takes the
// keyboard by Tab, and its arrows, Home and End move among the places
// (never onto the header, never past place 10), the cell reached telling a
// reader it has the focus; Return still presses OK.
TEST_F(HighScoreWindowTest, TheTablesKeysMoveAmongThePlaces) {
    WriteFile(Records({{"Ann", "500"}}));
    Trigger(MenuItem::TopTen);
    HighScoreWindow* window = Window();
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(WaitUntilActive(window));
    // Tab itself, through a real window manager, is the screen-reader test's.
    ASSERT_TRUE(window->Table().focusPolicy() & Qt::TabFocus);
    window->Table().setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Table().hasFocus(); }, 5000));
    auto focused = [&](int row, int column) {
        return QAccessible::queryAccessibleInterface(&window->Cell(row, column))->state().focused;
    };
    EXPECT_TRUE(window->IsCurrent({1, 0}));
    EXPECT_TRUE(focused(1, 0));
    struct Move {
        Qt::Key key;
        HighScoreWindow::CellPlace to;
    };
    const std::vector<Move> moves{{Qt::Key_Up, {1, 0}},    {Qt::Key_Down, {2, 0}},  {Qt::Key_Right, {2, 1}},
                                  {Qt::Key_Right, {2, 2}}, {Qt::Key_Right, {2, 2}}, {Qt::Key_End, {10, 2}},
                                  {Qt::Key_Down, {10, 2}}, {Qt::Key_Left, {10, 1}}, {Qt::Key_Home, {1, 1}}};
    for (const Move& move : moves) {
        QTest::keyClick(&window->Table(), move.key);
        EXPECT_TRUE(window->IsCurrent(move.to)) << "after key " << move.key << ": " << move.to.row << ", " << move.to.column;
        EXPECT_TRUE(focused(move.to.row, move.to.column));
    }
    EXPECT_FALSE(focused(0, 1)) << "the header is read, not reached";
    EXPECT_FALSE(focused(2, 1));
    QTest::keyClick(&window->Table(), Qt::Key_Return);
    EXPECT_FALSE(window_->Scores().Table().Shown());
}

TEST_F(HighScoreWindowTest, ANewGameCanBePlayedWhileTheEntryWaits) {
    EndAGame();
    ASSERT_NE(Window(), nullptr);
    QTest::keyClicks(&Window()->NameBox(), "Later");
    StartGame(2, 2);
    Step(5);
    ASSERT_NE(Window(), nullptr);
    QTest::mouseClick(&Window()->OkButton(), Qt::LeftButton);
    EXPECT_TRUE(FileBytes().starts_with(Records({{"Later", kEndedGameScore}}))) << FileBytes();
}

TEST_F(HighScoreWindowTest, AnEntryThatCannotBeSavedStaysOnTheWindowUntilTryAgainSavesIt) {
    std::filesystem::create_directory(ScoresFile());  // no file can replace a folder
    EndAGame();
    QPointer<HighScoreWindow> window = Window();
    ASSERT_NE(window, nullptr);
    QTest::keyClicks(&window->NameBox(), "Dee");
    QTest::mouseClick(&window->OkButton(), Qt::LeftButton);
    ASSERT_EQ(Window(), window) << "the table keeps its window";
    auto* box = window->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains(QString::fromStdString(ScoresFile().string()))) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains("not a regular file")) << box->text().toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->NameBox().isVisible());
    EXPECT_EQ(window->NameBox().text(), "Dee");
    EXPECT_TRUE(window_->Scores().Table().EntryPending());

    // The player clears the way and tries again: the same entry is saved.
    std::filesystem::remove(ScoresFile());
    QAbstractButton* again = nullptr;
    for (QAbstractButton* button : box->buttons())
        if (button->text() == "Try again") again = button;
    ASSERT_NE(again, nullptr);
    again->click();
    DeleteClosedWindows();
    EXPECT_EQ(window, nullptr);
    EXPECT_TRUE(FileBytes().starts_with(Records({{"Dee", kEndedGameScore}}))) << FileBytes();
}

// One Return is one OK, wherever in the window the keyboard is: with a table
// that cannot be saved, it shows one box, not two. The box has the keyboard:
// Escape gives the entry back to the window, Enter tries again, and never is
// there more than one box at a time.
TEST_F(HighScoreWindowTest, OneReturnIsOneOkAndTheFailedSaveBoxTakesTheKeys) {
    std::filesystem::create_directory(ScoresFile());  // no file can replace a folder
    EndAGame();
    QPointer<HighScoreWindow> window = Window();
    ASSERT_NE(window, nullptr);
    const auto boxes = [&] {
        int open = 0;
        for (QMessageBox* box : window->findChildren<QMessageBox*>()) open += box->isVisible() ? 1 : 0;
        return open;
    };
    // Where a key goes on the desktop: to the focus of the active window.
    const auto press = [](Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    };
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Enter");
        window->NameBox().setFocus();
        QTest::keyClick(&window->NameBox(), key);
        ASSERT_EQ(boxes(), 1) << "one key, one OK";
        QMessageBox* box = window->findChild<QMessageBox*>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }, 10000))
            << "the box takes the keyboard";
        press(Qt::Key_Return);  // Try again, which fails again: one box again
        DeleteClosedWindows();
        EXPECT_EQ(boxes(), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window->findChild<QMessageBox*>(); }, 10000));
        press(Qt::Key_Escape);
        DeleteClosedWindows();
        EXPECT_EQ(boxes(), 0);
        ASSERT_EQ(Window(), window) << "Escape closes the box, not the entry";
        EXPECT_TRUE(window->NameBox().isVisible());
    }
}

TEST_F(HighScoreWindowTest, ClosingTheMainWindowEndsTheProgramWhateverBoxIsOpen) {
    std::filesystem::create_directory(ScoresFile());
    EndAGame();
    QPointer<HighScoreWindow> window = Window();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(&window->OkButton(), Qt::LeftButton);
    QPointer<QMessageBox> box = window->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    window_->close();
    EXPECT_EQ(quits_, 1);
    DeleteClosedWindows();
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(box, nullptr);
}

TEST_F(HighScoreWindowTest, APastedLineBreakIsABlankInTheBoxTheTableAndTheFile) {
    EndAGame();
    HighScoreWindow* window = Window();
    ASSERT_NE(window, nullptr);
    QGuiApplication::clipboard()->setText("Eve\nmenu mnuA\r");
    window->NameBox().paste();
    EXPECT_EQ(window->NameBox().text(), "Eve menu mnuA ");
    EXPECT_EQ(window_->Scores().Table().NameBoxText(), "Eve menu mnuA ");
    QTest::mouseClick(&window->OkButton(), Qt::LeftButton);
    EXPECT_TRUE(FileBytes().starts_with(Records({{"Eve menu mnuA ", kEndedGameScore}}))) << FileBytes();
}

// Where the program's folder cannot hold the table: the user's own file, which
// starts from the one beside the program and is made at the first save.
class UserScoresTest : public HighScoreWindowTest {
  protected:
    void SetUp() override {
        openInSetUp_ = false;
        HighScoreWindowTest::SetUp();
        const std::filesystem::path dir = dir_.path().toStdString();
        std::ofstream(dir / "Scores.sys", std::ios::binary) << Records({{"Beside", "50"}});
        Surroundings surroundings = Hooks();
        surroundings.scores = ScoreFiles{dir / "data" / "vorlek" / "Scores.sys", dir / "Scores.sys", true};
        window_ = std::make_unique<MainWindow>(std::move(surroundings));
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
};

TEST_F(UserScoresTest, AGameIsSavedIntoTheUsersDataFolder) {
    EndAGame();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->NameLabel(1).text(), "Beside") << "the starting table beside the program";
    QTest::keyClicks(&Window()->NameBox(), "Me");
    QTest::keyClick(&Window()->NameBox(), Qt::Key_Return);
    const std::filesystem::path dir = dir_.path().toStdString();
    std::ifstream in(dir / "data" / "vorlek" / "Scores.sys", std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::pair<std::string, std::string>> expected{{"Beside", "50"}, {"Me", kEndedGameScore}};
    expected.resize(10, {"Anonymous", "0"});
    EXPECT_EQ(saved, Records(expected));
    EXPECT_EQ(FileBytes(), Records({{"Beside", "50"}})) << "the file beside the program is left alone";
}

// What the name box shows is what the file can hold and what is saved: a
// character of no Windows-1252 byte is left out as it is typed or pasted,
// and a note between the rows and the OK button names it.
struct NameCase {
    const char* name;
    QString typed;
    bool paste;
    QString kept;
    QString refused;  // empty: no note
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class NameBoxTest : public HighScoreWindowTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameBoxTest, RefusesWhatTheScoreFileCannotHoldWithANoteAndSavesWhatItShows) {
    const NameCase& c = GetParam();
    EndAGame();
    HighScoreWindow* window = Window();
    ASSERT_NE(window, nullptr);
    auto type = [&] {
        if (c.paste) {
            QGuiApplication::clipboard()->setText(c.typed);
            QTest::keyClick(&window->NameBox(), Qt::Key_V, Qt::ControlModifier);
        } else {
            // One key per character, as a keyboard layout of that script sends it.
            for (const char32_t cp : c.typed.toUcs4()) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&cp, 1));
                QApplication::sendEvent(&window->NameBox(), &key);
            }
        }
    };
    QTest::keyClicks(&window->NameBox(), "A");
    type();
    EXPECT_EQ(window->NameBox().text(), "A" + c.kept);
    QLabel& note = window->RefusedNote();
    EXPECT_EQ(note.isVisible(), !c.refused.isEmpty());
    if (!c.refused.isEmpty()) {
        EXPECT_TRUE(note.text().endsWith(c.refused)) << note.text().toStdString();
        EXPECT_TRUE(window->rect().contains(note.geometry()));
        for (int r = 0; r <= kPlaces; ++r) {
            EXPECT_FALSE(note.geometry().intersects(window->NameLabel(r).geometry())) << "covers the name of row " << r;
            EXPECT_FALSE(note.geometry().intersects(window->ScoreLabel(r).geometry())) << "covers the score of row " << r;
        }
        EXPECT_FALSE(note.geometry().intersects(window->NameBox().geometry()));
        EXPECT_FALSE(note.geometry().intersects(window->OkButton().geometry()));
        // The note stays while the player types on, and leaves with the box cleared.
        QTest::keyClicks(&window->NameBox(), "b");
        EXPECT_TRUE(note.isVisible()) << "gone before it could be read";
        window->NameBox().selectAll();
        QTest::keyClick(&window->NameBox(), Qt::Key_Backspace);
        EXPECT_FALSE(note.isVisible()) << "the box cleared";
        QTest::keyClicks(&window->NameBox(), "A" + c.kept);
        EXPECT_FALSE(note.isVisible()) << "a name the file holds typed again";
    }
    QTest::keyClick(&window->NameBox(), Qt::Key_Return);
    std::vector<std::pair<std::string, std::string>> expected{
        {Windows1252FromUtf8(("A" + c.kept).toStdString()), kEndedGameScore}};
    expected.resize(10, {"Anonymous", "0"});
    EXPECT_EQ(FileBytes(), Records(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameBoxTest,
    ::testing::Values(NameCase{"Polish", QString::fromUtf8("Łukasz"), false, "ukasz", QString::fromUtf8("Ł")},
                      NameCase{"Chinese", QString::fromUtf8("李"), false, "", QString::fromUtf8("李")},
                      NameCase{"CyrillicPasted", QString::fromUtf8("Зоя"), true, "", QString::fromUtf8("Зоя")},
                      NameCase{"EmojiPasted", QString::fromUtf8("nn😀!"), true, "nn!", QString::fromUtf8("😀")},
                      NameCase{"Windows1252Letters", QString::fromUtf8("ë € œ Ž"), false, QString::fromUtf8("ë € œ Ž"), ""}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST_F(HighScoreWindowTest, ALongNameEndsInAnEllipsisWithTheWholeNameAsTooltip) {
    const std::string longName(60, 'W');
    WriteFile(Records({{longName, "500"}, {"Bo", "5"}}));
    Trigger(MenuItem::TopTen);
    HighScoreWindow* window = Window();
    ASSERT_NE(window, nullptr);
    const QLabel& first = window->NameLabel(1);
    EXPECT_TRUE(first.text().endsWith(QString::fromUtf8("…"))) << first.text().toStdString();
    EXPECT_TRUE(first.text().startsWith("WWW"));
    EXPECT_LE(first.fontMetrics().horizontalAdvance(first.text()), first.width());
    EXPECT_EQ(first.toolTip().toStdString(), longName);
    EXPECT_EQ(window->NameLabel(2).text(), "Bo");
    EXPECT_TRUE(window->NameLabel(2).toolTip().isEmpty());
}

// Control characters that whoever may write a shared table put into its
// names and scores (C0, DEL, and the C1 ones, which Windows-1252 leaves
// undefined), a name of a thousand characters and a score of eleven digits.
// The window and the accessibility tree show the same texts, each control a
// blank, and cut a long name or score where the window cuts it; the runner's
// print (vorlek-script itself) sends no control byte to a terminal: each is
// the window's blank, but a tab and the C1 characters, whose UTF-8 holds no
// control byte, which the print has always given as they are. An entry saved
// into the table keeps the other rows' bytes as they were.
TEST_F(HighScoreWindowTest, ControlCharactersOfTheFileAreShownPrintedAndSpokenAsBlanksAndLongTextsAsCut) {
    const std::string longName(1000, 'W');
    // Place 5 scores just below the game that ends below, so that its entry moves it down.
    const std::string below = std::to_string(vorlek::testing::ScoreAfter(1) - 1);
    const std::vector<std::pair<std::string, std::string>> rows{
        {"ctl\x01\x1b[31mRED\x07" "bell\x7f", "900"}, {"c1\x81\x8d\x8f\x90\x9d", "800"}, {longName, "700"},
        {"Ten", "99999999999"}, {"Tab\there", below + "\x1b"}};
    WriteFile(Records(rows));

    const QString script = dir_.filePath("top10.script");
    std::ofstream(script.toStdString()) << "menu mnuHT\nprint\n";
    const ProgramRun print =
        RunProgram(VORLEK_SCRIPT_PROGRAM, {"--scores", QString::fromStdString(ScoresFile().string()), script});
    ASSERT_EQ(print.status, 0) << print.err;
    for (const char c : print.out)
        EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') || c == 0x7f)
            << "a control byte printed: " << int(c);
    EXPECT_NE(print.out.find(" 1 \"ctl  [31mRED bell \" \"900\"\n"), std::string::npos) << print.out;
    EXPECT_NE(print.out.find(" 5 \"Tab\there\" \"" + below + " \"\n"), std::string::npos) << print.out;

    Trigger(MenuItem::TopTen);
    HighScoreWindow* window = Window();
    ASSERT_NE(window, nullptr);
    const auto spoken = [](const QLabel& cell) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(&cell));
        return std::pair{accessible->text(QAccessible::Name), accessible->text(QAccessible::Description)};
    };
    EXPECT_EQ(window->NameLabel(1).text(), "ctl  [31mRED bell ");
    EXPECT_EQ(window->NameLabel(2).text(), "c1     ");
    EXPECT_EQ(window->NameLabel(5).text(), "Tab here");
    EXPECT_EQ(window->ScoreLabel(5).text(), QString::fromStdString(below + " "));
    for (int r = 1; r <= 5; ++r) {
        SCOPED_TRACE(r);
        for (QLabel* cell : {&window->NameLabel(r), &window->ScoreLabel(r)}) {
            const QString header = cell == &window->NameLabel(r) ? "Name " : "Score ";
            EXPECT_EQ(spoken(*cell).first, header + cell->text()) << "spoken as shown";
            EXPECT_EQ(spoken(*cell).second, "") << "nothing more";
            EXPECT_LE(cell->fontMetrics().horizontalAdvance(cell->text()), cell->width()) << "fits its place";
        }
    }
    // Cut where the window's place ends, and visibly so.
    const QString name = window->NameLabel(3).text();
    EXPECT_TRUE(name.startsWith("WWW") && name.endsWith(QString::fromUtf8("…"))) << name.toStdString();
    const QString score = window->ScoreLabel(4).text();
    EXPECT_TRUE(score.startsWith("999") && score.endsWith(QString::fromUtf8("…"))) << score.toStdString();
    EXPECT_EQ(window->ScoreLabel(4).toolTip(), "99999999999");
    window->close();

    // An entry saved into the table: the rows it moves keep their bytes.
    EndAGame();
    ASSERT_NE(Window(), nullptr);
    QTest::keyClicks(&Window()->NameBox(), "Eve");
    QTest::keyClick(&Window()->NameBox(), Qt::Key_Return);
    std::vector<std::pair<std::string, std::string>> after = rows;
    after.insert(after.begin() + 4, {"Eve", kEndedGameScore});
    after.resize(10, {"Anonymous", "0"});
    EXPECT_EQ(FileBytes(), Records(after));
}

}  // namespace
}  // namespace vorlek::ui::test
