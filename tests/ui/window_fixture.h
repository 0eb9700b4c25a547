// A main window whose surroundings the test controls: the draws of the random
// source, the confirmation box's answer, the cues, the score file and the end
// of the program. The gravity timer is held still after New Game, so the
// pieces fall only when a test steps them.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include "main_window.h"

namespace vorlek::ui::test {

// A program run to its end: its exit status (-1 for a crash) and what it wrote.
struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};
ProgramRun RunProgram(const QString& program, const QStringList& arguments);

// Waits until widget's window is the application's active window, the one
// that the keyboard and the pads' keys go to. Qt's qWaitForWindowActive may
// answer as soon as the platform has activated the window, before the
// application has heard of it: on a busy machine a key then still goes to the
// window before.
[[nodiscard]] bool WaitUntilActive(QWidget* widget, int milliseconds = 10000);

class WindowFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    Surroundings Hooks();
    void Open();  // creates and shows the window; SetUp does it unless openInSetUp_ is false

    // The next draws give these piece types.
    void QueueTypes(std::initializer_list<int> types);
    // New Game through its menu item, the first piece of type first and the preview of type next.
    void StartGame(int first, int next);
    void Step(int steps = 1);
    // Steps until the game is over, as the pieces fall where they come.
    void StepUntilOver();
    void Trigger(MenuItem item) { window_->Item(item).trigger(); }
    Game& GameValue() { return window_->GameValue(); }
    QLabel& Readout(Label which) { return window_->View().ReadoutLabel(which); }

    // The client area as the screen shows it, once every repaint asked for has run.
    QImage Screen();
    // Presses a key the game does not use: the key filter hands on at once a
    // release it still holds back, as it would at the end of its hold-back.
    void HandOnHeldRelease();
    std::filesystem::path ScoresFile() const;
    // Every event of the window from now on goes into a recording at file,
    // which starts from the test's score file.
    void RecordInto(const std::filesystem::path& file);
    // The settings the window keeps, in the test's own folder.
    QString SettingsFile() const { return dir_.filePath("settings.ini"); }
    // The window's folder of input devices, in the test's own folder: empty
    // unless a test puts something there, so no test sees the machine's pads.
    QString PadFolder() const { return dir_.filePath("input"); }

    bool openInSetUp_ = true;
    QTemporaryDir dir_;
    std::deque<double> draws_;
    std::vector<Cue> cues_;
    // Each time the window told the sound layer that an event was handled:
    // how many cues had been played by then.
    std::vector<std::size_t> handledAfter_;
    std::vector<bool> soundChoices_;  // what the sound layer was told of the sound option, in order
    std::vector<QString> questions_;  // text and title of each confirmation box asked for
    bool answer_ = true;
    int quits_ = 0;
    std::unique_ptr<MainWindow> window_;
};

// The pixel of a picture at (x, y) inside the board or preview cell at origin.
inline QRgb CellPixel(const QImage& image, QPoint origin, int x, int y) {
    return image.pixel(origin.x() + x, origin.y() + y) | 0xFF000000;
}

}  // namespace vorlek::ui::test
