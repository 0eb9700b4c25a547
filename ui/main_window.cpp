/*
 * Each window event builds a fresh Engine over the game value and the platform, makes one engine
 * call and then repaints the view, so all game state lives in game_ between events. The
 * constructor first fills any empty surroundings, then builds the menus, the gravity timer, the
 * high-score holder and the platform, and only then runs the engine's load. Keys reach the engine
 * through KeyRepeatFilter, menu items through OnMenu. The About and high-score windows close with
 * this one, unsaved.
 */
#include "main_window.h"

#include <map>
#include <memory>
#include <utility>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QTime>

#include "confirm_box.h"
#include "program_files.h"
#include "vorlek/clock_random.h"

namespace vorlek::ui {

namespace {

// The clock for the generator: 01:00:00.500 gives 3600.5.
float SecondsSinceMidnight() { return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f; }

// The size is passed, so a view with no terminating null still converts whole.
QString FromModel(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// The key-up handler drops the key: the engine's OnKeyUp takes none.
MainWindow::MainWindow(Surroundings surroundings)
    : surroundings_(std::move(surroundings)),
      view_(new MainView(this)),
      keys_([this](int key) { OnKeyDown(KeyOf(key)); }, [this](int) { OnKeyUp(); }) {
    // This must come before the platform, which copies confirm, playCue, random and reseed out of
    // surroundings_.
    FillDefaults();
    setObjectName("mainWindow");
    setWindowTitle("VORLEK Classic 2.0");
    // A fixed frame with a close box only; still an ordinary top-level window,
    // so that the task bar lists it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setCentralWidget(view_);
    BuildMenus();
    // The window takes its layout's size hint and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    gravityTimer_.setTimerType(Qt::PreciseTimer);
    connect(&gravityTimer_, &QTimer::timeout, this, [this] { OnGravityTick(); });

    // This is made before the platform, whose offerHighScore calls through highScores_.
    highScores_ = std::make_unique<HighScores>(surroundings_.scores);
    platform_ = std::make_unique<WindowPlatform>(PlatformParts{
        .view = view_,
        .gravityTimer = &gravityTimer_,
        .marks = &marks_,
        .owner = this,
        .confirm = surroundings_.confirm,
        .playCue = surroundings_.playCue,
        .random = surroundings_.random,
        .reseed = surroundings_.reseed,
        .offerHighScore = [this](std::int16_t score) { highScores_->OfferHighScore(score); },
    });

    // This runs only now, because Run dereferences platform_.
    Run([](Engine& engine) { engine.OnLoad(); });
}

MainWindow::~MainWindow() { CloseOtherWindows(); }

void MainWindow::FillDefaults() {
    if (!surroundings_.playCue) surroundings_.playCue = WaveCues(SoundFolder());
    if (!surroundings_.confirm) surroundings_.confirm = AskConfirmation;
    // If either is missing, both are replaced, so reseed always acts on the generator that random
    // draws from.
    if (!surroundings_.random || !surroundings_.reseed) {
        auto random = std::make_shared<ClockMixedRandom>(SecondsSinceMidnight);
        surroundings_.random = [random] { return random->Next(); };
        surroundings_.reseed = [random] { random->Reseed(); };
    }
    if (surroundings_.scores.table.empty()) surroundings_.scores = DefaultScoreFiles();
    if (!surroundings_.quit) surroundings_.quit = [] { QCoreApplication::exit(0); };
}

template <typename Handler>
void MainWindow::Run(Handler handler) {
    // The engine holds no state of its own between events; game_ carries it.
    Engine engine(game_, *platform_);
    handler(engine);
    view_->Show(game_);
}

void MainWindow::OnGravityTick() {
    Run([](Engine& engine) { engine.OnGravityTick(); });
}

void MainWindow::OnKeyDown(Key key) {
    Run([key](Engine& engine) { engine.OnKeyDown(key); });
}

void MainWindow::OnKeyUp() {
    Run([](Engine& engine) { engine.OnKeyUp(); });
}

void MainWindow::OnNewGame() {
    Run([](Engine& engine) { engine.OnNewGame(); });
}

// --- menus ----------------------------------------------------------------------------

void MainWindow::BuildMenus() {
    // Menus and submenus come in the order their first item names them.
    std::map<std::string_view, QMenu*> menus;
    // Submenus are keyed by their menu as well, so one submenu name under two menus gives two
    // submenus.
    std::map<std::pair<std::string_view, std::string_view>, QMenu*> submenus;
    for (const MenuEntry& entry : MenuEntries()) {
        // operator[] inserts a null the first time, so each menu is added to the bar once, when it
        // is first named.
        QMenu*& menu = menus[entry.menu];
        if (menu == nullptr) menu = menuBar()->addMenu(FromModel(entry.menu));
        QMenu* holder = menu;
        if (!entry.submenu.empty()) {
            QMenu*& submenu = submenus[{entry.menu, entry.submenu}];
            if (submenu == nullptr) submenu = menu->addMenu(FromModel(entry.submenu));
            holder = submenu;
        }
        QAction* action = holder->addAction(FromModel(entry.caption));
        if (!entry.shortcut.empty()) {
            action->setShortcut(QKeySequence(FromModel(entry.shortcut)));
            // F2 and F3 work from the About and high-score windows too.
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
        // Only entries with an option show a check mark.
        action->setCheckable(entry.option.has_value());
        items_[static_cast<std::size_t>(entry.item)] = action;
        connect(action, &QAction::triggered, this, [this, item = entry.item] { OnMenu(item); });
    }
    // This comes after the loop, once every items_ slot that ShowMarks reads has been filled.
    ShowMarks();
}

void MainWindow::OnMenu(MenuItem item) {
    switch (item) {
        case MenuItem::NewGame: OnNewGame(); break;
        case MenuItem::Pause: Run([](Engine& engine) { engine.OnPause(); }); break;
        case MenuItem::Exit: OnExit(); break;
        case MenuItem::TopTen: highScores_->ShowTopTen(); break;
        case MenuItem::About: OnAbout(); break;
        default:
            // Every item not named above is an option the marks handle.
            marks_.Click(item);
            // Qt has just toggled the clicked item itself; the marks say what it shows.
            ShowMarks();
            break;
    }
}

void MainWindow::ShowMarks() {
    for (const MenuEntry& entry : MenuEntries())
        if (entry.option) Item(entry.item).setChecked(marks_.Checked(entry.item));
}

void MainWindow::OnExit() {
    // Ends at once: no question, nothing saved.
    CloseOtherWindows();
    surroundings_.quit();
}

void MainWindow::OnAbout() {
    // about_ is a QPointer, so it is null again once that window has been deleted, and a new one
    // is made.
    if (!about_) about_ = new AboutWindow();
    about_->show();
    about_->raise();
}

void MainWindow::CloseOtherWindows() {
    // Deleting through a null QPointer does nothing.
    delete about_.data();
    if (highScores_) highScores_->Discard();
}

// --- keys and closing -------------------------------------------------------------------

void MainWindow::keyPressEvent(QKeyEvent* event) { keys_.Press(event->key(), event->timestamp()); }

// The filter holds each release back briefly, so that a press with the same time stamp reads as
// auto-repeat and not as a new key.
void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    keys_.Release(event->key(), event->timestamp(), event->isAutoRepeat());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The other windows close with the main window, their entries unsaved.
    CloseOtherWindows();
    // Accepting lets the close go ahead after the other windows are gone.
    event->accept();
}

}  // namespace vorlek::ui
