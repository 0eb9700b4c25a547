// vorlek [--quit-after-first-frame]: the game in its window. The option, for
// benchmarks, ends the program with status 0 once the first frame is painted.
#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "main_window.h"
#include "scaling.h"

int main(int argc, char** argv) {
    vorlek::ui::RoundScaleToWholePixels();
    QApplication app(argc, argv);
    app.setApplicationName("vorlek");
    app.setWindowIcon(QIcon(":/icon.png"));

    vorlek::ui::MainWindow window;
    if (app.arguments().contains("--quit-after-first-frame"))
        window.OnFirstFrame([] { QTimer::singleShot(0, [] { QCoreApplication::exit(0); }); });
    window.show();
    window.activateWindow();
    return app.exec();
}
