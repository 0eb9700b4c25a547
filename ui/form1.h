// The main window: owns the game value, the gravity timer and the menus, and
// turns each window event into one call of the engine, after which it repaints
// the cells that changed.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "form2.h"
#include "high_scores.h"
#include "key_input.h"
#include "main_view.h"
#include "vorlek/engine.h"
#include "window_platform.h"

namespace vorlek::ui {

enum class MenuItem { mnuNew, mnuPause, mnuEnd, mnuSoun, mnuNSoun, mnuWL, mnuNoL, mnuFdif, mnuFon, mnuHT, mnuA };
inline constexpr std::size_t kMenuItems = 11;

// What the window reaches outside itself. Every part left empty gets the
// program's own: the wave files, the message box, the clock-seeded generator,
// Scores.sys beside the program, the end of the event loop.
struct Form1Hooks {
    CueSink playCue;
    ConfirmFunction confirm;
    std::function<double()> random;
    std::function<void()> reseed;
    std::filesystem::path scoresFile;
    std::function<void()> quit;
};

class Form1 final : public QMainWindow {
  public:
    explicit Form1(Form1Hooks hooks = {});
    ~Form1() override;

    // Window events, each handed to the engine.
    void Timer1_Timer();
    void Form_KeyDown(int keyCode);
    void Form_KeyUp();
    void mnuNew_Click();

    void OnFirstFrame(std::function<void()> callback) { view_->OnFirstFrame(std::move(callback)); }

    // For tests: the engine's value (a plain value that a test may set up
    // directly), the controls and the other windows.
    Game& GameValue() { return game_; }
    MainView& View() const { return *view_; }
    QTimer& Timer1() { return timer1_; }
    QAction& Item(MenuItem item) const { return *items_[static_cast<std::size_t>(item)]; }
    Form2* About() const { return about_; }
    HighScores& Scores() { return *highScores_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    template <typename Handler>
    void Run(Handler handler);
    void FillDefaults();
    void BuildMenus();
    QAction* AddItem(QMenu* menu, MenuItem item, const QString& caption);
    void SetMarks(MenuItem first, bool firstOn, MenuItem second, bool secondOn);
    void mnuEnd_Click();
    void mnuA_Click();
    void CloseOtherWindows();

    Form1Hooks hooks_;
    Game game_;
    MainView* view_;
    QTimer timer1_;
    std::array<QAction*, kMenuItems> items_{};
    std::unique_ptr<HighScores> highScores_;
    std::unique_ptr<WindowPlatform> platform_;
    KeyRepeatFilter keys_;
    QPointer<Form2> about_;
};

}  // namespace vorlek::ui
