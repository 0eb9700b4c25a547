// Pause When Away: a game in progress waits, as F3 makes it wait, while the
// player cannot see it; it never resumes by itself. Also the keys that pause
// and end: P next to F3, Ctrl+Q for Exit.
#include <functional>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QTest>

#include "window_fixture.h"

namespace vorlek::ui::test {
namespace {

class AwayTest;

struct AwayCase {
    std::string name;
    std::function<void(AwayTest&)> turnAway;
    std::function<void(AwayTest&)> comeBack;
};

void PrintTo(const AwayCase& c, std::ostream* out) { *out << c.name; }

class AwayTest : public WindowFixture, public ::testing::WithParamInterface<AwayCase> {
  public:
    MainWindow& Window() { return *window_; }
    void Choose(MenuItem item) { Trigger(item); }
    bool Paused() {
        return GameValue().paused && Readout(Label::Paused).isVisible() && window_->Item(MenuItem::Pause).isChecked() &&
               !GameValue().timerEnabled;
    }
    bool Running() {
        return !GameValue().paused && !Readout(Label::Paused).isVisible() &&
               !window_->Item(MenuItem::Pause).isChecked() && GameValue().timerEnabled;
    }
};

// Qt tells the window that another program has the keyboard by the
// application's state; the offscreen platform has no other program, so the
// tests say it as Qt would.
void OtherProgramTakesFocus(AwayTest&) { emit qApp->applicationStateChanged(Qt::ApplicationInactive); }
void FocusComesBack(AwayTest&) { emit qApp->applicationStateChanged(Qt::ApplicationActive); }

std::vector<AwayCase> AwayCases() {
    return {
        {"Minimised", [](AwayTest& t) { t.Window().showMinimized(); }, [](AwayTest& t) { t.Window().showNormal(); }},
        {"AnotherProgramTakesTheFocus", OtherProgramTakesFocus, FocusComesBack},
        {"AboutOpened", [](AwayTest& t) { t.Choose(MenuItem::About); },
         [](AwayTest& t) { QTest::mouseClick(&t.Window().About()->OkButton(), Qt::LeftButton); }},
        {"TopTenOpened", [](AwayTest& t) { t.Choose(MenuItem::TopTen); },
         [](AwayTest& t) { QTest::mouseClick(&t.Window().Scores().Window()->OkButton(), Qt::LeftButton); }},
    };
}

TEST_P(AwayTest, AGameInProgressPausesAndWaitsUntilThePlayerResumesIt) {
    StartGame(3, 2);
    GetParam().turnAway(*this);
    EXPECT_TRUE(Paused());
    GetParam().comeBack(*this);
    EXPECT_TRUE(Paused()) << "it resumed by itself";
    QTest::keyClick(window_.get(), Qt::Key_F3);
    EXPECT_TRUE(Running());
}

TEST_P(AwayTest, NothingPausesWhenTheItemIsOff) {
    window_->PauseWhenAwayItem().trigger();
    StartGame(3, 2);
    GetParam().turnAway(*this);
    EXPECT_TRUE(Running());
}

TEST_P(AwayTest, APausedGameStaysPausedAndNoGameStaysIdle) {
    GetParam().turnAway(*this);
    EXPECT_TRUE(GameValue().state.gameIdle);
    EXPECT_FALSE(GameValue().paused);
    GetParam().comeBack(*this);
    StartGame(3, 2);
    Trigger(MenuItem::Pause);
    GetParam().turnAway(*this);
    EXPECT_TRUE(Paused()) << "turning away resumed a paused game";
}

INSTANTIATE_TEST_SUITE_P(Ways, AwayTest, ::testing::ValuesIn(AwayCases()),
                         [](const ::testing::TestParamInfo<AwayCase>& info) { return info.param.name; });

class AwayWhileAskedTest : public WindowFixture {
  protected:
    // The player turns to another program while the New Game box waits.
    void AnswerAfterTurningAway(bool yes) {
        openInSetUp_ = false;
        Surroundings hooks = Hooks();
        hooks.confirm = [yes](QWidget*, const QString&, const QString&) {
            emit qApp->applicationStateChanged(Qt::ApplicationInactive);
            return yes;
        };
        window_ = std::make_unique<MainWindow>(std::move(hooks));
        window_->show();
        StartGame(3, 2);
        Step(2);
        QueueTypes({4, 5});
        Trigger(MenuItem::NewGame);
    }
};

TEST_F(AwayWhileAskedTest, APauseThatStartsWhileTheBoxIsOpenSurvivesItsNo) {
    AnswerAfterTurningAway(false);
    EXPECT_TRUE(GameValue().paused);
    EXPECT_EQ(GameValue().state.pieceType, 3) << "No kept the game";
    EXPECT_TRUE(window_->Item(MenuItem::Pause).isChecked());
}

TEST_F(AwayWhileAskedTest, YesStartsTheNewGameRunning) {
    AnswerAfterTurningAway(true);
    EXPECT_EQ(GameValue().state.pieceType, 4);
    EXPECT_FALSE(GameValue().paused);
    EXPECT_TRUE(GameValue().timerEnabled);
}

using PauseKeysTest = AwayTest;

TEST_F(PauseKeysTest, PPausesAndResumesLikeF3AndThePauseItemShowsIt) {
    StartGame(3, 2);
    QTest::keyClick(window_.get(), Qt::Key_P);
    EXPECT_TRUE(Paused());
    QTest::keyClick(window_.get(), Qt::Key_P);
    EXPECT_TRUE(Running());
    QTest::keyClick(window_.get(), Qt::Key_F3);
    EXPECT_TRUE(Paused());
    Trigger(MenuItem::Pause);
    EXPECT_TRUE(Running());
    // Before a game the item has nothing to show, though Qt turns a clicked check item over.
    window_.reset();
    Open();
    Trigger(MenuItem::Pause);
    EXPECT_FALSE(window_->Item(MenuItem::Pause).isChecked());
}

TEST_F(PauseKeysTest, CtrlQEndsTheProgramAndIsNoOneCellKey) {
    StartGame(3, 2);
    window_->activateWindow();
    ASSERT_TRUE(WaitUntilActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits_, 1);
    EXPECT_EQ(GameValue().state.pieceType, 3);
}

}  // namespace
}  // namespace vorlek::ui::test
