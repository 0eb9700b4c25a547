/*
 * Main window of the game, which turns window events into engine calls. The constructor first
 * fills the missing hooks, then builds the view, the menus, the gravity timer, the high-score
 * table and the platform that hands these parts to the engine. After that it runs the engine's
 * load step. Each event builds a fresh Engine over the persistent game_ and platform, runs one
 * handler and then shows game_ in the view. The Exit item and closing the window both discard the
 * About and high-score windows first, so that no entry is saved.
 */
#include "form1.h"

#include <memory>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QTime>

#include "confirm_box.h"
#include "vorlek/clock_random.h"

namespace vorlek::ui {

namespace {

// Time of day as a float in seconds, used to seed the generator: 01:00:00.250 is 3600250 ms, which
// gives 3600.25.
float SecondsSinceMidnight() { return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f; }

}  // namespace

Form1::Form1(Form1Hooks hooks)
    : hooks_(std::move(hooks)),
      view_(new MainView(this)),
      keys_([this](int key) { Form_KeyDown(EngineKeyCode(key)); }, [this](int) { Form_KeyUp(); }) {
    // Must run first, because the platform and the high-score table below read hooks_.
    FillDefaults();
    setObjectName("Form1");
    setWindowTitle("VORLEK Classic 2.0");
    // A fixed frame with a close box only; still an ordinary top-level window,
    // so that the task bar lists it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setCentralWidget(view_);
    BuildMenus();
    // The window takes the size of its view and menu bar, and the player cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Asks Qt to keep the gravity intervals to the millisecond.
    timer1_.setTimerType(Qt::PreciseTimer);
    connect(&timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    highScores_ = std::make_unique<HighScores>(hooks_.scoresFile);
    // Points into items_, so it is valid only because BuildMenus has already filled every slot.
    auto option = [this](MenuItem item) -> const QAction* { return &Item(item); };
    platform_ = std::make_unique<WindowPlatform>(PlatformParts{
        .view = view_,
        .timer1 = &timer1_,
        .options = {option(MenuItem::mnuSoun), option(MenuItem::mnuWL), option(MenuItem::mnuFdif)},
        .owner = this,
        .confirm = hooks_.confirm,
        .playCue = hooks_.playCue,
        .random = hooks_.random,
        .reseed = hooks_.reseed,
        .offerHighScore = [this](std::int16_t score) { highScores_->OfferHighScore(score); },
    });

    Run([](Engine& engine) { engine.Form_Load(); });
}

Form1::~Form1() { CloseOtherWindows(); }

void Form1::FillDefaults() {
    const QString folder = QCoreApplication::applicationDirPath();
    if (!hooks_.playCue) hooks_.playCue = WaveCues(folder);
    if (!hooks_.confirm) hooks_.confirm = AskConfirmation;
    if (!hooks_.random || !hooks_.reseed) {
        // One shared generator, so that a reseed changes the numbers that random hands out next.
        auto random = std::make_shared<ClockMixedRandom>(SecondsSinceMidnight);
        hooks_.random = [random] { return random->Next(); };
        hooks_.reseed = [random] { random->Reseed(); };
    }
    // Scores.sys goes in the program's own folder, not in the working directory.
    if (hooks_.scoresFile.empty()) hooks_.scoresFile = (folder + "/Scores.sys").toStdString();
    if (!hooks_.quit) hooks_.quit = [] { QCoreApplication::exit(0); };
}

template <typename Handler>
void Form1::Run(Handler handler) {
    // The engine is rebuilt for each event; game_ and the platform carry the state from one event
    // to the next.
    Engine engine(game_, *platform_);
    handler(engine);
    view_->Show(game_);
}

void Form1::Timer1_Timer() {
    Run([](Engine& engine) { engine.Timer1_Timer(); });
}

void Form1::Form_KeyDown(int keyCode) {
    Run([keyCode](Engine& engine) { engine.Form_KeyDown(keyCode); });
}

void Form1::Form_KeyUp() {
    Run([](Engine& engine) { engine.Form_KeyUp(); });
}

void Form1::mnuNew_Click() {
    Run([](Engine& engine) { engine.mnuNew_Click(); });
}

// --- menus ----------------------------------------------------------------------------

QAction* Form1::AddItem(QMenu* menu, MenuItem item, const QString& caption) {
    QAction* action = menu->addAction(caption);
    // items_ has one slot per MenuItem value, indexed by that value.
    items_[static_cast<std::size_t>(item)] = action;
    return action;
}

void Form1::SetMarks(MenuItem first, bool firstOn, MenuItem second, bool secondOn) {
    Item(first).setChecked(firstOn);
    Item(second).setChecked(secondOn);
}

void Form1::BuildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* mnuM = bar->addMenu("Menu");
    AddItem(mnuM, MenuItem::mnuNew, "New Game")->setShortcut(Qt::Key_F2);
    AddItem(mnuM, MenuItem::mnuPause, "Pause")->setShortcut(Qt::Key_F3);
    AddItem(mnuM, MenuItem::mnuEnd, "Exit");

    QMenu* mnuO = bar->addMenu("Options");
    AddItem(mnuO, MenuItem::mnuSoun, "Sound");
    AddItem(mnuO, MenuItem::mnuNSoun, "No Sound");
    QMenu* mnuL = mnuO->addMenu("Levels");
    AddItem(mnuL, MenuItem::mnuWL, "Game With All Levels");
    AddItem(mnuL, MenuItem::mnuNoL, "Game With Only First Level");
    QMenu* mnuF = mnuO->addMenu("Figur Color");
    AddItem(mnuF, MenuItem::mnuFon, "One color");
    AddItem(mnuF, MenuItem::mnuFdif, "Different colors");

    QMenu* mnuHight = bar->addMenu("Hight Score");
    AddItem(mnuHight, MenuItem::mnuHT, "Top 10");
    QMenu* mnuAb = bar->addMenu("About");
    AddItem(mnuAb, MenuItem::mnuA, "About Myself...");

    for (MenuItem item : {MenuItem::mnuSoun, MenuItem::mnuNSoun, MenuItem::mnuWL, MenuItem::mnuNoL, MenuItem::mnuFdif,
                          MenuItem::mnuFon})
        Item(item).setCheckable(true);
    // Starting marks: sound on, first level only, different colours.
    Item(MenuItem::mnuSoun).setChecked(true);
    Item(MenuItem::mnuNoL).setChecked(true);
    Item(MenuItem::mnuFdif).setChecked(true);

    auto on = [this](MenuItem item, auto handler) { connect(&Item(item), &QAction::triggered, this, handler); };
    on(MenuItem::mnuNew, [this] { mnuNew_Click(); });
    // Pause has no action.
    on(MenuItem::mnuEnd, [this] { mnuEnd_Click(); });
    // Each pair acts as radio choices: a click marks its own item, also when
    // it is marked already (Qt has just cleared it then), and clears its partner.
    on(MenuItem::mnuSoun, [this] { SetMarks(MenuItem::mnuNSoun, false, MenuItem::mnuSoun, true); });
    on(MenuItem::mnuNSoun, [this] { SetMarks(MenuItem::mnuNSoun, true, MenuItem::mnuSoun, false); });
    on(MenuItem::mnuWL, [this] { SetMarks(MenuItem::mnuWL, true, MenuItem::mnuNoL, false); });
    on(MenuItem::mnuNoL, [this] { SetMarks(MenuItem::mnuWL, false, MenuItem::mnuNoL, true); });
    on(MenuItem::mnuFdif, [this] { SetMarks(MenuItem::mnuFdif, true, MenuItem::mnuFon, false); });
    on(MenuItem::mnuFon, [this] { SetMarks(MenuItem::mnuFon, true, MenuItem::mnuFdif, false); });
    on(MenuItem::mnuHT, [this] { highScores_->mnuHT_Click(); });
    on(MenuItem::mnuA, [this] { mnuA_Click(); });
}

void Form1::mnuEnd_Click() {
    // Ends at once: no question, nothing saved.
    CloseOtherWindows();
    hooks_.quit();
}

void Form1::mnuA_Click() {
    // about_ is a QPointer, and Form2 deletes itself when closed. After a close it is null, so a
    // fresh About window is made.
    if (!about_) about_ = new Form2();
    about_->show();
    about_->raise();
}

void Form1::CloseOtherWindows() {
    // If About is already closed, the pointer is null and the delete does nothing.
    delete about_.data();
    if (highScores_) highScores_->Discard();
}

// --- keys and closing -------------------------------------------------------------------

void Form1::keyPressEvent(QKeyEvent* event) { keys_.Press(event->key(), event->timestamp()); }

void Form1::keyReleaseEvent(QKeyEvent* event) {
    // The filter is told of auto-repeat, so a held key's repeats are not taken as releases.
    keys_.Release(event->key(), event->timestamp(), event->isAutoRepeat());
}

void Form1::closeEvent(QCloseEvent* event) {
    // The other windows close with the main window, their entries unsaved.
    CloseOtherWindows();
    event->accept();
}

}  // namespace vorlek::ui
