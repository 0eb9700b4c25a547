// The menu bar: captions, shortcuts and marks, the option pairs as the engine
// reads them, Pause, Exit, About and the New Game question, which holds the game.
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "confirm_box.h"
#include "engine_figures.h"
#include "window_fixture.h"

namespace vorlek::ui::test {
namespace {

using MenuTest = WindowFixture;

// Checks each item's caption, shortcut and check marks as the window first builds them.
TEST_F(MenuTest, ItemsCarryTheirCaptionsShortcutsAndStartingMarks) {
    struct Expected {
        MenuItem item;
        const char* caption;
        QKeySequence shortcut;
        bool checkable;
        bool checked;
    };
    // Each caption with the & before its access key, as Qt writes it.
    const std::vector<Expected> items{
        {MenuItem::NewGame, "&New Game", QKeySequence(Qt::Key_F2), false, false},
        {MenuItem::Pause, "Pa&use", QKeySequence(Qt::Key_F3), true, false},
        {MenuItem::Exit, "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q), false, false},
        {MenuItem::Sound, "&Sound", {}, true, true},
        {MenuItem::NoSound, "&No Sound", {}, true, false},
        {MenuItem::AllLevels, "Game With &All Levels", {}, true, false},
        {MenuItem::FirstLevelOnly, "Game With Only &First Level", {}, true, true},
        {MenuItem::OneColour, "&One color", {}, true, false},
        {MenuItem::DifferentColours, "&Different colors", {}, true, true},
        {MenuItem::TopTen, "&Top 10", {}, false, false},
        {MenuItem::About, "&About Myself...", {}, false, false},
    };
    for (const Expected& e : items) {
        SCOPED_TRACE(e.caption);
        QAction& action = window_->Item(e.item);
        EXPECT_EQ(action.text(), e.caption);
        // An item with no shortcut must carry an empty QKeySequence.
        EXPECT_EQ(action.shortcut(), e.shortcut);
        EXPECT_EQ(action.isCheckable(), e.checkable);
        EXPECT_EQ(action.isChecked(), e.checked);
    }
    QStringList titles;
    for (QAction* menu : window_->menuBar()->actions()) titles << menu->text();
    EXPECT_EQ(titles, QStringList({"&Menu", "&Options", "&Hight Score", "&About"}));
    QStringList submenus;
    // actions()[1] is the Options menu; only its entries that open submenus are collected.
    for (QAction* entry : window_->menuBar()->actions()[1]->menu()->actions())
        if (entry->menu()) submenus << entry->text();
    EXPECT_EQ(submenus, QStringList({"&Levels", "Figur &Color"}));
}

TEST_F(MenuTest, EachPairActsAsRadioChoicesAlsoWhenTheMarkedItemIsClickedAgain) {
    struct Pair {
        MenuItem clicked;
        MenuItem partner;
    };
    for (const Pair& pair : {Pair{MenuItem::Sound, MenuItem::NoSound}, Pair{MenuItem::NoSound, MenuItem::Sound},
                             Pair{MenuItem::AllLevels, MenuItem::FirstLevelOnly}, Pair{MenuItem::FirstLevelOnly, MenuItem::AllLevels},
                             Pair{MenuItem::OneColour, MenuItem::DifferentColours}, Pair{MenuItem::DifferentColours, MenuItem::OneColour}}) {
        // The second click on the checked item must leave it checked. A plain checkable action
        // would uncheck itself, leaving neither item of the pair marked.
        for (int click = 1; click <= 2; ++click) {
            SCOPED_TRACE(window_->Item(pair.clicked).text().toStdString() + " click " + std::to_string(click));
            Trigger(pair.clicked);
            EXPECT_TRUE(window_->Item(pair.clicked).isChecked());
            EXPECT_FALSE(window_->Item(pair.partner).isChecked());
        }
    }
}

TEST_F(MenuTest, TheEngineReadsTheMarksWhenItNeedsThem) {
    Trigger(MenuItem::AllLevels);
    StartGame(3, 2);
    // With All Levels marked, a started game reads level 1 instead of "No level".
    EXPECT_EQ(Readout(Label::Level).text(), "1");

    Trigger(MenuItem::OneColour);  // the falling piece turns grey at its next drawing
    Step(1);
    // With One color marked, the falling block's cell holds tile 0, the grey tile, after one step.
    EXPECT_EQ(GameValue().board[static_cast<std::size_t>(CellIndex(3, 18))], 0);

    Step(1);
    // cues_ gathers the sound cues; both steps so far each cued a Step.
    EXPECT_EQ(cues_, (std::vector<Cue>{Cue::Step, Cue::Step}));
    Trigger(MenuItem::NoSound);
    Step(1);
    // With No Sound marked, the step adds no cue. Once Sound is marked again, the next step adds
    // one, making three.
    EXPECT_EQ(cues_.size(), 2u);
    Trigger(MenuItem::Sound);
    Step(1);
    EXPECT_EQ(cues_.size(), 3u);
}

TEST_F(MenuTest, PausePausesTheGameAndPauseAgainResumesIt) {
    StartGame(3, 2);
    Step(3);
    Trigger(MenuItem::Pause);
    EXPECT_FALSE(window_->GravityTimer().isActive());
    EXPECT_TRUE(Readout(Label::Paused).isVisible());
    // A copy of the game, taken so that any change made by the keys shows up below.
    const Game paused = GameValue();
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_Q}) QTest::keyClick(window_.get(), key);
    HandOnHeldRelease();  // the last release, held back, reaches the engine too
    EXPECT_EQ(GameValue(), paused) << "the game keys do nothing while paused";
    Trigger(MenuItem::Pause);
    EXPECT_TRUE(window_->GravityTimer().isActive());
    // Resuming restarts the timer at the first level's interval.
    EXPECT_EQ(window_->GravityTimer().interval(), vorlek::testing::kFirstLevelInterval);
    EXPECT_FALSE(Readout(Label::Paused).isVisible());
}

// F2 and F3 reach the game from the program's other windows too.
TEST_F(MenuTest, F2AndF3WorkFromTheAboutAndHighScoreWindows) {
    Trigger(MenuItem::About);
    AboutWindow* about = window_->About();
    ASSERT_NE(about, nullptr);
    about->activateWindow();
    // The keys go to the active window, so the test waits until About really is active before
    // pressing them.
    ASSERT_TRUE(WaitUntilActive(about));
    // The two types feed the new game: 3 falls first and 2 shows in the preview.
    QueueTypes({3, 2});
    QTest::keyClick(about, Qt::Key_F2);
    EXPECT_TRUE(window_->GravityTimer().isActive()) << "F2 in the About window started a game";
    QTest::keyClick(about, Qt::Key_F3);
    EXPECT_TRUE(Readout(Label::Paused).isVisible()) << "F3 in the About window paused it";

    Trigger(MenuItem::TopTen);
    HighScoreWindow* scores = window_->Scores().Window();
    ASSERT_NE(scores, nullptr);
    scores->activateWindow();
    ASSERT_TRUE(WaitUntilActive(scores));
    // The same F3 that paused the game in About resumes it from the high-score window.
    QTest::keyClick(scores, Qt::Key_F3);
    EXPECT_FALSE(Readout(Label::Paused).isVisible()) << "F3 in the high-score window resumed it";
}

TEST_F(MenuTest, F2StartsANewGame) {
    window_->activateWindow();
    ASSERT_TRUE(WaitUntilActive(window_.get()));
    QueueTypes({3, 2});
    QTest::keyClick(window_.get(), Qt::Key_F2);
    EXPECT_TRUE(window_->GravityTimer().isActive());
    EXPECT_EQ(window_->GravityTimer().interval(), vorlek::testing::kFirstLevelInterval);
    // The score of a fresh game with its first piece in play, the same as after StartGame.
    EXPECT_EQ(Readout(Label::Score).text(), QString::number(vorlek::testing::ScoreAfter(1)));
    EXPECT_EQ(GameValue().state.pieceType, 3);
}

TEST_F(MenuTest, NewGameDuringAGameAsksAndNoKeepsTheGame) {
    StartGame(3, 2);
    Step(4);
    // The fixture's confirm hook answers the question with this value and records the question in
    // questions_.
    answer_ = false;
    const Game before = GameValue();
    Trigger(MenuItem::NewGame);
    // Each question is recorded as its text and title joined by '|'.
    ASSERT_EQ(questions_, std::vector<QString>{"Are you shure, you want to start a new game?|Vorlek"});
    EXPECT_EQ(GameValue(), before);

    answer_ = true;
    QueueTypes({5, 6});
    Trigger(MenuItem::NewGame);
    EXPECT_EQ(questions_.size(), 2u);
    EXPECT_EQ(GameValue().state.pieceType, 5);
    // Block 0 of the new piece is back in the top row, 19.
    EXPECT_EQ(GameValue().state.blockY[0], 19);
    // After four steps the old piece was in row 19 - 4 = 15; that cell is empty again, so the old
    // board is gone.
    EXPECT_EQ(GameValue().board[static_cast<std::size_t>(CellIndex(3, 15))], EmptyTile);
    EXPECT_EQ(Readout(Label::Score).text(), QString::number(vorlek::testing::ScoreAfter(1)));
}

class OwnBoxTest : public WindowFixture {
  protected:
    void SetUp() override {
        // The fixture is told not to open its own window, so that this test can build one whose
        // confirm hook is cleared.
        openInSetUp_ = false;
        WindowFixture::SetUp();
        Surroundings hooks = Hooks();
        hooks.confirm = nullptr;  // the program's own box
        window_ = std::make_unique<MainWindow>(std::move(hooks));
        window_->show();
        // Waits until the window is shown on screen before any test triggers a menu item.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
};

TEST_F(OwnBoxTest, TheBoxHasNoIconYesAsDefaultAndTheGameWaitsForIt) {
    StartGame(3, 2);
    // A 5 ms interval means a step would fall almost at once if the timer ran behind the box.
    window_->GravityTimer().start(5);
    struct Seen {
        bool found = false;
        QMessageBox::Icon icon{};
        QString title, text;
        QMessageBox::StandardButtons buttons;
        QAbstractButton* defaultButton = nullptr;
        QAbstractButton* yes = nullptr;
        Qt::WindowModality modality{};
        QWidget* owner = nullptr;
        bool timerRanBehindTheBox = true;
    } seen;
    const Game before = GameValue();
    // Trigger blocks inside the modal box's own event loop, so this zero-delay shot runs while the
    // box is open.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // With no modal box, seen.found stays false and the ASSERT below fails.
        if (box == nullptr) return;
        seen = {true,
                box->icon(),
                box->windowTitle(),
                box->text(),
                box->standardButtons(),
                box->defaultButton(),
                box->button(QMessageBox::Yes),
                box->windowModality(),
                box->parentWidget(),
                false};
        // The steps come from the gravity timer alone; stopped, none can fall.
        seen.timerRanBehindTheBox = window_->GravityTimer().isActive();
        window_->GravityTimer().setInterval(400);  // what the next step waits for after No
        // No closes the box, and Trigger returns.
        box->button(QMessageBox::No)->click();
    });
    Trigger(MenuItem::NewGame);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.title, "Vorlek");
    EXPECT_EQ(seen.text, "Are you shure, you want to start a new game?");
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(seen.defaultButton, seen.yes);
    EXPECT_EQ(seen.modality, Qt::WindowModal);
    EXPECT_EQ(seen.owner, window_.get());
    EXPECT_FALSE(seen.timerRanBehindTheBox) << "gravity steps could fall while the box was open";
    EXPECT_FALSE(GameValue().state.gameIdle);  // No: the game goes on
    EXPECT_EQ(GameValue(), before);
    ASSERT_TRUE(window_->GravityTimer().isActive());
    // More than 300 of the 400 ms remain, so the timer was restarted when the box closed rather
    // than left on its old 5 ms.
    EXPECT_GT(window_->GravityTimer().remainingTime(), 300) << "the next step comes an interval after the box";
}

TEST_F(OwnBoxTest, YesStartsTheNewGameAtOnce) {
    StartGame(3, 2);
    window_->GravityTimer().start(5);
    Step(2);
    // Clicks Yes from inside the box's event loop, as in the test above.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    // The types are queued before New Game, because the new game takes them once Yes is clicked.
    QueueTypes({5, 6});
    Trigger(MenuItem::NewGame);
    EXPECT_EQ(GameValue().state.pieceType, 5);
    EXPECT_EQ(GameValue().state.blockY[0], 19);
    EXPECT_TRUE(window_->GravityTimer().isActive());
    EXPECT_EQ(window_->GravityTimer().interval(), vorlek::testing::kFirstLevelInterval);
}

TEST_F(MenuTest, AboutOpensBesideTheRunningGameAndOkClosesIt) {
    // With Pause When Away the game would wait behind the window (away_test.cpp).
    window_->PauseWhenAwayItem().trigger();
    QueueTypes({3, 2});
    Trigger(MenuItem::NewGame);
    Trigger(MenuItem::About);
    AboutWindow* about = window_->About();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    // The About window is not modal, so the main window and its game go on while it is open.
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(about->windowTitle(), "About...");
    EXPECT_TRUE(window_->GravityTimer().isActive());
    auto* title = about->findChild<QLabel*>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "VORLEK Classic 2.0");
    auto* credits = about->findChild<QLabel*>("credits");
    ASSERT_NE(credits, nullptr);
    // Four lines, whose glyphs stand whole above their baselines within 305 x 73.
    const QFontMetrics metrics(credits->font());
    const int height = credits->heightForWidth(305);
    // A height above three line heights and below five line spacings means the text wraps to four
    // lines.
    EXPECT_GT(height, 3 * metrics.height());
    EXPECT_LT(height, 5 * metrics.lineSpacing());
    // The last line's descent may hang below the 73 pixels; everything above that baseline must
    // fit.
    EXPECT_LE(height - metrics.descent(), 73);
    EXPECT_EQ(about->OkButton().text(), "OK");
    for (QWidget* control : about->findChildren<QWidget*>())
        EXPECT_TRUE(about->rect().contains(control->geometry())) << control->objectName().toStdString();

    const Game before = GameValue();
    // Waits up to 10 s for gravity to change the game while About is open.
    EXPECT_TRUE(QTest::qWaitFor([&] { return GameValue() != before; }, 10000))
        << "no gravity step fell behind the About window";

    QTest::mouseClick(&about->OkButton(), Qt::LeftButton);
    // The closed window is removed by a deferred delete; sending those events now lets About()
    // read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window_->About(), nullptr);
}

TEST_F(MenuTest, ExitEndsAtOnceClosingTheOtherWindowsAndSavingNothing) {
    StartGame(3, 2);
    Trigger(MenuItem::About);
    Trigger(MenuItem::TopTen);
    ASSERT_NE(window_->About(), nullptr);
    ASSERT_NE(window_->Scores().Window(), nullptr);
    Trigger(MenuItem::Exit);
    // quits_ counts the quit requests the window makes: exactly one, and no question asked first.
    EXPECT_EQ(quits_, 1);
    EXPECT_EQ(questions_.size(), 0u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // a closed About window goes
    EXPECT_EQ(window_->About(), nullptr);
    EXPECT_EQ(window_->Scores().Window(), nullptr);
    // Exit during a game writes no scores file.
    EXPECT_FALSE(std::filesystem::exists(ScoresFile()));
}

}  // namespace
}  // namespace vorlek::ui::test
