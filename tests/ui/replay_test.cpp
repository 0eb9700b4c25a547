// A game played in the window and recorded replays to the same end, in the
// headless runner and in the window; a recording killed half way still
// replays up to its last event.
#include <signal.h>
#include <string.h>
#include <sys/resource.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "vorlek/recorded_game.h"
#include "window_fixture.h"

namespace vorlek::ui::test {
namespace {

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The state a recording holds after its last print, as the print shows it.
std::string RecordedState(const std::string& text) {
    std::string state;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line == "print") state.clear();
        if (line.starts_with("#= ")) state += line.substr(3) + '\n';
    }
    return state;
}

class ReplayTest : public WindowFixture {
  protected:
    ReplayTest() { openInSetUp_ = false; }

    void SetUp() override {
        WindowFixture::SetUp();
        Open();
        RecordInto(RecordingFile().toStdString());
    }

    QString RecordingFile() const { return dir_.filePath("game.vorlek"); }

    void Send(QEvent::Type type, Qt::Key key, bool autoRepeat = false) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        event.setTimestamp(++timestamp_);
        QApplication::sendEvent(window_.get(), &event);
    }
    void Tap(Qt::Key key) {
        Send(QEvent::KeyPress, key);
        Send(QEvent::KeyRelease, key);
    }
    // The gravity timer runs again after New Game and after a pause; the test's steps are its only firings.
    void HoldGravity() { window_->GravityTimer().stop(); }

    // Moves the falling square by steps columns, drops it, and steps it down
    // until the next piece comes or the game ends.
    void DropSquare(int steps, bool fast = false) {
        for (int i = 0; i < std::abs(steps); ++i) Tap(steps < 0 ? Qt::Key_Left : Qt::Key_Right);
        if (fast) Send(QEvent::KeyPress, Qt::Key_Down);
        HoldGravity();
        for (int i = 0; i < 30; ++i) {
            Step();
            if (GameValue().state.blockY[0] == 19 || !GameValue().timerEnabled) break;
        }
        if (fast) Send(QEvent::KeyRelease, Qt::Key_Down);
    }

    // A game with everything a recording must carry: options switched, key
    // auto-repeat, a fast drop, two rows, a pause, New Game answered No and
    // Yes, game over and a name typed into the table.
    void PlayAGame() {
        Trigger(MenuItem::AllLevels);
        Trigger(MenuItem::OneColour);
        QueueTypes({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        StartGame(1, 1);
        DropSquare(-2);
        DropSquare(0, true);
        DropSquare(2);
        // Right held down: repeats marked as such, and a pair the X server left unmarked.
        Send(QEvent::KeyPress, Qt::Key_Right);
        for (const bool marked : {true, true, false}) {
            const ulong stamp = ++timestamp_;
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), marked);
            release.setTimestamp(stamp);
            QApplication::sendEvent(window_.get(), &release);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), marked);
            press.setTimestamp(stamp);
            QApplication::sendEvent(window_.get(), &press);
        }
        Send(QEvent::KeyRelease, Qt::Key_Right);
        HandOnHeldRelease();
        DropSquare(0);
        ASSERT_EQ(Readout(Label::Rows).text(), "2");

        Trigger(MenuItem::Pause);
        Trigger(MenuItem::Pause);
        answer_ = false;
        Trigger(MenuItem::NewGame);
        ASSERT_EQ(questions_.size(), 1u);
        for (int i = 0; i < 20 && GameValue().timerEnabled; ++i) DropSquare(0);
        ASSERT_TRUE(Readout(Label::GameOver).isVisible());

        HighScoreWindow* scores = window_->Scores().Window();
        ASSERT_NE(scores, nullptr);
        ASSERT_TRUE(scores->NameBox().isVisible());
        // Typed as the keyboard sends it: QTest's own typing knows only ASCII.
        for (const QChar c : QString::fromUtf8("Zo\u00eb  J.")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&scores->NameBox(), &press);
        }
        QTest::mouseClick(&scores->OkButton(), Qt::LeftButton);
        ASSERT_NE(FileText(ScoresFile()).find("Zo\xeb  J."), std::string::npos) << "kept in the table's own code page";

        draws_.clear();
        QueueTypes({2, 3, 4, 5, 6});
        Trigger(MenuItem::NewGame);
        HoldGravity();
        DropSquare(1);
        answer_ = true;
        Trigger(MenuItem::NewGame);
        ASSERT_EQ(questions_.size(), 2u);
        HoldGravity();
        Step(3);
        Tap(Qt::Key_Up);
        Tap(Qt::Key_Left);
        HandOnHeldRelease();
    }

    ulong timestamp_ = 1000;
};

TEST_F(ReplayTest, AGamePlayedInTheWindowReplaysToTheSameEndInTheRunnerAndInTheWindow) {
    PlayAGame();
    const std::string endState = window_->StateText();
    const QImage endScreen = window_->View().grab().toImage();
    const std::vector<Cue> endCues = cues_;
    Trigger(MenuItem::Exit);
    ASSERT_EQ(quits_, 1);

    const std::string text = FileText(RecordingFile().toStdString());
    EXPECT_EQ(RecordedState(text), endState);
    EXPECT_NE(text.find("\n#scores \n"), std::string::npos) << "no table when the game began";
    EXPECT_TRUE(text.ends_with("menu mnuEnd\n"));

    const ProgramRun check = RunProgram(VORLEK_SCRIPT_PROGRAM, {"--check", RecordingFile()});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "replay matches\n");

    // The window shows the same game from the same table, in a scratch copy:
    // the player's table is left as the game left it.
    const std::string table = FileText(ScoresFile());
    Result<ReplayScript> script = ReadReplay(RecordingFile().toStdString());
    ASSERT_TRUE(script) << script.Reason();
    window_ = std::make_unique<MainWindow>(Hooks());
    window_->show();
    cues_.clear();
    window_->Watch(std::move(*script));
    EXPECT_EQ(window_->windowTitle(), "VORLEK Classic 2.0 - Replay");
    ASSERT_TRUE(QTest::qWaitFor([this] { return window_->Watched()->Finished(); }, 30000));
    EXPECT_EQ(window_->StateText(), endState);
    // The window says the show has ended; under that note, the same picture.
    QLabel& note = window_->View().ReplayStateLabel();
    EXPECT_TRUE(note.isVisible());
    EXPECT_EQ(note.text(), "Replay ended");
    note.hide();
    EXPECT_EQ(window_->View().grab().toImage(), endScreen);
    EXPECT_EQ(cues_, endCues);
    EXPECT_EQ(questions_.size(), 2u) << "the recorded answers, not the box";
    EXPECT_EQ(FileText(ScoresFile()), table);
    EXPECT_FALSE(window_->GravityTimer().isActive());
}

TEST_F(ReplayTest, ARecordingThatEndsAtTheCloseBoxChecksToo) {
    QueueTypes({3, 4});
    StartGame(3, 4);
    Step(2);
    Tap(Qt::Key_Up);
    Trigger(MenuItem::TopTen);
    window_->close();
    const ProgramRun check = RunProgram(VORLEK_SCRIPT_PROGRAM, {"--check", RecordingFile()});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.out, "replay matches\n");
}

TEST_F(ReplayTest, ARecordingThatCannotGoOnIsToldOnceTheGameIsOver) {
    QueueTypes({3, 3, 3});
    StartGame(3, 3);
    // From here the disk is full for the recording: a file size limit stands
    // in for it, lifted before anything else is written.
    const auto size = std::filesystem::file_size(RecordingFile().toStdString());
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit full{static_cast<rlim_t>(size), before.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &full);
    Step(2);
    const bool toldInPlay = window_->findChild<QMessageBox*>() != nullptr;
    for (int row = 1; row <= 17; ++row)
        for (int column = 1; column <= 7; ++column) GameValue().board[static_cast<std::size_t>(CellIndex(column, row))] = 0;
    for (int i = 0; i < 30 && !Readout(Label::GameOver).isVisible(); ++i) Step();
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(toldInPlay) << "nothing stops the game while it is played";
    ASSERT_TRUE(Readout(Label::GameOver).isVisible());
    QMessageBox* box = window_->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains("no longer being recorded")) << box->text().toStdString();
    const std::string text = FileText(RecordingFile().toStdString());
    EXPECT_EQ(text.size(), size) << "the recording ends at its last whole event";
    EXPECT_TRUE(text.ends_with("menu mnuNew\n")) << text;
}

// The window shows a recorded game while the player only watches, until New Game.
class WatchTest : public WindowFixture {
  protected:
    void Watch(const std::string& events) {
        const QString file = dir_.filePath("watched.vorlek");
        std::ofstream(file.toStdString(), std::ios::binary) << "# recorded by vorlek 2.0\n#scores \n" << events;
        Result<ReplayScript> script = ReadReplay(file.toStdString());
        ASSERT_TRUE(script) << script.Reason();
        window_->Watch(std::move(*script));
    }
};

TEST_F(WatchTest, ThePlayersKeysAndItemsDoNothingAndNewGameEndsTheShow) {
    // A game begins and its piece steps once; the next event is ten minutes on.
    Watch("at 0\nrnd 0.36 0.5\nmenu mnuNew\nat 0\ntick\nat 600000\ntick\n");
    ASSERT_TRUE(QTest::qWaitFor([this] { return GameValue().state.blockY[0] == 18; }, 5000));
    const Game shown = GameValue();
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &left);
    for (MenuItem item : {MenuItem::Pause, MenuItem::Sound, MenuItem::AllLevels, MenuItem::TopTen, MenuItem::About})
        Trigger(item);
    // Whatever the player's actions posted has been handled.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(GameValue(), shown);
    EXPECT_FALSE(window_->GravityTimer().isActive()) << "the recorded ticks move the piece";
    EXPECT_EQ(window_->Scores().Window(), nullptr);
    EXPECT_EQ(window_->About(), nullptr);

    QueueTypes({5, 6});
    Trigger(MenuItem::NewGame);
    EXPECT_EQ(window_->Watched(), nullptr);
    EXPECT_EQ(window_->windowTitle(), "VORLEK Classic 2.0");
    ASSERT_EQ(questions_.size(), 1u) << "the game shown was in progress";
    EXPECT_EQ(GameValue().state.pieceType, 5);
    EXPECT_TRUE(window_->GravityTimer().isActive());
    QApplication::sendEvent(window_.get(), &left);
    EXPECT_EQ(GameValue().state.blockX[0], 2);
    EXPECT_TRUE(window_->Item(MenuItem::Pause).isEnabled());
}

// A recorded game starts from the fresh marks, as the runner does, whatever
// the player keeps; the player's own come back when the show ends.
TEST_F(WatchTest, TheGameShownHasTheFreshMarksAndThePlayersComeBackAfter) {
    Trigger(MenuItem::OneColour);
    Trigger(MenuItem::AllLevels);
    window_.reset();
    Open();
    ASSERT_TRUE(window_->Item(MenuItem::OneColour).isChecked());
    Watch("at 0\nrnd 0.36 0.5\nmenu mnuNew\nat 0\ntick\nat 600000\ntick\n");
    ASSERT_TRUE(QTest::qWaitFor([this] { return GameValue().state.blockY[0] == 18; }, 5000));
    const GameState& state = GameValue().state;
    EXPECT_EQ(GameValue().board[static_cast<std::size_t>(CellIndex(state.blockX[0], state.blockY[0]))], 2)
        << "the T-shaped piece in its own colour";
    EXPECT_EQ(Readout(Label::Level).text(), "No level");
    EXPECT_TRUE(window_->Item(MenuItem::DifferentColours).isChecked());

    QueueTypes({5, 6});
    Trigger(MenuItem::NewGame);
    ASSERT_EQ(window_->Watched(), nullptr);
    EXPECT_TRUE(window_->Item(MenuItem::OneColour).isChecked());
    EXPECT_TRUE(window_->Item(MenuItem::AllLevels).isChecked());
    EXPECT_EQ(Readout(Label::Level).text(), "1");
    window_.reset();
    Open();
    EXPECT_TRUE(window_->Item(MenuItem::OneColour).isChecked()) << "the show changed what is kept";
}

TEST_F(WatchTest, TheNameEntryOfTheGameShownTakesNoTypingOfThePlayer) {
    // Squares in column 3 until the game ends; its entry is typed and then the show waits.
    std::string events = "at 0\nrnd";
    for (int i = 0; i < 12; ++i) events += " 0.07";
    events += "\nmenu mnuNew\nat 0\ntick 300\nat 0\ntype Ann\nat 600000\nok\n";
    Watch(events);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window_->Scores().Table().NameBoxText() == "Ann"; }, 5000));
    HighScoreWindow* scores = window_->Scores().Window();
    ASSERT_NE(scores, nullptr);
    QTest::keyClicks(&scores->NameBox(), "Bob");
    QTest::mouseClick(&scores->OkButton(), Qt::LeftButton);
    scores->close();
    EXPECT_EQ(scores->NameBox().text(), "Ann");
    EXPECT_TRUE(window_->Scores().Table().EntryPending());
    EXPECT_TRUE(scores->isVisible());
    EXPECT_FALSE(std::filesystem::exists(ScoresFile()));
}

TEST_F(WatchTest, NewGameAnsweredNoLeavesTheShowAsItWas) {
    Watch("at 0\nrnd 0.36 0.5\nmenu mnuNew\nat 0\ntick\nat 600000\ntick\n");
    ASSERT_TRUE(QTest::qWaitFor([this] { return GameValue().state.blockY[0] == 18; }, 5000));
    const Game shown = GameValue();
    answer_ = false;
    Trigger(MenuItem::NewGame);
    ASSERT_EQ(questions_.size(), 1u);
    ASSERT_NE(window_->Watched(), nullptr) << "still watching";
    EXPECT_EQ(window_->windowTitle(), "VORLEK Classic 2.0 - Replay");
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &left);
    EXPECT_EQ(GameValue(), shown) << "the player's keys still do not reach the game shown";
    EXPECT_FALSE(window_->Item(MenuItem::Pause).isEnabled());
}

TEST_F(WatchTest, AShowWithMuchToDoAtOnceLetsThePlayersEventsIn) {
    // Thousands of events due at the same moment.
    std::string events = "at 0\n";
    for (int i = 0; i < 200000; ++i) events += "key 0\nkeyup 0\n";
    Watch(events);
    bool reachedMidway = false;
    QTimer::singleShot(0, [&] { reachedMidway = !window_->Watched()->Finished(); });
    ASSERT_TRUE(QTest::qWaitFor([this] { return window_->Watched()->Finished(); }, 120000));
    EXPECT_TRUE(reachedMidway) << "an event posted after the show began waited for all of it";
}

TEST_F(WatchTest, ACutLastLineIsToldOnceEveryWholeLineHasBeenShown) {
    Watch("at 0\nrnd 0.36 0.5\nmenu mnuNew\nat 0\ntick\nat 0\nke");
    ASSERT_TRUE(QTest::qWaitFor([this] { return window_->Watched()->Finished(); }, 5000));
    EXPECT_EQ(GameValue().state.blockY[0], 18) << "the tick before the cut line";
    QMessageBox* box = window_->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains("line 9 is cut short: the recording's end is missing")) << box->text().toStdString();
}

// A recording one draw past the most that may wait for the game: the check
// of the file before the show cannot see it (only the game draws), so the
// show stops at that line and says why and where, as vorlek-script --check
// says it of the same file.
TEST_F(WatchTest, ALineThatCannotBeReplayedIsToldWithItsNumberAndWhyAsTheCheckTellsIt) {
    std::string events = "at 0\n";
    for (int draw = 0; draw <= 1 << 20; ++draw) events += "rnd 0.5\n";
    events += "menu mnuNew\n";
    Watch(events);
    const ProgramRun check = RunProgram(VORLEK_SCRIPT_PROGRAM, {"--check", dir_.filePath("watched.vorlek")});
    const std::string prefix = "vorlek-script: ";
    ASSERT_TRUE(check.err.starts_with(prefix + "line ")) << check.err;
    const std::string why = check.err.substr(prefix.size(), check.err.find('\n') - prefix.size());
    EXPECT_TRUE(why.starts_with("line " + std::to_string(3 + (1 << 20) + 1) + ": more than 1048576 draws wait"))
        << why;

    ASSERT_TRUE(QTest::qWaitFor([this] { return window_->Watched()->Finished(); }, 120000));
    QMessageBox* box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (box = window_->findChild<QMessageBox*>()) != nullptr; }, 10000));
    EXPECT_TRUE(box->text().contains(QString::fromStdString(why + "."))) << box->text().toStdString();
    EXPECT_EQ(window_->Watched()->Status(), "Replay ended");
}

TEST_F(WatchTest, ThePlayerSteersTheShowsSpeedAndPauseAndSeesItsEnd) {
    // A game that waits a minute for its second step, and then ends its show.
    Watch("at 0\nrnd 0.36 0.5\nmenu mnuNew\nat 0\ntick\nat 60000\ntick\n");
    ASSERT_TRUE(QTest::qWaitFor([this] { return GameValue().state.blockY[0] == 18; }, 5000));
    const auto press = [this](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(window_.get(), &event);
        return window_->windowTitle().toStdString();
    };
    struct Step {
        Qt::Key key;
        std::string title;
    };
    for (const Step& step : {Step{Qt::Key_Minus, "VORLEK Classic 2.0 - Replay"},
                             Step{Qt::Key_Plus, "VORLEK Classic 2.0 - Replay 2x"},
                             Step{Qt::Key_Plus, "VORLEK Classic 2.0 - Replay 4x"},
                             Step{Qt::Key_Plus, "VORLEK Classic 2.0 - Replay 8x"},
                             Step{Qt::Key_Plus, "VORLEK Classic 2.0 - Replay 8x"},
                             Step{Qt::Key_Minus, "VORLEK Classic 2.0 - Replay 4x"},
                             Step{Qt::Key_Space, "VORLEK Classic 2.0 - Replay paused"}})
        EXPECT_EQ(press(step.key), step.title);

    // Paused, the show's clock stands still however long the player waits.
    const long position = window_->Watched()->Position();
    EXPECT_FALSE(QTest::qWaitFor([&] { return window_->Watched()->Position() != position; }, 300));
    EXPECT_EQ(GameValue().state.blockY[0], 18);

    // Going on, the idle minute lasts a second at most (a quarter of it at 4x).
    EXPECT_EQ(press(Qt::Key_Space), "VORLEK Classic 2.0 - Replay 4x");
    ASSERT_TRUE(QTest::qWaitFor([this] { return window_->Watched()->Finished(); }, 20000));
    EXPECT_EQ(GameValue().state.blockY[0], 17);
    EXPECT_EQ(window_->windowTitle(), "VORLEK Classic 2.0 - Replay ended");
    const Game shown = GameValue();
    QCoreApplication::processEvents();
    EXPECT_EQ(GameValue(), shown) << "the last position stays until F2";
    ASSERT_NE(window_->Watched(), nullptr);
}

TEST(ReadReplay, RefusesWhatIsNotARecordedGameWithTheLineAndWhy) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"menu mnuNew\n", "line 1: not a game recorded by vorlek: the first line does not begin with '# recorded by vorlek'"},
        {"", "line 1: not a game recorded by vorlek: the first line does not begin with '# recorded by vorlek'"},
        {"# recorded by vorlek 2.0\n#scores 4\n", "line 2: the score file's bytes are not pairs of hex digits"},
        {"# recorded by vorlek 2.0\nat 0\nmenu mnuNew\nrow 1 00000000\n",
         "line 4: a recorded game sets up no position: only events, draws and prints"},
        {"# recorded by vorlek 2.0\r\nat 9\r\nat 8\r\n", "line 3: at 8 comes before the time of the event above it, at 9"},
        {"# recorded by vorlek 2.0\nat 0\nmenu mnuNew\n\nfly away\n", "line 5: unknown command 'fly'"},
    };
    const QTemporaryDir dir;
    const QString file = dir.filePath("game.vorlek");
    for (const Case& c : cases) {
        std::ofstream(file.toStdString(), std::ios::binary | std::ios::trunc) << c.text;
        const Result<ReplayScript> script = ReadReplay(file.toStdString());
        EXPECT_FALSE(script) << c.text;
        EXPECT_EQ(script.Reason(), c.error) << c.text;
    }
    // Lines after a recorded Exit are never run.
    std::ofstream(file.toStdString(), std::ios::binary | std::ios::trunc)
        << "# recorded by vorlek 2.0\nat 0\nmenu mnuEnd\nfly away\n";
    const Result<ReplayScript> read = ReadReplay(file.toStdString());
    EXPECT_TRUE(read) << read.Reason();
    const Result<ReplayScript> missing = ReadReplay(dir.filePath("missing.vorlek").toStdString());
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Reason(), "No such file or directory");
}

// Command lines the game refuses before any window opens, with one line and
// status 2, leaving every file as it was.
TEST(CommandLine, RefusesARecordingThatWouldReplaceAFileTheGameReadsOrFollowALink) {
    const QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const auto notes = folder / "notes.txt";
    const auto keep = folder / "keep.vorlek";
    const auto table = folder / "Scores.sys";
    std::ofstream(notes) << "my notes";
    std::ofstream(keep) << "# recorded by vorlek 2.0\n#scores \nat 0\nmenu mnuNew\n";
    std::ofstream(table) << "\"Ann\",\"5\"\r\n";
    std::filesystem::create_symlink(notes, folder / "link.vorlek");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    const QString t = QString::fromStdString(table.string());
    struct Case {
        QStringList arguments;
        std::string error;
    };
    const std::vector<Case> cases{
        {{"--scores", t, "--record", QString::fromStdString((folder / "link.vorlek").string())},
         "a symbolic link; not followed"},
        {{"--scores", t, "--replay", QString::fromStdString(keep.string()), "--record", QString::fromStdString(keep.string())},
         "the game reads that file; a recording would replace it"},
        {{"--scores", t, "--record", t}, "the game reads that file; a recording would replace it"},
        {{"--scores", t, "--record", QString::fromStdString((folder / "fifo").string())}, "not a regular file"},
        {{"--record", ""}, "vorlek: --record names no file"},
        {{"--replay", ""}, "vorlek: --replay names no file"},
        {{"--record", "a", "--record", "b"}, "vorlek: --record is given twice"},
        {{"--scores", t, "--scores", t}, "vorlek: --scores is given twice"},
        {{"--replay"}, "vorlek: no file after --replay"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunProgram(VORLEK_PROGRAM, c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.error.starts_with("vorlek:") ? 2 : 1) << run.err;
    }
    EXPECT_EQ(FileText(notes), "my notes");
    EXPECT_EQ(FileText(keep), "# recorded by vorlek 2.0\n#scores \nat 0\nmenu mnuNew\n");
    EXPECT_EQ(FileText(table), "\"Ann\",\"5\"\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "a"));
}

TEST(CommandLine, HelpNamesTheTableTheOptionsChooseByItsOwnBytes) {
    const QTemporaryDir dir;
    // A name that is not UTF-8 names its own file, not one with a replacement character.
    const QByteArray name = QFile::encodeName(dir.path()) + "/sc-\xff.sys";
    QProcess process;
    // QProcess takes text; the bytes go through a shell to stay bytes.
    process.start("/bin/sh", {"-c", "exec \"$0\" --scores \"$(printf '%s/sc-\\377.sys' \"$1\")\" --help", VORLEK_PROGRAM,
                              dir.path()});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    const QByteArray out = process.readAllStandardOutput();
    EXPECT_TRUE(out.contains("High scores: " + name + "\n")) << out.toStdString();
}

// The scratch folders of a check and of a replay go with a SIGTERM, SIGINT or
// SIGHUP (the terminal that started it closes).
TEST(ScratchFolders, GoWhenTheProgramIsToldToEnd) {
    const QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    std::filesystem::create_directory(folder / "tmp");
    // A check long enough to be caught in the middle, and a replay that waits ten minutes.
    {
        std::ofstream game(folder / "long.vorlek", std::ios::binary);
        game << "# recorded by vorlek 2.0\n#scores 2241222c2231220d0a\nat 0\nrnd 0.36 0.5\nmenu mnuNew\n";
        for (int i = 0; i < 3000000; ++i) game << "key 37\n";
        game << "at 600000\ntick\n";
    }
    const auto scratch = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder / "tmp"))
            if (entry.path().filename().string().starts_with("vorlek-")) names.push_back(entry.path().filename());
        return names;
    };
    struct Case {
        QString program;
        QStringList arguments;
        int signal;
    };
    const QString recording = QString::fromStdString((folder / "long.vorlek").string());
    for (const Case& c : {Case{VORLEK_SCRIPT_PROGRAM, {"--check", recording}, SIGTERM},
                          Case{VORLEK_SCRIPT_PROGRAM, {"--check", recording}, SIGINT},
                          Case{VORLEK_SCRIPT_PROGRAM, {"--check", recording}, SIGHUP},
                          Case{VORLEK_PROGRAM, {"--replay", recording}, SIGTERM},
                          Case{VORLEK_PROGRAM, {"--replay", recording}, SIGHUP}}) {
        SCOPED_TRACE(c.program.toStdString() + " " + strsignal(c.signal));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", QString::fromStdString((folder / "tmp").string()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.start(c.program, c.arguments);
        ASSERT_TRUE(program.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scratch().empty() || program.state() == QProcess::NotRunning; }, 60000));
        ASSERT_EQ(program.state(), QProcess::Running) << "ended before its scratch folder could be seen";
        ::kill(static_cast<pid_t>(program.processId()), c.signal);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << "ends as the signal ends it";
        EXPECT_EQ(scratch(), std::vector<std::string>{}) << c.program.toStdString();
    }
}

// A signal that comes just as a check's scratch folder appears, while the
// check writes its table into it: the folder is on the list of those to
// remove before anything can see it, and nothing is written into it once the
// signal has come, so it is gone when the program has ended, every time.
TEST(ScratchFolders, GoWhenTheSignalComesAsTheyAppear) {
    const QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    {
        std::ofstream game(folder / "game.vorlek", std::ios::binary);
        game << "# recorded by vorlek 2.0\n#scores ";
        for (int i = 0; i < 10; ++i) game << "22416e6e6f6e796d6f7573222c2230220d0a";  // "Anonymous","0"
        game << "\nat 0\nrnd 0.36 0.5\nmenu mnuNew\nat 10\ntick\n";
    }
    const QString recording = QString::fromStdString((folder / "game.vorlek").string());
    for (int run = 0; run < 60; ++run) {
        SCOPED_TRACE(run);
        const std::filesystem::path tmp = folder / ("tmp" + std::to_string(run));
        std::filesystem::create_directory(tmp);
        const auto scratch = [&] {
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(tmp)) names.push_back(entry.path().filename());
            return names;
        };
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", QString::fromStdString(tmp.string()));
        program.setProcessEnvironment(environment);
        program.start(VORLEK_SCRIPT_PROGRAM, {"--check", recording});
        ASSERT_TRUE(program.waitForStarted());
        const auto pid = static_cast<pid_t>(program.processId());
        // Whether the program has ended: it is gone, or a zombie that QProcess has not reaped yet.
        const auto ended = [pid] {
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            return !std::getline(stat, line) || line.substr(line.rfind(')') + 1).starts_with(" Z");
        };
        // As soon as it shows, or never, for a program that ended first.
        while (scratch().empty() && !ended()) {
        }
        ::kill(pid, SIGHUP);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(scratch(), std::vector<std::string>{});
    }
}

// The game's event lines of a script, without times, draws and comments.
std::vector<std::string> Events(const std::string& script) {
    std::vector<std::string> events;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        const std::string word = line.substr(0, line.find(' '));
        if (word == "tick" || word == "key" || word == "keyup" || word == "menu" || word == "type" || word == "ok" ||
            word == "close")
            events.push_back(line);
    }
    return events;
}

// The script up to and with its nth event.
std::string UpToEvent(const std::string& script, std::size_t n) {
    std::istringstream lines(script);
    std::string kept;
    std::size_t events = 0;
    for (std::string line; events < n && std::getline(lines, line);) {
        kept += line + '\n';
        events += Events(line).size();
    }
    return kept;
}

TEST(Recording, KilledInTheMiddleOfAGameReplaysUpToItsLastEvent) {
    // A recorded game shown and recorded anew by the program, ten minutes
    // long: however slow the machine, the kill comes long before its end.
    std::string source = "# recorded by vorlek 2.0\n#scores \nat 0\nrnd 0.36 0.5\nmenu mnuNew\n";
    for (int i = 1; i <= 30000; ++i) {
        source += "at " + std::to_string(20 * i) + '\n';
        source += i % 7 == 0 ? "key 39\nat " + std::to_string(20 * i) + "\nkeyup 39\n" : "tick\n";
    }
    const QTemporaryDir dir;
    const QString shown = dir.filePath("shown.vorlek");
    const QString recorded = dir.filePath("recorded.vorlek");
    std::ofstream(shown.toStdString(), std::ios::binary) << source;

    QProcess program;
    program.start(VORLEK_PROGRAM,
                  {"--replay", shown, "--record", recorded, "--scores", dir.filePath("Scores.sys")});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Events(FileText(recorded.toStdString())).size() >= 40; }, 30000))
        << FileText(recorded.toStdString());
    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    ASSERT_TRUE(program.waitForFinished());

    const std::string text = FileText(recorded.toStdString());
    const std::vector<std::string> events = Events(text);
    ASSERT_LT(events.size(), Events(source).size()) << "killed before the end";
    // The shown game is an older recording, whose keys are codes; the new one names them.
    std::vector<std::string> sourceEvents = Events(source);
    for (std::string& event : sourceEvents)
        if (event.ends_with(" 39")) event.replace(event.size() - 2, 2, "Right");
    EXPECT_EQ(events, std::vector<std::string>(sourceEvents.begin(), sourceEvents.begin() + events.size()));

    // Both, run to that event, end in the same state.
    const QString cut = dir.filePath("cut.vorlek");
    std::ofstream(cut.toStdString(), std::ios::binary) << UpToEvent(source, events.size()) << "print\n";
    std::ofstream(recorded.toStdString(), std::ios::binary | std::ios::app) << "print\n";
    const ProgramRun fromRecording = RunProgram(VORLEK_SCRIPT_PROGRAM, {"--scores", dir.filePath("a.sys"), recorded});
    const ProgramRun fromSource = RunProgram(VORLEK_SCRIPT_PROGRAM, {"--scores", dir.filePath("b.sys"), cut});
    EXPECT_EQ(fromRecording.status, 0) << fromRecording.err;
    EXPECT_EQ(fromSource.status, 0) << fromSource.err;
    EXPECT_EQ(fromRecording.out, fromSource.out);
    EXPECT_NE(fromRecording.out.find("board"), std::string::npos);
}

}  // namespace
}  // namespace vorlek::ui::test
