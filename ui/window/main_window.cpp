#include "main_window.h"

#include <map>
#include <memory>
#include <utility>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QProxyStyle>
#include <QScreen>
#include <QTime>
#include <QTimer>

#include <cstdio>

#include "confirm_box.h"
#include "game_description.h"
#include "menu_bar.h"
#include "texts.h"
#include "program_files.h"
#include "vorlek/recorded_game.h"
#include "vorlek/script_state.h"
#include "vorlek/clock_random.h"

namespace vorlek::ui {

namespace {

float SecondsSinceMidnight() { return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f; }

// The menus' access keys work without their letters underlined, so that the
// menus look as they always have; a screen reader says the keys.
class NoUnderlinedKeys final : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_UnderlineShortcut) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// An open menu takes no Alt; Escape closes it. While a screen reader
// listens, Qt hands each key to the reader before the window, and back once
// the reader answers or a tenth of a second has gone: on a busy machine the
// Alt of Alt+O then comes after the menu that Alt+O opened (the letter opens
// it at once), and would close it again.
class NoAltInMenus final : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Alt || key == Qt::Key_Meta;
    }
};

// A model's read-out text as the window shows it.
QString ShownReadout(Label label) { return Shown(kReadoutTexts, ReadoutEntries()[static_cast<std::size_t>(label)].startText); }

}  // namespace

MainWindow::MainWindow(Surroundings surroundings)
    : surroundings_(std::move(surroundings)),
      view_(new MainView),
      stage_(new PictureStage(view_, this)),
      keys_([this](int key) { OnKeyDown(preferences_.keys.GameKeyOf(key)); },
            [this](int key) { OnKeyUp(preferences_.keys.GameKeyOf(key)); }) {
    // main() has done this before any widget, as it must be; here it only
    // covers the windows made after this one where nothing has.
    InstallAccessibleInterfaces();
    FillDefaults();
    preferences_ = surroundings_.kept ? *surroundings_.kept : surroundings_.settings.Load();
    marks_ = preferences_.marks;
    surroundings_.soundChosen(marks_.IsChecked(Option::Sound));
    setObjectName("mainWindow");
    setWindowTitle(Title());
    // An ordinary top-level window that may grow: the stage keeps the picture
    // at a whole multiple, and it is never smaller than the picture at 1.
    setCentralWidget(stage_);
    // The stage holds the keyboard, so that the menu bar gives it back when
    // it leaves its keyboard mode; the keys it does not use reach this window.
    stage_->setFocusPolicy(Qt::StrongFocus);
    stage_->setFocus();
    stage_->DescribeWith([this] { return GameDescription::Of(game_, FromModel(view_->ModelText(Label::Score))); });
    announcer_ = new Announcer(this);
    BuildMenus();
    view_->OnFirstFrame([this] { firstFrame_.Done(); });
    stage_->OnFirstFrame([this] { firstFrame_.Done(); });

    gravityTimer_.setTimerType(Qt::PreciseTimer);
    connect(&gravityTimer_, &QTimer::timeout, this, [this] { OnGravityTick(); });

    highScores_ = ScoresWindow(surroundings_.scores);
    platform_ = std::make_unique<WindowPlatform>(Parts());

    Run([](Engine& engine) { engine.OnLoad(); });

    // Another program takes the keyboard: the player has turned away. As a
    // menu closes, a compositor may take the keyboard from the program for
    // an instant before it gives it back to the window (KWin on Wayland, when
    // the menu's surface goes): there the player has turned away only if the
    // program is still without the keyboard once that instant has passed.
    awayCheck_.setSingleShot(true);
    connect(&awayCheck_, &QTimer::timeout, this, [this] {
        if (QGuiApplication::applicationState() != Qt::ApplicationActive) PauseWhileAway();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) return awayCheck_.stop();
        if (menuClosed_.isValid() && !menuClosed_.hasExpired(kMenuFocusBlip.count())) return awayCheck_.start(kMenuFocusBlip);
        PauseWhileAway();
    });
    // A pad's keys come as the keyboard's do; a player who loses the pad
    // loses the controls, and the game waits for them.
    pads_ = std::make_unique<Gamepads>(this, surroundings_.pads, [this] { PauseGame(); });
    pads_->UseKeys(preferences_.keys);
    PadsFollowGame();
}

PlatformParts MainWindow::Parts() {
    // A recorded game shown answers and draws as it did when it was played;
    // a recording keeps every answer and draw with the event that asked for it.
    return PlatformParts{
        .view = view_,
        .gravityTimer = &gravityTimer_,
        .marks = &marks_,
        .owner = this,
        .confirm =
            [this](QWidget*, const QString&, const QString&) {
                // New Game's is the one question; StartNewGame has had it answered.
                if (!newGameAnswer_) newGameAnswer_ = AskNewGame();
                if (recording_) recording_->Answer(*newGameAnswer_);
                return *newGameAnswer_;
            },
        .playCue = surroundings_.playCue,
        .random =
            [this] {
                const double u = replay_ ? replay_->Draw() : surroundings_.random();
                if (recording_) recording_->Draw(u);
                return u;
            },
        .reseed =
            [this] {
                if (!replay_) surroundings_.reseed();
            },
        .offerHighScore = [this](std::int16_t score) { highScores_->OfferHighScore(score); },
    };
}

MainWindow::~MainWindow() { CloseOtherWindows(); }

void MainWindow::FillDefaults() {
    if (!surroundings_.quit) surroundings_.quit = [] { QCoreApplication::exit(0); };
    if (!surroundings_.playCue) {
        WaveCues cues = WaveCuesIn(SoundFolder());
        surroundings_.playCue = std::move(cues.play);
        surroundings_.cuesPlayed = std::move(cues.eventHandled);
        surroundings_.soundChosen = std::move(cues.choose);
        // From the end on, no row cue holds the program.
        surroundings_.quit = [close = std::move(cues.close), quit = std::move(surroundings_.quit)] {
            close();
            quit();
        };
    }
    if (!surroundings_.cuesPlayed) surroundings_.cuesPlayed = [] {};
    if (!surroundings_.soundChosen) surroundings_.soundChosen = [](bool) {};
    if (!surroundings_.confirm) surroundings_.confirm = AskConfirmation;
    if (!surroundings_.random || !surroundings_.reseed) {
        auto random = std::make_shared<ClockMixedRandom>(SecondsSinceMidnight);
        surroundings_.random = [random] { return random->Next(); };
        surroundings_.reseed = [random] { random->Reseed(); };
    }
    if (surroundings_.scores.table.empty()) surroundings_.scores = DefaultScoreFiles();
}

template <typename Handler>
void MainWindow::Run(Handler handler, bool newGame) {
    const Heard before = HeardNow();
    Engine engine(game_, *platform_);
    handler(engine);
    surroundings_.cuesPlayed();
    view_->Show(game_);
    stage_->Changed(view_->TakeChanged());
    // The Pause item shows whether the game waits, whoever paused it.
    if (Item(MenuItem::Pause).isChecked() != game_.paused) {
        Item(MenuItem::Pause).setChecked(game_.paused);
        TellMarkChanged(Item(MenuItem::Pause));
    }
    PadsFollowGame();
    Announce(before, newGame);
}

MainWindow::Heard MainWindow::HeardNow() const {
    return {game_.gameOverShown, game_.paused, game_.state.linesCleared, view_->ModelText(Label::Level)};
}

void MainWindow::Announce(const Heard& before, bool newGame) {
    const Heard now = HeardNow();
    // The words are made only when something is said: this runs after every
    // event, and says nothing of a step, a move or a piece's points. What one
    // event changed is said at once, as a reader cuts what it says short for
    // what comes next.
    const auto level = [&] { return Shown(kReadoutTexts, now.level); };
    const auto score = [&] { return FromModel(view_->ModelText(Label::Score)); };
    const bool numbered = !now.level.empty() && now.level.front() >= '0' && now.level.front() <= '9';
    QStringList news;
    if (newGame && GameInProgress(game_)) {
        news << (numbered ? tr("New game, level %1").arg(level()) : tr("New game"));
    } else {
        if (now.rows > before.rows) {
            const int rows = now.rows - before.rows;
            news << (rows == 1 ? tr("1 row, score %1").arg(score()) : tr("%1 rows, score %2").arg(rows).arg(score()));
        }
        if (now.level != before.level && GameInProgress(game_) && numbered) news << tr("Level %1").arg(level());
        if (now.over && !before.over) {
            news << tr("%1 Score: %2").arg(ShownReadout(Label::GameOver), score());
            const std::optional<Place> place = Place::Numbered(highScores_->Table().EntryRank());
            //: %n is the place, which a language with ordinals that differ by number (1re, 2e) writes in its plural forms.
            news << (place ? tr("Place %n in the Top 10", nullptr, place->Number()) : tr("Not in the Top 10"));
        }
        if (now.paused && !before.paused) news << ShownReadout(Label::Paused);
        if (!now.paused && before.paused) news << tr("Resumed");
    }
    if (!news.isEmpty()) announcer_->Say(news.join(". "));
}

void MainWindow::PadsFollowGame() {
    if (pads_) pads_->SetPlaying(game_.timerEnabled && !replay_);
}

void MainWindow::Record(std::unique_ptr<Recording> recording) {
    recording_ = std::move(recording);
    // The runner starts from a fresh window's marks; the clicks that give
    // these come first in the recording.
    const MenuMarks fresh;
    for (const MenuEntry& entry : MenuEntries())
        if (entry.option && marks_.Checked(entry.item) && !fresh.Checked(entry.item))
            recording_->Event(recording_->Now(), script::MenuLine(entry.item));
}

void MainWindow::SetMarks(const MenuMarks& marks) {
    for (const MenuEntry& entry : MenuEntries())
        if (entry.option && marks.Checked(entry.item) && !marks_.Checked(entry.item)) Perform(entry.item);
}

void MainWindow::Keep() {
    const Result<void> kept = surroundings_.settings.Save(preferences_);
    // The game goes on as it is; the player hears of it once, on standard error.
    if (!kept && !std::exchange(keepFailureTold_, true))
        std::fprintf(stderr, "vorlek: the settings are not kept: %s\n", kept.Reason().c_str());
}

void MainWindow::PauseWhileAway() {
    if (preferences_.pauseWhenAway) PauseGame();
}

void MainWindow::PauseGame() {
    if (replay_ || !GameInProgress(game_) || game_.paused || !game_.timerEnabled) return;
    // A pause that the player asked for, as the runner knows it.
    keys_.Flush();
    Perform(MenuItem::Pause);
}

void MainWindow::StartNewGame() {
    // Asked here, outside the engine's event: a box open inside it would
    // leave the event half done while the player decides, and anything the
    // window did meanwhile (a pause, as the player turns away) would have to
    // wait for it. A pause asked for while the box is open is done at once;
    // a Yes then starts the new game all the same.
    if (!newGameAnswer_ && GameInProgress(game_)) newGameAnswer_ = AskNewGame();
    Run([](Engine& engine) { engine.OnNewGame(); }, newGameAnswer_ != false);
    newGameAnswer_.reset();
}

bool MainWindow::AskNewGame() {
    // A recorded game shown answers as its player did.
    if (replay_) return replay_->AnswerYes();
    // The game waits for the answer: no step falls while the box is open, and
    // after No the next one comes a whole interval after the box has closed.
    platform_->HoldTimer(true);
    const bool yes = surroundings_.confirm(this, Shown(kQuestionTexts, kNewGameQuestion), FromModel(kNewGameTitle));
    platform_->HoldTimer(false);
    return yes;
}

template <typename Action>
void MainWindow::Recorded(std::string_view line, Action action) {
    if (!recording_) return action();
    // The time the event came, written once it is known what it drew and asked.
    const long at = recording_->Now();
    action();
    if (!recording_) return;
    recording_->Event(at, line);
    // A recording that could not go on is told once the game is over, not in the middle of play.
    if (!GameInProgress(game_) && recording_->TellingOfFailure())
        Tell(tr("The game is no longer being recorded: the recording ends at the last event it could hold.") + "\n\n" +
             recording_->Why());
}

void MainWindow::Tell(const QString& text) {
    firstFrame_.AfterIt([this, text] {
        auto* box = new QMessageBox(QMessageBox::Warning, Title(), text, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
}

void MainWindow::TellReplayCut(const QString& note) {
    Tell(tr("The recorded game has been shown up to its last whole line: %1.").arg(note));
}

void MainWindow::TellReplayStopped(const QString& why) {
    Tell(tr("The recorded game has been shown up to a line that cannot be replayed: %1.").arg(why));
}

void MainWindow::OnGravityTick() {
    Recorded("tick", [this] { Run([](Engine& engine) { engine.OnGravityTick(); }); });
}

void MainWindow::OnKeyDown(Key key) {
    Recorded(script::KeyLine(true, key), [this, key] { Run([key](Engine& engine) { engine.OnKeyDown(key); }); });
}

void MainWindow::OnKeyUp(Key key) {
    Recorded(script::KeyLine(false, key), [this] { Run([](Engine& engine) { engine.OnAnyKeyUp(); }); });
}

std::string MainWindow::StateText() const {
    // The engine's own texts, not the ones shown: a recording made in any
    // language replays and checks in the runner.
    const Readouts labels = view_->Model();
    return vorlek::StateText(
        {game_, labels, game_.timerEnabled, gravityTimer_.interval(), marks_, highScores_->Table()});
}

std::unique_ptr<HighScores> MainWindow::ScoresWindow(const ScoreFiles& files, bool watchOnly) {
    auto scores = std::make_unique<HighScores>(
        files, [this](std::string_view line, const std::function<void()>& action) { Recorded(line, action); }, watchOnly,
        this);
    scores->OfferName(preferences_.lastName.toStdString(), [this](const std::string& name) {
        preferences_.lastName = QString::fromStdString(name);
        Keep();
    });
    scores->OnEntrySaved([this](Place place) {
        //: %n is the place, which a language with ordinals that differ by number (1re, 2e) writes in its plural forms.
        announcer_->SayOnceActive(tr("Saved, place %n", nullptr, place.Number()));
    });
    return scores;
}

// --- recorded games ------------------------------------------------------------------

void MainWindow::Watch(ReplayScript script) {
    replay_ = std::make_unique<Replay>(std::move(script), static_cast<ReplayStage&>(*this));
    platform_->HoldTimer(true);
    highScores_->Discard();
    highScores_ = ScoresWindow(replay_->Scores(), true);
    // The recorded game starts from a fresh window's marks, as it was recorded.
    SetMarks(MenuMarks());
    for (QAction* action : items_) action->setEnabled(false);
    Item(MenuItem::NewGame).setEnabled(true);
    Item(MenuItem::Exit).setEnabled(true);
    ReplayChanged();
    PadsFollowGame();
    replay_->Start();
}

void MainWindow::ReplayChanged() {
    // In the window as well as in its title, which a narrow window cuts.
    if (replay_) setWindowTitle(Title() + " - " + replay_->Status());
    view_->ShowReplayState(replay_ ? replay_->Status() : QString());
    stage_->Changed(view_->TakeChanged());
}

void MainWindow::EndWatching() {
    highScores_->Discard();
    highScores_ = ScoresWindow(surroundings_.scores);
    replay_.reset();
    SetMarks(preferences_.marks);
    setWindowTitle(Title());
    ReplayChanged();
    for (QAction* action : items_) action->setEnabled(true);
    platform_->HoldTimer(false);
    PadsFollowGame();
}

// --- menus ----------------------------------------------------------------------------

void MainWindow::BuildMenus() {
    // Menus and submenus come in the order their first item names them.
    std::map<std::string_view, QMenu*> menus;
    std::map<std::pair<std::string_view, std::string_view>, QMenu*> submenus;
    for (const MenuBarEntry& entry : MenuBarEntries()) {
        QMenu*& menu = menus[entry.menu];
        if (menu == nullptr) menu = menuBar()->addMenu(Shown(kMenuTexts, entry.menu));
        QMenu* holder = menu;
        if (!entry.submenu.empty()) {
            QMenu*& submenu = submenus[{entry.menu, entry.submenu}];
            if (submenu == nullptr) submenu = menu->addMenu(Shown(kMenuTexts, entry.submenu));
            holder = submenu;
        }
        QAction* action = holder->addAction(Shown(kMenuTexts, entry.caption));
        if (!entry.shortcut.empty()) {
            action->setShortcut(QKeySequence(FromModel(entry.shortcut)));
            // F2 and F3 work from the About and high-score windows too.
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
        const bool option = EntryOf(entry.item).option.has_value();
        action->setCheckable(option);
        if (option) SetItemKind(*action, PartnerOf(entry.item) ? ItemKind::Radio : ItemKind::Check);
        items_[static_cast<std::size_t>(entry.item)] = action;
        connect(action, &QAction::triggered, this, [this, item = entry.item] { OnChosen(item); });
    }
    // The Pause item shows the pause, as a check mark set after every event.
    Item(MenuItem::Pause).setCheckable(true);
    SetItemKind(Item(MenuItem::Pause), ItemKind::Check);
    // Ctrl+Q is Exit, as in the desktop's other programs.
    Item(MenuItem::Exit).setShortcut(QKeySequence(kExitKey));
    Item(MenuItem::Exit).setShortcutContext(Qt::ApplicationShortcut);

    // The window's own settings: no game option, no script word.
    QMenu* options = menus.at(MenuBarEntryOf(MenuItem::Sound).menu);
    options->addSeparator();
    pauseWhenAwayItem_ = options->addAction(tr("Pause &When Away"));
    pauseWhenAwayItem_->setCheckable(true);
    SetItemKind(*pauseWhenAwayItem_, ItemKind::Check);
    pauseWhenAwayItem_->setChecked(preferences_.pauseWhenAway);
    connect(pauseWhenAwayItem_, &QAction::toggled, this, [this](bool on) {
        TellMarkChanged(*pauseWhenAwayItem_);
        if (std::exchange(preferences_.pauseWhenAway, on) != on) Keep();
    });
    fullScreenItem_ = options->addAction(tr("&Full Screen"));
    fullScreenItem_->setCheckable(true);
    SetItemKind(*fullScreenItem_, ItemKind::Check);
    fullScreenItem_->setShortcut(QKeySequence(kFullScreenKey));
    fullScreenItem_->setShortcutContext(Qt::ApplicationShortcut);
    connect(fullScreenItem_, &QAction::triggered, this, [this](bool on) {
        SetFullScreen(on);
        TellMarkChanged(*fullScreenItem_);
    });
    keysItem_ = options->addAction(tr("&Keys..."));
    connect(keysItem_, &QAction::triggered, this, &MainWindow::OnKeys);
    ShowMarks();
    auto* keysUnmarked = new NoUnderlinedKeys;
    keysUnmarked->setParent(this);
    menuBar()->setStyle(keysUnmarked);
    menuBar()->setAccessibleName(tr("Menu bar"));
    auto* noAlt = new NoAltInMenus(this);
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        connect(menu, &QMenu::aboutToHide, this, &MainWindow::TakeKeysBack);
        menu->installEventFilter(noAlt);
        menu->setStyle(keysUnmarked);
        menu->setAccessibleName(WithoutAccessKey(menu->title()));
    }
}

void MainWindow::TakeKeysBack() {
    menuClosed_.start();
    // A menu closed by Escape leaves the menu bar holding the keyboard, to
    // move to the next menu, but only once it has hidden: hence the wait.
    // Arrows would then open menus instead of moving the piece.
    QTimer::singleShot(0, this, [this] {
        if (QApplication::activePopupWidget() != nullptr) return;  // the player went on to another menu
        if (focusWidget() == nullptr || focusWidget() == menuBar()) stage_->setFocus(Qt::OtherFocusReason);
    });
}

void MainWindow::OnChosen(MenuItem item) {
    if (replay_) {
        // Only New Game and Exit are open while a recorded game is shown, and
        // New Game ends the show, once the player has said Yes when it asks.
        if (item != MenuItem::NewGame && item != MenuItem::Exit) return;
        if (item == MenuItem::NewGame) {
            if (GameInProgress(game_)) {
                replay_->Hold(true);
                const bool yes =
                    surroundings_.confirm(this, Shown(kQuestionTexts, kNewGameQuestion), FromModel(kNewGameTitle));
                if (replay_) replay_->Hold(false);
                if (!yes || !replay_) return;
                // The New Game that follows takes this Yes and asks nothing more.
                newGameAnswer_ = true;
            }
            EndWatching();
        }
    }
    // A key released just before belongs before the item, and is handed on first.
    keys_.Flush();
    // The About and Top 10 windows cover the game: it waits behind them.
    if (item == MenuItem::About || item == MenuItem::TopTen) PauseWhileAway();
    Perform(item);
    newGameAnswer_.reset();
    if (EntryOf(item).option && !replay_ && marks_ != preferences_.marks) {
        preferences_.marks = marks_;
        Keep();
    }
}

// The menu's commands as the window does them.
class MainWindow::Commands final : public MenuCommands {
  public:
    explicit Commands(MainWindow& window) : window_(window) {}

    void NewGame() override { window_.StartNewGame(); }
    void Pause() override {
        window_.Run([](Engine& engine) { engine.OnPause(); });
    }
    void Exit() override { window_.OnExit(); }
    void TopTen() override { window_.highScores_->ShowTopTen(); }
    void About() override { window_.OnAbout(); }
    void OptionChanged(MenuItem item) override {
        // Qt has just toggled the clicked item itself; the marks say what it shows.
        window_.ShowMarks();
        TellMarkChanged(window_.Item(item));
        if (const std::optional<MenuItem> partner = PartnerOf(item)) TellMarkChanged(window_.Item(*partner));
        window_.surroundings_.soundChosen(window_.marks_.IsChecked(Option::Sound));
    }

  private:
    MainWindow& window_;
};

void MainWindow::Perform(MenuItem item) {
    if (item == MenuItem::Exit && recording_) recording_->End(StateText());
    Recorded(script::MenuLine(item), [this, item] {
        Commands commands(*this);
        PerformMenuCommand(item, marks_, commands);
    });
}

void MainWindow::ShowMarks() {
    for (const MenuEntry& entry : MenuEntries())
        if (entry.option) Item(entry.item).setChecked(marks_.Checked(entry.item));
}

void MainWindow::OnExit() {
    // Ends at once: no question, no game saved; the window's place is kept.
    KeepPlace();
    CloseOtherWindows();
    surroundings_.quit();
}

void MainWindow::OnAbout() {
    if (!about_) about_ = new AboutWindow(this, preferences_.keys);
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void MainWindow::OnKeys() {
    // The window covers the game, as About does: it waits behind it.
    keys_.Flush();
    PauseWhileAway();
    if (!keysWindow_) {
        keysWindow_ = new KeysWindow(preferences_.keys, this);
        connect(keysWindow_, &QDialog::accepted, this, [this, window = keysWindow_] { SetKeys(window->Chosen()); });
    }
    keysWindow_->show();
    keysWindow_->raise();
    keysWindow_->activateWindow();
}

void MainWindow::SetKeys(const PlayerKeys& keys) {
    if (keys == preferences_.keys) return;
    // A key held now is let go as the key it was pressed as.
    keys_.Flush();
    preferences_.keys = keys;
    pads_->UseKeys(keys);
    if (about_) about_->ShowKeys(keys);
    Keep();
}

void MainWindow::CloseOtherWindows() {
    if (about_) about_->close();
    if (keysWindow_) keysWindow_->close();
    if (highScores_) highScores_->Discard();
}

// --- keys and closing -------------------------------------------------------------------

// The keys of a player who watches a recorded game do not reach it.
// The pause's key (P unless the player chose another) is a second key for
// Pause, next to F3, and recorded as the item; it is not a shortcut of the
// item, so that the name box still takes it as a letter.
bool MainWindow::IsPauseKey(const QKeyEvent& event) const {
    return event.key() == preferences_.keys.Of(KeyAction::Pause) &&
           (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == kLeaveKey && isFullScreen()) return SetFullScreen(false);
    if (replay_) {
        // Keys that steer the show; a held key steers it once.
        if (event->isAutoRepeat()) return;
        switch (event->key()) {
            case Qt::Key_Space: replay_->TogglePause(); break;
            case Qt::Key_Plus:
            case Qt::Key_Equal: replay_->Faster(); break;
            case Qt::Key_Minus: replay_->Slower(); break;
            default: break;
        }
        return;
    }
    if (IsPauseKey(*event)) {
        if (!event->isAutoRepeat()) OnChosen(MenuItem::Pause);
        return;
    }
    keys_.Press(event->key(), event->timestamp());
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (replay_ || IsPauseKey(*event)) return;
    keys_.Release(event->key(), event->timestamp(), event->isAutoRepeat());
}

void MainWindow::ShowAsKept() {
    PlaceAsKept();
    if (preferences_.fullScreen) {
        fullScreen_.FromMaximised(preferences_.maximised);
        SetFullScreen(true);
    } else if (preferences_.maximised) {
        showMaximized();
    } else {
        show();
    }
}

void MainWindow::PlaceAsKept() {
    if (!preferences_.windowSize) return;
    // A size or place that no longer fits (another screen, a lower
    // resolution) is left to the window manager.
    const QSize size = preferences_.windowSize->expandedTo(minimumSizeHint());
    QScreen* screen = QGuiApplication::primaryScreen();
    if (preferences_.windowPlace) {
        if (QScreen* there = QGuiApplication::screenAt(*preferences_.windowPlace + QPoint(size.width(), size.height()) / 2))
            screen = there;
    }
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    if (size.width() > available.width() || size.height() > available.height()) return;
    resize(size);
    if (preferences_.windowPlace && available.contains(QRect(*preferences_.windowPlace, size))) {
        setGeometry(QRect(*preferences_.windowPlace, size));
        fullScreen_.PlacedAt(geometry());
    }
}

void MainWindow::KeepPlace() {
    Preferences kept = preferences_;
    const QRect normal = fullScreen_.NormalPlace();
    kept.maximised = fullScreen_.Maximised();
    if (normal.isValid()) {
        kept.windowSize = normal.size();
        // Wayland tells no client where its windows are.
        if (QGuiApplication::platformName() != "wayland") kept.windowPlace = normal.topLeft();
    }
    if (kept == preferences_) return;
    preferences_ = kept;
    Keep();
}

void MainWindow::SetFullScreen(bool on) {
    fullScreenItem_->setChecked(on);
    if (std::exchange(preferences_.fullScreen, on) != on) Keep();
    fullScreen_.Set(on);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) PauseWhileAway();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (recording_) recording_->End(StateText());
    KeepPlace();
    // The other windows close with the main window, their entries unsaved,
    // and the program ends with it whatever else is still open.
    CloseOtherWindows();
    event->accept();
    surroundings_.quit();
}

}  // namespace vorlek::ui
