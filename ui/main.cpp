// vorlek: the game in its window. See usage below, and vorlek(6).
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "accessibility.h"
#include "game_keys.h"
#include "languages.h"
#include "main_window.h"
#include "recording.h"
#include "replay.h"
#include "program_files.h"
#include "vorlek/recording_files.h"
#include "vorlek/script_interpreter.h"
#include "scaling.h"
#include "settings.h"
#include "texts.h"

namespace {

using vorlek::Result;

//: The command line's usage; options and program name stay as they are, the words are translated. At most 80 characters a line.
constexpr const char* kUsage =
    QT_TRANSLATE_NOOP("Help", "usage: vorlek [--scores FILE] [--record FILE] [--replay FILE] [--help] [--version]");

// Files named on the command line are kept as the bytes given: a name that
// is not UTF-8 still names the file it named.
struct Options {
    std::optional<std::filesystem::path> scores;  // --scores FILE: the table's file
    std::optional<std::filesystem::path> record;  // --record FILE: where the game is recorded
    std::optional<std::filesystem::path> replay;  // --replay FILE: the recorded game to show
    bool quitAfterFirstFrame = false;              // for the benchmarks: end once the window has painted
    bool help = false;
    bool version = false;
};

vorlek::ScoreFiles TableOf(const Options& options) {
    return options.scores ? vorlek::ScoreFiles{*options.scores, {}, false} : vorlek::DefaultScoreFiles();
}

// The help in the player's language, translated a line at a time, so that a
// change of one line leaves the others' translations as they are; a null is
// a blank line. The options' names are the same in every language.
constexpr std::array kHelp{
    //: A line of the help, which is at most 80 characters wide; a translation may take two lines.
    QT_TRANSLATE_NOOP("Help", "VORLEK Classic 2.0: pieces of four blocks fall into a well; fill rows to remove them."),
    vorlek::ui::kHelpGameKeys,
    //: A line of the help, which is at most 80 characters wide; a translation may take two lines.
    QT_TRANSLATE_NOOP("Help", "F2 starts a new game, F3 or P pauses it, F11 shows it full screen, Ctrl+Q ends it."),
    //: A line of the help, which is at most 80 characters wide; a translation may take two lines. [keys] stays as it is.
    QT_TRANSLATE_NOOP("Help", "Options > Keys... chooses other keys; the settings file keeps them under [keys]."),
    static_cast<const char*>(nullptr),
    //: An option of the help: its name as it is, then what it does, at the column of the lines around it.
    QT_TRANSLATE_NOOP("Help", "  --scores FILE   keep the high scores in FILE"),
    //: An option of the help: its name as it is, then what it does, at the column of the lines around it.
    QT_TRANSLATE_NOOP("Help", "  --record FILE   record the game into FILE, to be replayed later"),
    //: An option of the help: its name as it is, then what it does, at the column of the lines around it.
    QT_TRANSLATE_NOOP("Help", "  --replay FILE   show the game recorded in FILE: Space pauses it, + and - change"),
    //: The line that goes on with --replay's, at the same column.
    QT_TRANSLATE_NOOP("Help", "                  its speed, F2 ends the show"),
    //: An option of the help: its name as it is, then what it does, at the column of the lines around it.
    QT_TRANSLATE_NOOP("Help", "  --help          show this help and end"),
    //: An option of the help: its name as it is, then what it does, at the column of the lines around it.
    QT_TRANSLATE_NOOP("Help", "  --version       show the version and end"),
};
constexpr const char* kScoresFolder = QT_TRANSLATE_NOOP("Help", "High scores:");
constexpr const char* kSoundFolder = QT_TRANSLATE_NOOP("Help", "Sound cues:");
constexpr const char* kSettingsFile = QT_TRANSLATE_NOOP("Help", "Settings:");
constexpr const char* kStartingFrom = QT_TRANSLATE_NOOP("Help", "starting from");

void PrintHelp(const Options& options, const vorlek::ui::Translation& translation) {
    const vorlek::ScoreFiles files = TableOf(options);
    // The folders' names as bytes, as the file system has them, after their
    // captions padded to one width.
    const QString scores = translation.Translate("Help", kScoresFolder);
    const QString sound = translation.Translate("Help", kSoundFolder);
    const QString settings = translation.Translate("Help", kSettingsFile);
    const qsizetype width = std::max({scores.size(), sound.size(), settings.size()}) + 1;
    QStringList help;
    for (const char* line : kHelp) help << (line != nullptr ? translation.Translate("Help", line) : QString());
    std::printf("%s\n\n%s\n\n%s%s\n", translation.Translate("Help", kUsage).toUtf8().constData(),
                help.join('\n').toUtf8().constData(), scores.leftJustified(width).toUtf8().constData(),
                files.table.c_str());
    // An installed game's table starts from the one installed beside it, which it only reads.
    if (!files.startingTable.empty())
        std::printf("%s%s %s\n", QString(width, ' ').toUtf8().constData(),
                    translation.Translate("Help", kStartingFrom).toUtf8().constData(), files.startingTable.c_str());
    std::printf("%s%s\n", sound.leftJustified(width).toUtf8().constData(),
                QFile::encodeName(vorlek::ui::SoundFolder()).constData());
    std::printf("%s%s\n", settings.leftJustified(width).toUtf8().constData(),
                QFile::encodeName(vorlek::ui::SettingsStore().File()).constData());
}

int Refuse(const std::string& problem) {
    std::fprintf(stderr, "vorlek: %s\n%s\n", vorlek::ClippedForMessage(problem).c_str(), kUsage);
    return 2;
}

// The options, or the exit status when the program is to end at once.
std::optional<Options> ParseArguments(int argc, char** argv, int& status,
                                      const vorlek::ui::Translation& translation) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::optional<std::filesystem::path>* file = arg == "--scores"   ? &options.scores
                                                     : arg == "--record" ? &options.record
                                                     : arg == "--replay" ? &options.replay
                                                                         : nullptr;
        if (file != nullptr) {
            if (i + 1 >= argc) return status = Refuse("no file after " + std::string(arg)), std::nullopt;
            if (file->has_value()) return status = Refuse(std::string(arg) + " is given twice"), std::nullopt;
            if (*argv[i + 1] == '\0') return status = Refuse(std::string(arg) + " names no file"), std::nullopt;
            *file = std::filesystem::path(argv[++i]);
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--quit-after-first-frame") {
            options.quitAfterFirstFrame = true;
        } else {
            return status = Refuse("unknown argument '" + std::string(arg) + "'"), std::nullopt;
        }
    }
    if (options.help || options.version) {
        if (options.help) PrintHelp(options, translation);
        if (!options.help) std::printf("vorlek %s\nLicence: MIT\n", VORLEK_VERSION);
        status = 0;
        return std::nullopt;
    }
    return options;
}

// What the command line asks that can be refused before any window opens:
// the recorded game to show, and where to record, which is never a file the
// game reads.
struct Prepared {
    Result<vorlek::ui::ReplayScript> replay;  // fails, with no reason, when none is asked for
    std::unique_ptr<vorlek::ui::Recording> recording;
};

std::optional<Prepared> Prepare(const Options& options, const vorlek::ScoreFiles& table, int& status) {
    Prepared prepared{options.replay ? vorlek::ui::ReadReplay(*options.replay)
                                     : Result<vorlek::ui::ReplayScript>(vorlek::Failure{}),
                      nullptr};
    if (!options.record) return prepared;
    std::vector<std::filesystem::path> keep{table.table, table.startingTable};
    if (options.replay) keep.push_back(*options.replay);
    // A recording of a recorded game starts from the table that game started from.
    std::string scoreBytes;
    if (prepared.replay) {
        if (const auto read = vorlek::ReadScoreBytes(prepared.replay->scores.table)) scoreBytes = read->bytes;
    } else {
        scoreBytes = vorlek::StartingBytes(table);
    }
    Result<std::unique_ptr<vorlek::ui::Recording>> recording =
        vorlek::ui::Recording::Start(*options.record, keep, scoreBytes);
    if (!recording) {
        std::fprintf(stderr, "vorlek: cannot record into %s: %s\n",
                     vorlek::ClippedForMessage(options.record->string()).c_str(), recording.Reason().c_str());
        status = 2;
        return std::nullopt;
    }
    prepared.recording = std::move(*recording);
    return prepared;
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

// A signal that asks the program to end (SIGTERM or SIGHUP, as a logout
// sends them, SIGINT from a terminal) closes the window as its close box
// does, so that it keeps its size, place and state as at Ctrl+Q; then the
// program ends as the signal ends it. Before the window runs, and after, the
// signal ends it at once. The watcher of signals calls this on its thread.
std::mutex windowMutex;
vorlek::ui::MainWindow* runningWindow = nullptr;  // while the event loop runs
int endingSignal = 0;

[[noreturn]] void EndAsTheSignalWould(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

void CloseWindowOnSignal(int signal) {
    const std::lock_guard guard(windowMutex);
    if (runningWindow == nullptr) EndAsTheSignalWould(signal);
    endingSignal = signal;
    QMetaObject::invokeMethod(runningWindow, [window = runningWindow] { window->close(); }, Qt::QueuedConnection);
}

// Lets the window be closed by a signal while it lives.
class WindowOnSignals {
  public:
    explicit WindowOnSignals(vorlek::ui::MainWindow& window) {
        const std::lock_guard guard(windowMutex);
        runningWindow = &window;
    }
    ~WindowOnSignals() {
        const std::lock_guard guard(windowMutex);
        runningWindow = nullptr;
    }
    WindowOnSignals(const WindowOnSignals&) = delete;
    WindowOnSignals& operator=(const WindowOnSignals&) = delete;

    // The signal that closed the window, if one did.
    static int Signal() {
        const std::lock_guard guard(windowMutex);
        return endingSignal;
    }
};

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    // The player's language, for the help as well as for the window.
    const vorlek::ui::Translation translation = vorlek::ui::PlayersTranslation();
    const std::optional<Options> options = ParseArguments(argc, argv, status, translation);
    if (!options) return status;
    // A replay's scratch table goes with the program, on SIGINT and SIGTERM
    // too; those of replays that were killed go now.
    vorlek::RemoveScratchLeftovers("vorlek-replay");
    vorlek::RemoveScratchOnSignals(CloseWindowOnSignal);
    const vorlek::ScoreFiles table = TableOf(*options);
    std::optional<Prepared> prepared = Prepare(*options, table, status);
    if (!prepared) return status;

    vorlek::ui::RoundScaleToWholePixels();
    // Qt's X11 back end takes its way of sending frames once, at start-up.
    // Over the socket, at the natural size, a step's few cells cost a tenth
    // less CPU and half the wakings than through shared memory, which waits
    // for the server at every frame. Enlarged, a step's cells are 4 to 25
    // times the pixels: the X server spends a fifth less on them through
    // shared memory, and over the socket Qt keeps a copy buffer of up to
    // 16 MB besides the window's own pixels (BENCHMARKS.md). So shared memory
    // is taken when the window opens full screen or maximised, as it was
    // left. A user's own setting stands, and since Qt takes any value as "no
    // shared memory", 0 is read as asking for it.
    // The settings are read once, here, and handed to the window.
    const vorlek::ui::Preferences kept = vorlek::ui::SettingsStore().Load();
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        if (!kept.fullScreen && !kept.maximised) qputenv("QT_XCB_NO_MITSHM", "1");
    } else if (qEnvironmentVariable("QT_XCB_NO_MITSHM") == "0") {
        qunsetenv("QT_XCB_NO_MITSHM");
    }
    const QtMessageHandler standard = qInstallMessageHandler(SayNoDisplay);
    vorlek::ui::FitScaleToScreen(argc, argv);
    QApplication app(argc, argv);
    // Before any widget: a label asks for its interface when its text is first
    // set, and keeps the one it got.
    vorlek::ui::InstallAccessibleInterfaces();
    qInstallMessageHandler(standard);
    for (const QString& message : std::exchange(startupMessages, {})) qWarning("%s", qPrintable(message));
    if (const QString note = vorlek::ui::ScaleNote(); !note.isEmpty())
        std::fprintf(stderr, "vorlek: %s\n", note.toLocal8Bit().constData());
    vorlek::ui::Install(translation);
    app.setApplicationName("vorlek");
    app.setApplicationVersion(VORLEK_VERSION);
    app.setDesktopFileName("org.vorlek.Vorlek");
    app.setWindowIcon(QIcon(":/icon.png"));

    vorlek::ui::Surroundings surroundings;
    surroundings.scores = table;
    surroundings.kept = kept;
    vorlek::ui::MainWindow window(std::move(surroundings));
    if (prepared->recording) window.Record(std::move(prepared->recording));
    if (options->quitAfterFirstFrame)
        window.OnFirstFrame([] { QTimer::singleShot(0, [] { QCoreApplication::exit(0); }); });
    window.ShowAsKept();
    window.activateWindow();
    if (prepared->replay) {
        window.Watch(std::move(*prepared->replay));
    } else if (options->replay) {
        window.Tell(QCoreApplication::translate("vorlek::ui::MainWindow", "%1 cannot be replayed.")
                        .arg(QFile::decodeName(options->replay->c_str())) +
                    "\n\n" + QString::fromStdString(prepared->replay.Reason()));
    }
    int ended = 0;
    {
        const WindowOnSignals closing(window);
        ended = app.exec();
    }
    if (const int signal = WindowOnSignals::Signal(); signal != 0) EndAsTheSignalWould(signal);
    return ended;
}
