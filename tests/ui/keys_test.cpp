// Keys reach the engine by its key codes, and a held key reaches it as
// repeated key-downs with a single key-up at the real release.
#include <string_view>

#include <QKeyEvent>
#include <QKeySequence>
#include <QRegularExpression>
#include <QTest>

#include "game_keys.h"
#include "key_input.h"
#include "window_fixture.h"

namespace vorlek::ui::test {
namespace {

TEST(PlayerKeys, GiveTheGameItsKeysAndNoArrowForSymbols) {
    struct Case {
        int qtKey;
        Key key;
    };
    const PlayerKeys keys;
    for (const Case& c : {Case{Qt::Key_Left, Key::Left}, Case{Qt::Key_Up, Key::Up}, Case{Qt::Key_Right, Key::Right},
                          Case{Qt::Key_Down, Key::Down}, Case{Qt::Key_Q, Key::Q}, Case{Qt::Key_A, Key::Other},
                          Case{Qt::Key_7, Key::Other}, Case{Qt::Key_F2, Key::Other}, Case{Qt::Key_Space, Key::Other},
                          Case{Qt::Key_Escape, Key::Other},
                          // The pause's key is no game key: it is the Pause item's.
                          Case{Qt::Key_P, Key::Other},
                          // Symbols whose Qt codes equal the arrows' and Q's codes on the other platform.
                          Case{Qt::Key_Percent, Key::Other}, Case{Qt::Key_Ampersand, Key::Other},
                          Case{Qt::Key_Apostrophe, Key::Other}, Case{Qt::Key_ParenLeft, Key::Other},
                          Case{Qt::Key_Aacute, Key::Other}}) {
        EXPECT_EQ(keys.GameKeyOf(c.qtKey), c.key) << "Qt key " << c.qtKey;
    }
    // Keys of the player's own: the game's own arrow plays nothing once another key has its action.
    PlayerKeys own;
    own.Set(KeyAction::Left, Qt::Key_A);
    own.Set(KeyAction::Q, Qt::Key_Left);
    own.Set(KeyAction::Pause, Qt::Key_Space);
    EXPECT_EQ(own.GameKeyOf(Qt::Key_A), Key::Left);
    EXPECT_EQ(own.GameKeyOf(Qt::Key_Left), Key::Q);
    EXPECT_EQ(own.GameKeyOf(Qt::Key_Q), Key::Other);
    EXPECT_EQ(own.ActionOf(Qt::Key_Space), KeyAction::Pause);
    EXPECT_EQ(own.ActionOf(Qt::Key_P), std::nullopt);
}

// A key the table offers is told of where the player reads of the keys: its
// name stands in the help's line, and About's line given for it has a place
// for each key it tells, which About fills with the player's keys.
TEST(GameKeys, EachIsToldInTheHelpAndInAbout) {
    for (const GameKey& k : kGameKeys) {
        const QString name = QKeySequence(k.key).toString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(PlayerKeys().GameKeyOf(k.key), k.action);
        EXPECT_TRUE(QString::fromUtf8(k.helpLine).split(QRegularExpression("[ ,;]+"), Qt::SkipEmptyParts).contains(name))
            << k.helpLine;
    }
    for (std::size_t i = 0; i < kKeyActionCount; ++i) {
        const char* line = AboutLineOf(static_cast<KeyAction>(i));
        int told = 0;
        for (std::size_t j = 0; j < kKeyActionCount; ++j) told += std::string_view(AboutLineOf(static_cast<KeyAction>(j))) == line;
        EXPECT_EQ(QString::fromUtf8(line).count(QRegularExpression("%[1-9]")), told) << line;
    }
}

// The pad presses the player's keys for the game's keys in the game's
// window, and its shortcuts everywhere.
TEST(KeyOfPad, PressesThePlayersKeys) {
    PlayerKeys own;
    own.Set(KeyAction::Left, Qt::Key_A);
    own.Set(KeyAction::Up, Qt::Key_W);
    EXPECT_EQ(KeyOfPad(kDpadLeft, true, own), Qt::Key_A);
    EXPECT_EQ(KeyOfPad(kButtonA, true, own), Qt::Key_W);
    EXPECT_EQ(KeyOfPad(kDpadRight, true, own), Qt::Key_Right);
    EXPECT_EQ(KeyOfPad(kButtonA, false, own), Qt::Key_Return);
    EXPECT_EQ(KeyOfPad(kStart, true, own), Qt::Key_F3);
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
    // Waits for the real release's key-up, which comes at the end of the hold-back.
    bool AwaitFastDropEnd() {
        return QTest::qWaitFor([&] { return !GameValue().state.fastDrop; }, 10000);
    }
};

TEST_F(HeldKeyTest, AHeldArrowRepeatsItsStepAndLeavesTheFastDropOn) {
    StartGame(3, 2);
    Step(2);  // block 0 in column 3, row 17
    Send(QEvent::KeyPress, Qt::Key_Down, false, 1000);
    ASSERT_TRUE(GameValue().state.fastDrop);
    ASSERT_EQ(window_->GravityTimer().interval(), 1);

    // Right held: repeats marked auto-repeat, then unmarked ones with equal time stamps.
    Send(QEvent::KeyPress, Qt::Key_Right, false, 1100);
    RepeatPair(Qt::Key_Right, true, 1130);
    RepeatPair(Qt::Key_Right, false, 1160);
    HandOnHeldRelease();  // a release of the pairs still held back would reach the engine now
    EXPECT_EQ(GameValue().state.blockX[0], 6);  // three key-downs, three steps
    EXPECT_TRUE(GameValue().state.fastDrop) << "a key-up reached the engine while the keys were held";

    Send(QEvent::KeyRelease, Qt::Key_Right, false, 1200);
    EXPECT_TRUE(GameValue().state.fastDrop) << "the real release is held back briefly";
    EXPECT_TRUE(AwaitFastDropEnd()) << "the real release is a key-up";
}

TEST_F(HeldKeyTest, AHeldDownKeyStartsTheFastDropOnceAndEndsItAtTheRealRelease) {
    StartGame(3, 2);
    Send(QEvent::KeyPress, Qt::Key_Down, false, 2000);
    window_->GravityTimer().setInterval(500);  // marks what a second fast-drop start would undo
    for (int i = 1; i <= 6; ++i) RepeatPair(Qt::Key_Down, i % 2 == 0, 2000 + 30 * static_cast<ulong>(i));
    HandOnHeldRelease();
    EXPECT_TRUE(GameValue().state.fastDrop);
    EXPECT_EQ(window_->GravityTimer().interval(), 500) << "a repeated key-down restarted the fast drop";

    Send(QEvent::KeyRelease, Qt::Key_Down, false, 2200);
    EXPECT_TRUE(AwaitFastDropEnd()) << "the real release is a key-up";
    Send(QEvent::KeyPress, Qt::Key_Down, false, 2300);  // pressed anew: a fast drop again
    EXPECT_EQ(window_->GravityTimer().interval(), 1);
}

TEST_F(HeldKeyTest, AReleaseFollowedByAnotherKeyIsAKeyUpAtOnce) {
    StartGame(3, 2);
    Step(2);
    Send(QEvent::KeyPress, Qt::Key_Down, false, 3000);
    Send(QEvent::KeyRelease, Qt::Key_Down, false, 3100);
    Send(QEvent::KeyPress, Qt::Key_Left, false, 3100);  // same moment, another key
    EXPECT_FALSE(GameValue().state.fastDrop);
    EXPECT_EQ(GameValue().state.blockX[0], 2);
}

}  // namespace
}  // namespace vorlek::ui::test
