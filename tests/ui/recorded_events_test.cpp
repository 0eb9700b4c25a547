// Every kind of event the window hands to the game goes into the recording,
// and the recording replays to the window's end in the headless runner: one
// named case per kind, every menu item among them, so that an event the
// window handles but does not record fails a test by its name.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>

#include "vorlek/script_names.h"
#include "wave_cues.h"
#include "program_files.h"
#include "window_fixture.h"

namespace vorlek::ui::test {
namespace {

class RecordedEventsTest;

struct EventCase {
    std::string name;
    std::function<void(RecordedEventsTest&)> play;
    std::string line;  // the line the event is recorded as
};

void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }

class RecordedEventsTest : public WindowFixture, public ::testing::WithParamInterface<EventCase> {
  public:
    void SetUp() override {
        WindowFixture::SetUp();
        RecordInto(File());
    }

    std::filesystem::path File() const { return std::filesystem::path(dir_.path().toStdString()) / "game.vorlek"; }
    std::string Text() const {
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool Recorded(const std::string& line) const { return ("\n" + Text()).find("\n" + line + "\n") != std::string::npos; }

    void Key(QEvent::Type type, Qt::Key key) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), false);
        event.setTimestamp(++timestamp_);
        QApplication::sendEvent(window_.get(), &event);
    }
    void Play() {
        StartGame(1, 1);
        Step(2);
    }
    // Plays until the game is over, by events only: the high-score window waits for a name.
    void EndTheGame() {
        StartGame(1, 1);
        StepUntilOver();
        ASSERT_TRUE(Readout(Label::GameOver).isVisible());
        ASSERT_NE(window_->Scores().Window(), nullptr);
    }
    HighScoreWindow& Scores() { return *window_->Scores().Window(); }

    bool& Answer() { return answer_; }
    MainWindow& Window() { return *window_; }
    void Choose(MenuItem item) { Trigger(item); }

  private:
    ulong timestamp_ = 1000;
};

std::vector<EventCase> Cases() {
    std::vector<EventCase> cases{
        {"KeyDown", [](RecordedEventsTest& t) { t.Play(), t.Key(QEvent::KeyPress, Qt::Key_Left); }, "key Left"},
        {"KeyUp",
         [](RecordedEventsTest& t) {
             t.Play();
             t.Key(QEvent::KeyPress, Qt::Key_Down);
             t.Key(QEvent::KeyRelease, Qt::Key_Down);
             // The release is held back a moment, in case the key repeats.
             ASSERT_TRUE(QTest::qWaitFor([&] { return t.Recorded("keyup Down"); }, 10000));
         },
         "keyup Down"},
        {"GravityTick", [](RecordedEventsTest& t) { t.Play(); }, "tick"},
        {"AnswerNo",
         [](RecordedEventsTest& t) {
             t.Play();
             t.Answer() = false;
             t.Choose(MenuItem::NewGame);
         },
         "answer no"},
        {"AnswerYes",
         [](RecordedEventsTest& t) {
             t.Play();
             t.Choose(MenuItem::NewGame);
         },
         "answer yes"},
        {"TypeName",
         [](RecordedEventsTest& t) {
             t.EndTheGame();
             QTest::keyClicks(&t.Scores().NameBox(), "Ann");
         },
         "type Ann"},
        {"PressOk",
         [](RecordedEventsTest& t) {
             t.EndTheGame();
             QTest::mouseClick(&t.Scores().OkButton(), Qt::LeftButton);
         },
         "ok"},
        {"OfferedLastName",
         [](RecordedEventsTest& t) {
             t.EndTheGame();
             QTest::keyClicks(&t.Scores().NameBox(), "Zed");
             QTest::mouseClick(&t.Scores().OkButton(), Qt::LeftButton);
             t.EndTheGame();
             ASSERT_TRUE(QTest::qWaitFor([&] { return t.Scores().NameBox().text() == "Zed"; }, 10000));
             QTest::mouseClick(&t.Scores().OkButton(), Qt::LeftButton);
         },
         "type Zed"},
        {"PressCloseBox",
         [](RecordedEventsTest& t) {
             t.EndTheGame();
             t.Scores().close();
         },
         "close"},
        {"EnterInTopTen",
         [](RecordedEventsTest& t) {
             t.Play();
             t.Choose(MenuItem::TopTen);
             QTest::keyClick(&t.Scores(), Qt::Key_Return);
         },
         "ok"},
        {"EscapeInTopTen",
         [](RecordedEventsTest& t) {
             t.Play();
             t.Choose(MenuItem::TopTen);
             QTest::keyClick(&t.Scores(), Qt::Key_Escape);
         },
         "close"},
        // A pause the window makes by itself is recorded as the Pause it is.
        {"Minimised",
         [](RecordedEventsTest& t) {
             t.Play();
             t.Window().showMinimized();
         },
         "menu mnuPause"},
        {"FocusLost",
         [](RecordedEventsTest& t) {
             t.Play();
             emit qApp->applicationStateChanged(Qt::ApplicationInactive);
         },
         "menu mnuPause"},
        {"PauseKeyP",
         [](RecordedEventsTest& t) {
             t.Play();
             t.Key(QEvent::KeyPress, Qt::Key_P);
             t.Key(QEvent::KeyRelease, Qt::Key_P);
         },
         "menu mnuPause"},
        {"CtrlQ",
         [](RecordedEventsTest& t) {
             t.Play();
             t.Window().activateWindow();
             ASSERT_TRUE(WaitUntilActive(&t.Window()));
             QTest::keyClick(&t.Window(), Qt::Key_Q, Qt::ControlModifier);
         },
         "menu mnuEnd"},
    };
    // Every item of the menu bar, but Exit, which ends every case.
    for (const MenuEntry& entry : MenuEntries()) {
        if (entry.item == MenuItem::Exit) continue;
        const std::string word(script::NameOf(entry.item));
        cases.push_back({"Menu_" + word,
                         [item = entry.item](RecordedEventsTest& t) {
                             t.Play();
                             t.Choose(item);
                         },
                         "menu " + word});
    }
    return cases;
}

TEST_P(RecordedEventsTest, IsRecordedAndReplaysToTheSameEnd) {
    GetParam().play(*this);
    if (HasFatalFailure()) return;
    if (quits_ == 0) Trigger(MenuItem::Exit);
    const std::string text = Text();
    EXPECT_TRUE(Recorded(GetParam().line)) << "no line '" << GetParam().line << "' in:\n" << text;
    const ProgramRun check = RunProgram(VORLEK_SCRIPT_PROGRAM, {"--check", QString::fromStdString(File().string())});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "replay matches\n") << text;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, RecordedEventsTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<EventCase>& info) { return info.param.name; });

// A key is one event: Return or Enter in the name box is one OK in the
// recording, which replays to the same end.
TEST_F(RecordedEventsTest, OneReturnInTheNameBoxIsOneOk) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        EndTheGame();
        if (HasFatalFailure()) return;
        QTest::keyClicks(&Scores().NameBox(), "Ann");
        QTest::keyClick(&Scores().NameBox(), key);
    }
    Trigger(MenuItem::Exit);
    const std::string text = Text();
    std::size_t oks = 0;
    for (std::size_t at = 0; (at = ("\n" + text).find("\nok\n", at)) != std::string::npos; ++at) ++oks;
    EXPECT_EQ(oks, 2u) << text;
    const ProgramRun check = RunProgram(VORLEK_SCRIPT_PROGRAM, {"--check", QString::fromStdString(File().string())});
    EXPECT_EQ(check.out, "replay matches\n") << text;
}

// Each cue's wave is there for the program to play: a cue with no wave, or a
// wave that the asset generator does not make, fails here by its name.
TEST(WaveFiles, EveryCueHasItsWaveBesideTheProgramAndInTheAssets) {
    for (const Cue cue : AllValues<Cue, kCueCount>()) {
        const std::string wave(WaveFile(cue));
        SCOPED_TRACE(std::string(script::NameOf(cue)) + ": " + wave);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(VORLEK_ASSETS_DIR) / "sound" / wave));
        EXPECT_TRUE(std::filesystem::is_regular_file(
            std::filesystem::path(std::filesystem::path(VORLEK_PROGRAM).parent_path()) / "sound" / wave));
    }
}

}  // namespace
}  // namespace vorlek::ui::test
