// The main window: owns the game value, the gravity timer and the menus, and
// turns each window event into one call of the engine, after which it repaints
// the cells that changed.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "about_window.h"
#include "accessibility.h"
#include "first_frame.h"
#include "full_screen.h"
#include "gamepads.h"
#include "high_scores.h"
#include "key_input.h"
#include "keys_window.h"
#include "main_view.h"
#include "picture_stage.h"
#include "recording.h"
#include "replay.h"
#include "settings.h"
#include "vorlek/engine.h"
#include "vorlek/window_model.h"
#include "window_platform.h"

namespace vorlek::ui {

// What the window reaches outside itself. Every part left empty gets the
// program's own: the wave files (both of their parts), the message box, the clock-seeded generator,
// the score file the program chooses, the end of the event loop.
struct Surroundings {
    CueSink playCue;
    std::function<void()> cuesPlayed;  // told once the game's event that played cues has been handled
    SoundChoice soundChosen;  // told whether "Sound" is checked, at the start and at each change
    ConfirmFunction confirm;
    std::function<double()> random;
    std::function<void()> reseed;
    ScoreFiles scores;
    std::function<void()> quit;
    SettingsStore settings;  // where the player's choices are kept; the user's own unless named
    std::optional<Preferences> kept;  // the choices as already read from settings; read by the window if none
    PadDevices pads;         // where gamepads appear; the system's unless named
};

class MainWindow final : public QMainWindow, private ReplayStage {
    Q_DECLARE_TR_FUNCTIONS(vorlek::ui::MainWindow)

  public:
    explicit MainWindow(Surroundings surroundings = {});
    ~MainWindow() override;

    // Window events, each handed to the engine.
    void OnGravityTick() override;
    void OnKeyDown(Key key) override;
    void OnKeyUp(Key key) override;
    // A menu item chosen, by the player or by the recorded game shown.
    void Perform(MenuItem item) override;

    // Every event from now on goes into the recording as well.
    // The options in force are written first, as the clicks that set them
    // from a fresh window's marks, so that the recording replays from them.
    void Record(std::unique_ptr<Recording> recording);
    // Shows a recorded game, with its own table, until the player starts a
    // game with New Game; the player's keys and other items do nothing meanwhile.
    void Watch(ReplayScript script);
    const Replay* Watched() const { return replay_.get(); }
    // The recorded game shown has ended before its end: its last line is cut.
    void TellReplayCut(const QString& note) override;
    // ... at a line that cannot be replayed: why, with the line's number.
    void TellReplayStopped(const QString& why) override;
    void ReplayChanged() override;
    // What a print of the window's state shows now.
    std::string StateText() const;

    // Called once, when the window has first been painted on the screen.
    void OnFirstFrame(std::function<void()> callback) { firstFrame_.Finally(std::move(callback)); }
    // A message box over the window that does not stop the game; one asked
    // for before the window shows opens over it once it has.
    void Tell(const QString& text);

    // For tests: the engine's value (a plain value that a test may set up
    // directly), the controls and the other windows.
    Game& GameValue() { return game_; }
    MainView& View() const { return *view_; }
    QTimer& GravityTimer() { return gravityTimer_; }
    QAction& Item(MenuItem item) const { return *items_[static_cast<std::size_t>(item)]; }
    // The window's own items, which the game and its recordings know nothing of.
    QAction& PauseWhenAwayItem() const { return *pauseWhenAwayItem_; }
    QAction& FullScreenItem() const { return *fullScreenItem_; }
    QAction& KeysItem() const { return *keysItem_; }
    // Shows the window as the player left it: its size and place where they
    // fit the screen now, maximised, in full screen or not.
    void ShowAsKept();
    // Full screen on or off; kept for the next start.
    void SetFullScreen(bool on);
    PictureStage& Stage() const { return *stage_; }
    const Preferences& Kept() const { return preferences_; }
    AboutWindow* About() const { return about_; }
    KeysWindow* Keys() const { return keysWindow_; }
    // The keyboard plays with these keys from now on; kept for the next start.
    void SetKeys(const PlayerKeys& keys);
    HighScores& Scores() { return *highScores_; }
    // What a screen reader was last told: a game's end, a new game, rows, a level, a pause, a save.
    const Announcer& Announcements() const { return *announcer_; }
    const Gamepads& Pads() const { return *pads_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    class Commands;
    bool GravityRunning() const override { return game_.timerEnabled; }
    void TypeName(const std::string& text) override { highScores_->Type(text); }
    void PressOk() override { highScores_->PressOk(); }
    void PressCloseBox() override { highScores_->PressCloseBox(); }

    // newGame: the event starts a new game unless the player says No.
    template <typename Handler>
    void Run(Handler handler, bool newGame = false);
    // New Game: the question, if the game in progress asks it, is answered
    // before the engine's event, which then takes the answer given.
    void StartNewGame();
    bool AskNewGame();
    // What a screen reader hears of the game: enough to tell what an event changed.
    struct Heard {
        bool over = false;
        bool paused = false;
        int rows = 0;
        std::string level;
    };
    Heard HeardNow() const;
    // Tells a screen reader what the last event changed since before.
    void Announce(const Heard& before, bool newGame);
    template <typename Action>
    void Recorded(std::string_view line, Action action);
    void FillDefaults();
    PlatformParts Parts();
    // The high-score window's logic on files, its events recorded with the game's.
    std::unique_ptr<HighScores> ScoresWindow(const ScoreFiles& files, bool watchOnly = false);
    void BuildMenus();
    void OnChosen(MenuItem item);
    void ShowMarks();
    // Clicks, as recorded menu events, the items that give the options marks.
    void SetMarks(const MenuMarks& marks);
    // A game in progress pauses, as F3 pauses it, when the player turns away.
    void PauseWhileAway();
    // ... and when the gamepad in use is pulled out, whether or not the player wants pauses when away.
    void PauseGame();
    // The gamepads are read often only while the game is played.
    void PadsFollowGame();
    void Keep();
    void EndWatching();
    void OnExit();
    void OnAbout();
    void OnKeys();
    bool IsPauseKey(const QKeyEvent& event) const;
    void CloseOtherWindows();
    // Gives the game its keys again once the menus have closed.
    void TakeKeysBack();
    // The window's size and place, kept for the next start.
    void KeepPlace();
    void PlaceAsKept();

    Surroundings surroundings_;
    Game game_;
    MenuMarks marks_;
    MainView* view_;
    PictureStage* stage_;  // the client area: the view's picture at a whole multiple
    Announcer* announcer_ = nullptr;
    QTimer gravityTimer_;
    std::array<QAction*, kMenuItemCount> items_{};
    std::unique_ptr<HighScores> highScores_;
    std::unique_ptr<WindowPlatform> platform_;
    KeyRepeatFilter keys_;
    QPointer<AboutWindow> about_;  // a child of this window, gone when closed
    QPointer<KeysWindow> keysWindow_;  // as well
    std::unique_ptr<Recording> recording_;
    std::unique_ptr<Replay> replay_;
    Preferences preferences_;
    QAction* pauseWhenAwayItem_ = nullptr;
    QAction* fullScreenItem_ = nullptr;
    QAction* keysItem_ = nullptr;
    FullScreen fullScreen_{*this};
    FirstFrame firstFrame_{*this};
    // The answer to New Game's question while New Game is handled; none otherwise.
    std::optional<bool> newGameAnswer_;
    bool keepFailureTold_ = false;
    // How long after a menu closes the program's losing the keyboard may be
    // the compositor's passing blip, and the check that it came back.
    static constexpr std::chrono::milliseconds kMenuFocusBlip{300};
    QElapsedTimer menuClosed_;
    QTimer awayCheck_;
    std::unique_ptr<Gamepads> pads_;   // last: gone before the window it sends keys to
};

}  // namespace vorlek::ui
