// Keys reach the engine by its key codes, and a held key reaches it as
// repeated key-downs with a single key-up at the real release.
#include <QKeyEvent>
#include <QTest>

#include "key_input.h"
#include "window_fixture.h"

namespace vorlek::ui::test {
namespace {

TEST(EngineKeyCode, GivesTheEngineItsCodesAndNoArrowForSymbols) {
    struct Case {
        int qtKey;
        int code;
    };
    for (const Case& c : {Case{Qt::Key_Left, 37}, Case{Qt::Key_Up, 38}, Case{Qt::Key_Right, 39}, Case{Qt::Key_Down, 40},
                          Case{Qt::Key_Q, 81}, Case{Qt::Key_A, 65}, Case{Qt::Key_7, 55}, Case{Qt::Key_F2, 113},
                          Case{Qt::Key_Space, 32}, Case{Qt::Key_Escape, 27},
                          // Symbols whose Qt codes equal the arrows' and Q's codes.
                          Case{Qt::Key_Percent, 0}, Case{Qt::Key_Ampersand, 0}, Case{Qt::Key_Apostrophe, 0},
                          Case{Qt::Key_ParenLeft, 0}, Case{Qt::Key_Aacute, 0}}) {
        EXPECT_EQ(EngineKeyCode(c.qtKey), c.code) << "Qt key " << c.qtKey;
    }
}

class HeldKeyTest : public WindowFixture {
  protected:
    void Send(QEvent::Type type, Qt::Key key, bool autoRepeat, ulong timestamp) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(window_.get(), &event);
    }
    // The X server's report of a held key between two presses: a release and a press.
    void RepeatPair(Qt::Key key, bool markedAutoRepeat, ulong timestamp) {
        Send(QEvent::KeyRelease, key, markedAutoRepeat, timestamp);
        Send(QEvent::KeyPress, key, markedAutoRepeat, timestamp);
    }
    static void LetHeldReleasesPass() { QTest::qWait(3 * KeyRepeatFilter::kHoldBack.count()); }
};

TEST_F(HeldKeyTest, AHeldArrowRepeatsItsStepAndLeavesTheFastDropOn) {
    StartGame(3, 2);
    Step(2);  // block 0 in column 3, row 17
    Send(QEvent::KeyPress, Qt::Key_Down, false, 1000);
    ASSERT_EQ(game().state.FastDrop, True);
    ASSERT_EQ(window_->Timer1().interval(), 1);

    // Right held: repeats marked auto-repeat, then unmarked ones with equal time stamps.
    Send(QEvent::KeyPress, Qt::Key_Right, false, 1100);
    RepeatPair(Qt::Key_Right, true, 1130);
    RepeatPair(Qt::Key_Right, false, 1160);
    LetHeldReleasesPass();
    EXPECT_EQ(game().state.BlockX[0], 6);  // three key-downs, three steps
    EXPECT_EQ(game().state.FastDrop, True) << "a key-up reached the engine while the keys were held";

    Send(QEvent::KeyRelease, Qt::Key_Right, false, 1200);
    EXPECT_EQ(game().state.FastDrop, True) << "the real release is held back briefly";
    LetHeldReleasesPass();
    EXPECT_EQ(game().state.FastDrop, False) << "the real release is a key-up";
}

TEST_F(HeldKeyTest, AHeldDownKeyStartsTheFastDropOnceAndEndsItAtTheRealRelease) {
    StartGame(3, 2);
    Send(QEvent::KeyPress, Qt::Key_Down, false, 2000);
    window_->Timer1().setInterval(500);  // marks what a second fast-drop start would undo
    for (int i = 1; i <= 6; ++i) RepeatPair(Qt::Key_Down, i % 2 == 0, 2000 + 30 * static_cast<ulong>(i));
    LetHeldReleasesPass();
    EXPECT_EQ(game().state.FastDrop, True);
    EXPECT_EQ(window_->Timer1().interval(), 500) << "a repeated key-down restarted the fast drop";

    Send(QEvent::KeyRelease, Qt::Key_Down, false, 2200);
    LetHeldReleasesPass();
    EXPECT_EQ(game().state.FastDrop, False);
    Send(QEvent::KeyPress, Qt::Key_Down, false, 2300);  // pressed anew: a fast drop again
    EXPECT_EQ(window_->Timer1().interval(), 1);
}

TEST_F(HeldKeyTest, AReleaseFollowedByAnotherKeyIsAKeyUpAtOnce) {
    StartGame(3, 2);
    Step(2);
    Send(QEvent::KeyPress, Qt::Key_Down, false, 3000);
    Send(QEvent::KeyRelease, Qt::Key_Down, false, 3100);
    Send(QEvent::KeyPress, Qt::Key_Left, false, 3100);  // same moment, another key
    EXPECT_EQ(game().state.FastDrop, False);
    EXPECT_EQ(game().state.BlockX[0], 2);
}

}  // namespace
}  // namespace vorlek::ui::test
