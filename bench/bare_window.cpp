// vorlek-bench-bare-window [--quit-after-first-frame] [--repaint-well]: the
// baseline for the window's cost. A plain Qt 6 Widgets main window with the
// game window's menu bar, shortcuts and check marks and its thirteen labels in
// the same font, at the same places, on a plain 290 x 400 client area: no
// pictures, no board, no engine, no sound. With the first option it quits with
// status 0 once its first frame is painted, as the game does; with the second
// it repaints the whole well every 500 ms, as a game at the first level steps.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int kSmallText = 16;
constexpr int kTitleText = 19;

class ClientArea final : public QWidget {
  public:
    explicit ClientArea(bool quitAfterFirstFrame) : quit_(quitAfterFirstFrame) {
        setFixedSize(290, 400);
        AddLabel("VORLEK Classic", {184, 24, 81, 41}, kTitleText)->setWordWrap(true);
        AddLabel("Next:", {184, 80, 57, 17}, kSmallText);
        AddLabel("Score:", {190, 181, 57, 17}, kSmallText);
        AddLabel("Lines:", {188, 229, 65, 17}, kSmallText);
        AddLabel("Level:", {188, 277, 57, 17}, kSmallText);
        AddLabel("0", {188, 205, 73, 17}, kSmallText);
        AddLabel("0", {188, 253, 65, 17}, kSmallText);
        AddLabel("No level", {190, 301, 81, 17}, kSmallText);
        AddLabel("You loose", {38, 195, 105, 25}, kTitleText)->hide();
        AddLabel("Paused", {54, 190, 73, 25}, kTitleText)->hide();
        if (QCoreApplication::arguments().contains("--repaint-well")) {
            repaint_.setTimerType(Qt::PreciseTimer);
            connect(&repaint_, &QTimer::timeout, this, [this] { update(QRect(19, 19, 153, 362)); });
            repaint_.start(500);
        }
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::black);
        if (quit_) {
            quit_ = false;
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
    }

  private:
    QLabel* AddLabel(const QString& text, QRect geometry, int pixelSize) {
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(geometry);
        QFont font("Courier New");
        font.setPixelSize(pixelSize);
        font.setBold(true);
        font.setStyleHint(QFont::TypeWriter);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
        return label;
    }

    bool quit_;
    QTimer repaint_;
};

void BuildMenus(QMenuBar* bar) {
    QMenu* menu = bar->addMenu("Menu");
    menu->addAction("New Game")->setShortcut(Qt::Key_F2);
    menu->addAction("Pause")->setShortcut(Qt::Key_F3);
    menu->addAction("Exit");
    QMenu* options = bar->addMenu("Options");
    QList<QAction*> checkable{options->addAction("Sound"), options->addAction("No Sound")};
    QMenu* levels = options->addMenu("Levels");
    checkable << levels->addAction("Game With All Levels") << levels->addAction("Game With Only First Level");
    QMenu* colours = options->addMenu("Figur Color");
    checkable << colours->addAction("One color") << colours->addAction("Different colors");
    for (QAction* action : checkable) action->setCheckable(true);
    checkable[0]->setChecked(true);
    checkable[3]->setChecked(true);
    checkable[5]->setChecked(true);
    bar->addMenu("Hight Score")->addAction("Top 10");
    bar->addMenu("About")->addAction("About Myself...");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The game's stand-in where Courier New is missing.
    QFont::insertSubstitution("Courier New", "Liberation Mono");
    QMainWindow window;
    window.setWindowTitle("VORLEK Classic 2.0 baseline");
    window.setCentralWidget(new ClientArea(app.arguments().contains("--quit-after-first-frame")));
    BuildMenus(window.menuBar());
    window.show();
    return app.exec();
}
