// The program's other windows are dialogs of the main window: the window
// manager keeps them over it, without minimise or maximise buttons; Escape
// closes About and Top 10, Enter presses their OK, and the keyboard goes
// back to the main window when they close.
#include <functional>
#include <string>
#include <vector>

#include <QMessageBox>
#include <QTest>

#include "window_fixture.h"

namespace vorlek::ui::test {
namespace {

class DialogTest;

struct DialogCase {
    std::string name;
    std::function<QWidget*(DialogTest&)> open;  // opens the window and gives it
    bool escapeCloses;
};

void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }

class DialogTest : public WindowFixture, public ::testing::WithParamInterface<DialogCase> {
  public:
    MainWindow& Window() { return *window_; }
    void Choose(MenuItem item) { Trigger(item); }
    QWidget* EndAGame() {
        StartGame(1, 1);
        StepUntilOver();
        return window_->Scores().Window();
    }
    // Whichever window the open call gave, looked for again: it may be gone.
    bool Gone(QWidget* dialog) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top == dialog && top->isVisible()) return false;
        return true;
    }
};

std::vector<DialogCase> DialogCases() {
    return {
        {"About",
         [](DialogTest& t) -> QWidget* {
             t.Choose(MenuItem::About);
             return t.Window().About();
         },
         true},
        {"TopTen",
         [](DialogTest& t) -> QWidget* {
             t.Choose(MenuItem::TopTen);
             return t.Window().Scores().Window();
         },
         true},
        {"HighScoreEntry", [](DialogTest& t) -> QWidget* { return t.EndAGame(); }, false},
    };
}

TEST_P(DialogTest, IsADialogOfTheMainWindow) {
    QWidget* dialog = GetParam().open(*this);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->parentWidget(), window_.get());
    EXPECT_EQ(dialog->windowType(), Qt::Dialog);
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}

TEST_P(DialogTest, EscapeClosesTheAboutAndTopTenWindowsAndTheKeyboardGoesBack) {
    QWidget* dialog = GetParam().open(*this);
    ASSERT_NE(dialog, nullptr);
    dialog->activateWindow();
    ASSERT_TRUE(WaitUntilActive(dialog, 10000));
    QTest::keyClick(dialog, Qt::Key_Escape);
    if (!GetParam().escapeCloses) {
        EXPECT_TRUE(dialog->isVisible()) << "Escape gave the entry up";
        return;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return Gone(dialog); }, 10000));
    EXPECT_TRUE(WaitUntilActive(window_.get(), 10000));
}

TEST_P(DialogTest, EnterPressesOkAndTheKeyboardGoesBack) {
    QWidget* dialog = GetParam().open(*this);
    ASSERT_NE(dialog, nullptr);
    dialog->activateWindow();
    ASSERT_TRUE(WaitUntilActive(dialog, 10000));
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Gone(dialog); }, 10000));
    EXPECT_TRUE(WaitUntilActive(window_.get(), 10000));
}

INSTANTIATE_TEST_SUITE_P(Windows, DialogTest, ::testing::ValuesIn(DialogCases()),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

// A message box of the window (here: a recording that could not be shown to
// its end) is a dialog of the main window too.
TEST_F(DialogTest, AMessageBoxIsADialogOfTheMainWindow) {
    window_->TellReplayCut("line 3");
    QMessageBox* box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (box = window_->findChild<QMessageBox*>()) != nullptr; }, 10000));
    EXPECT_EQ(box->parentWidget(), window_.get());
    EXPECT_EQ(box->windowType(), Qt::Dialog);
}

}  // namespace
}  // namespace vorlek::ui::test
