// vorlek: the game in its window. See usage below, and vorlek(6).
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "main_window.h"
#include "recording.h"
#include "replay.h"
#include "program_files.h"
#include "scaling.h"

namespace {

constexpr const char* kUsage =
    "usage: vorlek [--scores FILE] [--record FILE] [--replay FILE] [--help] [--version]\n";

struct Options {
    QString scores;                   // --scores FILE: the table's file
    QString record;                   // --record FILE: where the game is recorded
    QString replay;                   // --replay FILE: the recorded game to show
    bool quitAfterFirstFrame = false;  // for the benchmarks: end once the window has painted
};

void PrintHelp() {
    const vorlek::ScoreFiles files = vorlek::DefaultScoreFiles();
    std::printf("%s\n"
                "VORLEK Classic 2.0: pieces of four blocks fall into a well; fill rows to remove them.\n"
                "Left and Right move a piece, Up turns it, Down drops it, Q makes it a single block;\n"
                "F2 starts a new game, F3 pauses it.\n\n"
                "  --scores FILE   keep the high scores in FILE\n"
                "  --record FILE   record the game into FILE, to be replayed later\n"
                "  --replay FILE   show the game recorded in FILE; F2 ends the show\n"
                "  --help          show this help and end\n"
                "  --version       show the version and end\n\n"
                "High scores: %s\n"
                "Sound cues:  %s\n",
                kUsage, files.table.c_str(), vorlek::ui::SoundFolder().toLocal8Bit().constData());
}

// The options, or the exit status when the program is to end at once.
std::optional<Options> ParseArguments(int argc, char** argv, int& status) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            status = 0;
            return std::nullopt;
        }
        if (arg == "--version") {
            std::printf("vorlek %s\n", VORLEK_VERSION);
            status = 0;
            return std::nullopt;
        }
        QString* file = arg == "--scores" ? &options.scores
                        : arg == "--record" ? &options.record
                        : arg == "--replay" ? &options.replay
                                            : nullptr;
        if (file != nullptr && i + 1 < argc) {
            *file = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--quit-after-first-frame") {
            options.quitAfterFirstFrame = true;
        } else {
            std::fprintf(stderr, "vorlek: %s '%s'\n%s", file != nullptr ? "no file after" : "unknown argument",
                         argv[i], kUsage);
            status = 2;
            return std::nullopt;
        }
    }
    return options;
}

// Qt ends the program when it cannot open a window, with several lines and an
// abort; one line and a plain exit say it better to whoever started it. What
// Qt says while it starts is held back until then, and its first line is the
// reason given.
QStringList startupMessages;

void SayNoDisplay(QtMsgType type, const QMessageLogContext&, const QString& message) {
    startupMessages << message.section('\n', 0, 0).trimmed();
    if (type != QtFatalMsg) return;
    std::fprintf(stderr, "vorlek: cannot open the game's window: %s\n", startupMessages.first().toLocal8Bit().constData());
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    const std::optional<Options> options = ParseArguments(argc, argv, status);
    if (!options) return status;

    vorlek::ui::RoundScaleToWholePixels();
    // Through shared memory, Qt's X11 back end waits for the server at every
    // frame; the game's frames are a few cells each, and sent over the socket
    // they cost a tenth less CPU and half the wakings in play, with the first
    // frame as quick (BENCHMARKS.md). A user's own setting stands, and since
    // Qt takes any value as "no shared memory", 0 is read as asking for it.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    } else if (qEnvironmentVariable("QT_XCB_NO_MITSHM") == "0") {
        qunsetenv("QT_XCB_NO_MITSHM");
    }
    const QtMessageHandler standard = qInstallMessageHandler(SayNoDisplay);
    QApplication app(argc, argv);
    qInstallMessageHandler(standard);
    for (const QString& message : std::exchange(startupMessages, {})) qWarning("%s", qPrintable(message));
    app.setApplicationName("vorlek");
    app.setApplicationVersion(VORLEK_VERSION);
    app.setDesktopFileName("org.vorlek.Vorlek");
    app.setWindowIcon(QIcon(":/icon.png"));

    vorlek::ui::Surroundings surroundings;
    surroundings.scores = vorlek::ui::ScoreFilesFor(options->scores);
    QString replayError;
    std::optional<vorlek::ui::ReplayScript> replay;
    if (!options->replay.isEmpty()) replay = vorlek::ui::ReadReplay(options->replay, replayError);
    std::unique_ptr<vorlek::ui::Recording> recording;
    if (!options->record.isEmpty()) {
        // A recording of a recorded game starts from the table that game started from.
        const std::string scoreBytes = replay ? replay->scoreBytes : vorlek::StartingBytes(surroundings.scores);
        QString reason;
        recording = vorlek::ui::Recording::Start(options->record, scoreBytes, reason);
        if (!recording) {
            std::fprintf(stderr, "vorlek: cannot record into %s: %s\n", options->record.toLocal8Bit().constData(),
                         reason.toLocal8Bit().constData());
            return 1;
        }
    }

    vorlek::ui::MainWindow window(std::move(surroundings));
    if (recording) window.Record(std::move(recording));
    if (options->quitAfterFirstFrame)
        window.OnFirstFrame([] { QTimer::singleShot(0, [] { QCoreApplication::exit(0); }); });
    window.show();
    window.activateWindow();
    if (replay) {
        window.Watch(std::move(*replay));
    } else if (!options->replay.isEmpty()) {
        auto* box = new QMessageBox(QMessageBox::Warning, "VORLEK Classic 2.0",
                                    options->replay + " cannot be replayed.\n\n" + replayError, QMessageBox::Ok, &window);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    return app.exec();
}
