// The player's own keys: the Keys window sets them, refuses a key that
// another action or the menus have and says why, gives back the game's own
// with Defaults and changes nothing on Cancel or Escape; the game then plays
// with them, About lists them, and a recording holds the game's keys
// whichever keys played them, and checks in the runner.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include "key_choice.h"
#include "window_fixture.h"

namespace vorlek::ui::test {
namespace {

constexpr int kWait = 10000;

PlayerKeys KeysWith(std::initializer_list<std::pair<KeyAction, Qt::Key>> chosen) {
    PlayerKeys keys;
    for (const auto& [action, key] : chosen) keys.Set(action, key);
    return keys;
}

std::string Read(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return {};
    return in.readAll().toStdString();
}

std::size_t Lines(const std::string& text, const std::string& line) {
    std::size_t count = 0;
    const std::string all = "\n" + text;
    for (std::size_t at = 0; (at = all.find("\n" + line + "\n", at)) != std::string::npos; ++at) ++count;
    return count;
}

class KeysWindowTest : public WindowFixture {
  protected:
    KeysWindow& OpenKeys() {
        window_->KeysItem().trigger();
        KeysWindow* keys = window_->Keys();
        EXPECT_NE(keys, nullptr);
        EXPECT_TRUE(WaitUntilActive(keys, kWait));
        return *keys;
    }
    // The action chosen as a player chooses it from the keyboard, then the key pressed.
    void Give(KeysWindow& keys, KeyAction action, QKeyCombination key) {
        QPushButton& button = keys.ActionButton(action);
        button.setFocus();
        QTest::keyClick(&button, Qt::Key_Space);
        ASSERT_EQ(keys.Waiting(), action);
        QTest::keyClick(&button, key.key(), key.keyboardModifiers());
    }
    bool Gone(QWidget* widget) { return !widget->isVisible(); }
    // A key of the keyboard in the game's window.
    void Press(Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), false);
        press.setTimestamp(++timestamp_);
        QApplication::sendEvent(window_.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), false);
        release.setTimestamp(++timestamp_);
        QApplication::sendEvent(window_.get(), &release);
        HandOnHeldRelease();
    }

  private:
    ulong timestamp_ = 5000;
};

TEST_F(KeysWindowTest, IsADialogOfTheWindowThatPausesTheGameAsAboutDoes) {
    StartGame(3, 2);
    KeysWindow& keys = OpenKeys();
    EXPECT_EQ(keys.parentWidget(), window_.get());
    EXPECT_EQ(keys.windowType(), Qt::Dialog);
    EXPECT_FALSE(keys.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(GameValue().paused);
    // Each action with its key, for the eye and for a screen reader.
    EXPECT_EQ(keys.ActionButton(KeyAction::Left).text(), "Move left: Left");
    EXPECT_EQ(keys.ActionButton(KeyAction::Q).text(), "Single block: Q");
    EXPECT_EQ(keys.ActionButton(KeyAction::Pause).text(), "Pause: P");
    EXPECT_EQ(window_->KeysItem().text(), "&Keys...");
}

TEST_F(KeysWindowTest, AnActionTakesTheKeyPressedAndOkKeepsItForTheGameAndTheNextStart) {
    KeysWindow& keys = OpenKeys();
    Give(keys, KeyAction::Left, Qt::Key_A);
    Give(keys, KeyAction::Right, Qt::Key_D);
    EXPECT_EQ(keys.ActionButton(KeyAction::Left).text(), "Move left: A");
    EXPECT_EQ(keys.Note(), "Move right: D");
    EXPECT_EQ(window_->Kept().keys, PlayerKeys()) << "the window's keys change only with OK";
    QTest::mouseClick(&keys.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->Keys() == nullptr; }, kWait));
    EXPECT_EQ(window_->Kept().keys, KeysWith({{KeyAction::Left, Qt::Key_A}, {KeyAction::Right, Qt::Key_D}}));
    EXPECT_NE(Read(SettingsFile()).find("\n[keys]\nLeft=A\nRight=D\n"), std::string::npos) << Read(SettingsFile());

    StartGame(3, 2);
    Step(2);  // block 0 in column 3
    Press(Qt::Key_A);
    EXPECT_EQ(GameValue().state.blockX[0], 2);
    Press(Qt::Key_Left);
    EXPECT_EQ(GameValue().state.blockX[0], 2) << "the arrow is no longer the game's";
    Press(Qt::Key_D);
    Press(Qt::Key_D);
    EXPECT_EQ(GameValue().state.blockX[0], 4);
}

struct RefusedCase {
    const char* name;
    QKeyCombination key;
    const char* why;  // the reason shown
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedKeyTest : public KeysWindowTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedKeyTest, IsRefusedWithItsReasonAndDoesNothingElse) {
    StartGame(3, 2);
    KeysWindow& keys = OpenKeys();
    const bool pausedBefore = GameValue().paused;
    Give(keys, KeyAction::Left, GetParam().key);
    EXPECT_EQ(keys.Note(), GetParam().why);
    EXPECT_EQ(keys.Chosen(), PlayerKeys());
    EXPECT_FALSE(keys.Waiting()) << "a refused key ends the wait";
    // The menus' keys were not done: the window stays, no question, no full screen, no end, no pause changed.
    EXPECT_TRUE(keys.isVisible());
    EXPECT_TRUE(questions_.empty());
    EXPECT_FALSE(window_->isFullScreen());
    EXPECT_EQ(quits_, 0);
    EXPECT_EQ(GameValue().paused, pausedBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RefusedKeyTest,
    ::testing::Values(RefusedCase{"AnotherActionsKey", Qt::Key_Down, "Down is already the key of Drop fast."},
                      RefusedCase{"ThePausesKey", Qt::Key_P, "P is already the key of Pause."},
                      RefusedCase{"F2", Qt::Key_F2, "F2 is the menus' key for New Game."},
                      RefusedCase{"F3", Qt::Key_F3, "F3 is the menus' key for Pause."},
                      RefusedCase{"F11", Qt::Key_F11, "F11 is the menus' key for Full Screen."},
                      RefusedCase{"Escape", Qt::Key_Escape,
                                  "Esc is the menus' key: it closes menus and windows and leaves full screen."},
                      RefusedCase{"CtrlQ", QKeyCombination(Qt::ControlModifier, Qt::Key_Q),
                                  "Ctrl+Q is the menus' key for Exit."},
                      RefusedCase{"AltAndAnAccessKey", QKeyCombination(Qt::AltModifier, Qt::Key_H),
                                  "Alt+H opens the menu Hight Score."},
                      RefusedCase{"CtrlAndALetter", QKeyCombination(Qt::ControlModifier, Qt::Key_A),
                                  "Ctrl+A is not a key alone: the game's keys take no Ctrl, Alt or Meta."},
                      RefusedCase{"Tab", Qt::Key_Tab, "Tab moves between a window's controls."}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// Ctrl or Alt let go alone is the key chosen, and refused; Shift may be a game's key.
TEST_F(KeysWindowTest, AModifierLetGoAloneIsTheKeyChosen) {
    KeysWindow& keys = OpenKeys();
    QPushButton& button = keys.ActionButton(KeyAction::Q);
    for (const Qt::Key modifier : {Qt::Key_Alt, Qt::Key_Control}) {
        button.setFocus();
        QTest::keyClick(&button, Qt::Key_Space);
        QTest::keyPress(&button, modifier);
        EXPECT_TRUE(keys.Waiting()) << "a modifier pressed may be the start of a key with it";
        QTest::keyRelease(&button, modifier);
        EXPECT_NE(keys.Note().indexOf("is held with the menus' keys"), -1) << keys.Note().toStdString();
    }
    QTest::keyClick(&button, Qt::Key_Space);
    QTest::keyPress(&button, Qt::Key_Shift);
    QTest::keyRelease(&button, Qt::Key_Shift);
    EXPECT_EQ(keys.Chosen().Of(KeyAction::Q), Qt::Key_Shift);
    // Shift held for a key is no part of it: the game takes a key whatever Shift does.
    Give(keys, KeyAction::Up, QKeyCombination(Qt::ShiftModifier, Qt::Key_W));
    EXPECT_EQ(keys.Chosen().Of(KeyAction::Up), Qt::Key_W);
}

TEST_F(KeysWindowTest, DefaultsGivesBackTheGamesOwnKeys) {
    window_->SetKeys(KeysWith({{KeyAction::Left, Qt::Key_A}, {KeyAction::Pause, Qt::Key_Space}}));
    KeysWindow& keys = OpenKeys();
    EXPECT_EQ(keys.ActionButton(KeyAction::Pause).text(), "Pause: Space");
    QTest::mouseClick(&keys.DefaultsButton(), Qt::LeftButton);
    EXPECT_EQ(keys.Chosen(), PlayerKeys());
    EXPECT_EQ(keys.ActionButton(KeyAction::Left).text(), "Move left: Left");
    EXPECT_EQ(keys.Note(), "The game's own keys are back.");
    QTest::mouseClick(&keys.OkButton(), Qt::LeftButton);
    EXPECT_EQ(window_->Kept().keys, PlayerKeys());
    EXPECT_EQ(Read(SettingsFile()).find("[keys]"), std::string::npos) << Read(SettingsFile());
}

TEST_F(KeysWindowTest, CancelAndEscapeChangeNothing) {
    const PlayerKeys before = KeysWith({{KeyAction::Down, Qt::Key_S}});
    window_->SetKeys(before);
    const std::string file = Read(SettingsFile());
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        KeysWindow& keys = OpenKeys();
        QPointer<KeysWindow> open = &keys;
        Give(keys, KeyAction::Left, Qt::Key_A);
        ASSERT_EQ(keys.Chosen().Of(KeyAction::Left), Qt::Key_A);
        if (escape) {
            QTest::keyClick(&keys.ActionButton(KeyAction::Left), Qt::Key_Escape);
        } else {
            QTest::mouseClick(&keys.CancelButton(), Qt::LeftButton);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return open.isNull() || Gone(open); }, kWait));
        EXPECT_EQ(window_->Kept().keys, before);
        EXPECT_EQ(Read(SettingsFile()), file);
        EXPECT_TRUE(WaitUntilActive(window_.get(), kWait)) << "the keyboard goes back to the game";
    }
}

// About tells the keys as the player has them; a longer name makes room for itself.
TEST_F(KeysWindowTest, AboutListsThePlayersKeys) {
    window_->SetKeys(KeysWith({{KeyAction::Left, Qt::Key_A}, {KeyAction::Q, Qt::Key_Backspace},
                               {KeyAction::Pause, Qt::Key_Space}}));
    Trigger(MenuItem::About);
    ASSERT_NE(window_->About(), nullptr);
    QLabel* label = window_->About()->findChild<QLabel*>("keys");
    ASSERT_NE(label, nullptr);
    const QStringList lines = label->text().split('\n');
    EXPECT_EQ(lines.value(0), "A Right move  Up turn");
    EXPECT_EQ(lines.value(1), "Down drop   Backspace one block");
    EXPECT_EQ(lines.value(2), "F2 new game  F3 Space pause");
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "the keys are shown whole";
    EXPECT_GE(window_->About()->OkButton().y(), label->geometry().bottom());
    // Changed while About is open, they are told at once.
    window_->SetKeys(PlayerKeys());
    EXPECT_EQ(label->text().section('\n', 0, 0), "Left Right move  Up turn");
}

// A recording holds the game's keys, whichever keys the player pressed, and
// the pause's key as the Pause item; it checks in the runner.
TEST_F(KeysWindowTest, ARecordingHoldsTheGamesKeysWhicheverKeysPlayedThem) {
    window_->SetKeys(KeysWith({{KeyAction::Left, Qt::Key_A}, {KeyAction::Right, Qt::Key_D},
                               {KeyAction::Pause, Qt::Key_Space}}));
    const std::filesystem::path file = std::filesystem::path(dir_.path().toStdString()) / "game.vorlek";
    RecordInto(file);
    StartGame(3, 2);
    Step(2);
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_A, Qt::Key_D, Qt::Key_Left, Qt::Key_Space, Qt::Key_Space}) Press(key);
    Step();
    Trigger(MenuItem::Exit);
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(Lines(text, "key Left"), 2u) << text;
    EXPECT_EQ(Lines(text, "key Right"), 1u) << text;
    EXPECT_EQ(Lines(text, "menu mnuPause"), 2u) << text;
    const ProgramRun check = RunProgram(VORLEK_SCRIPT_PROGRAM, {"--check", QString::fromStdString(file.string())});
    EXPECT_EQ(check.out, "replay matches\n") << check.err << text;
}

}  // namespace
}  // namespace vorlek::ui::test
