// The main window: owns the game value, the gravity timer and the menus, and
// turns each window event into one call of the engine, after which it repaints
// the cells that changed.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "about_window.h"
#include "high_scores.h"
#include "key_input.h"
#include "main_view.h"
#include "vorlek/engine.h"
#include "vorlek/window_model.h"
#include "window_platform.h"

namespace vorlek::ui {

// What the window reaches outside itself. Every part left empty gets the
// program's own: the wave files, the message box, the clock-seeded generator,
// the score file the program chooses, the end of the event loop.
struct Surroundings {
    CueSink playCue;
    ConfirmFunction confirm;
    std::function<double()> random;
    std::function<void()> reseed;
    ScoreFiles scores;
    std::function<void()> quit;
};

class MainWindow final : public QMainWindow {
  public:
    explicit MainWindow(Surroundings surroundings = {});
    ~MainWindow() override;

    // Window events, each handed to the engine.
    void OnGravityTick();
    void OnKeyDown(Key key);
    void OnKeyUp();
    void OnNewGame();

    void OnFirstFrame(std::function<void()> callback) { view_->OnFirstFrame(std::move(callback)); }

    // For tests: the engine's value (a plain value that a test may set up
    // directly), the controls and the other windows.
    Game& GameValue() { return game_; }
    MainView& View() const { return *view_; }
    QTimer& GravityTimer() { return gravityTimer_; }
    QAction& Item(MenuItem item) const { return *items_[static_cast<std::size_t>(item)]; }
    AboutWindow* About() const { return about_; }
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
    void OnMenu(MenuItem item);
    void ShowMarks();
    void OnExit();
    void OnAbout();
    void CloseOtherWindows();

    Surroundings surroundings_;
    Game game_;
    MenuMarks marks_;
    MainView* view_;
    QTimer gravityTimer_;
    std::array<QAction*, kMenuItemCount> items_{};
    std::unique_ptr<HighScores> highScores_;
    std::unique_ptr<WindowPlatform> platform_;
    KeyRepeatFilter keys_;
    QPointer<AboutWindow> about_;
};

}  // namespace vorlek::ui
