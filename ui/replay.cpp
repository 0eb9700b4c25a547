/*
 * Reads and checks a recorded game, then shows it in the main window at its recorded pace.
 * ReadReplay refuses a file that is too large, unreadable, unmarked, or has a line the interpreter
 * rejects, running each line against a Checker target. Replay copies the recorded table into a
 * scratch folder. A single-shot timer then runs each line when the clock reaches its time, passing
 * menu picks, keys, ticks and high-score actions to the window.
 */
#include "replay.h"

#include <QFile>

#include "main_window.h"
#include "recorded_game.h"
#include "script_names.h"
#include "vorlek/random.h"

namespace vorlek::ui {
namespace {

// Far more than hours of play take; a bigger file is not a recording.
constexpr qint64 kMostBytes = qint64{256} << 20;

// Takes every line as it is, to find where a script breaks the language.
class Checker final : public IgnoringTarget {
    // Exit answers false here as in Replay::Menu, so the check meets a recorded Exit the way the
    // replay will.
    bool Menu(MenuItem item) override { return item != MenuItem::Exit; }
};

QString LineError(std::size_t number, const std::string& reason) {
    return QString("line %1: %2").arg(number).arg(QString::fromStdString(reason));
}

}  // namespace

std::optional<ReplayScript> ReadReplay(const QString& file, QString& error) {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        error = input.errorString();
        return std::nullopt;
    }
    if (input.size() > kMostBytes) {
        error = "too large to be a recorded game";
        return std::nullopt;
    }
    const QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError) {
        error = input.errorString();
        return std::nullopt;
    }
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    RecordedGame recorded;
    std::string reason;
    if (!ReadRecordedGame(text, recorded, reason)) {
        error = QString::fromStdString(reason);
        return std::nullopt;
    }
    if (!recorded.marked) {
        error = LineError(1, "not a game recorded by vorlek: the first line does not begin with '" +
                                 std::string(kRecordingMark) + "'");
        return std::nullopt;
    }
    // A recording with no table gives empty bytes, and the replay then writes no table file.
    ReplayScript script{ScriptLines(text), recorded.scores.value_or("")};
    Checker checker;
    ScriptInterpreter interpreter(checker, true);
    // Lines are numbered from 1 in errors; lines after the one that ends the script are not
    // checked.
    for (std::size_t i = 0; i < script.lines.size(); ++i) {
        const auto outcome = interpreter.Execute(script.lines[i]);
        if (outcome == ScriptInterpreter::Outcome::End) break;
        if (outcome == ScriptInterpreter::Outcome::Error) {
            error = LineError(i + 1, interpreter.Error());
            return std::nullopt;
        }
    }
    return script;
}

Replay::Replay(ReplayScript script, MainWindow& window) : script_(std::move(script)), window_(window) {
    // Without a scratch folder, the table is one that can be neither read nor saved.
    scores_.table = scratch_.isValid() ? scratch_.filePath("Scores.sys").toStdString() : "/dev/null/Scores.sys";
    // A table file that cannot be opened is left unwritten without failing the replay.
    if (!script_.scoreBytes.empty() && scratch_.isValid()) {
        QFile table(QString::fromStdString(scores_.table.string()));
        if (table.open(QIODevice::WriteOnly)) table.write(script_.scoreBytes.data(), static_cast<qint64>(script_.scoreBytes.size()));
    }
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { RunDueEvents(); });
}

void Replay::Start() {
    clock_.start();
    // A zero wait runs the first due events from the event loop rather than inside Start.
    timer_.start(0);
}

void Replay::RunDueEvents() {
    while (!Finished()) {
        // For example, with the next line due at 1500 ms and 1200 ms gone, the timer is set for
        // 300 ms and the loop returns; lines already due run back to back.
        const qint64 wait = dueAt_ - clock_.elapsed();
        if (wait > 0) {
            timer_.start(static_cast<int>(std::min<qint64>(wait, std::numeric_limits<int>::max())));
            return;
        }
        // The script was checked as it was read, so every line is a command or a comment.
        if (interpreter_.Execute(script_.lines[next_++]) != ScriptInterpreter::Outcome::Next) next_ = script_.lines.size();
    }
}

double Replay::Draw() {
    // Recorded draws are used in order; once they run out, the seeded generator supplies the rest.
    if (draws_.empty()) return UniformFromBits(generator_());
    const double u = draws_.front();
    draws_.pop_front();
    return u;
}

bool Replay::Menu(MenuItem item) {
    // The recorded Exit ends the game shown, not the program showing it.
    if (item == MenuItem::Exit) return false;
    window_.Perform(item);
    return true;
}

void Replay::Tick(long count) {
    // Gravity is checked before each tick: with count 5 and gravity stopping after the second,
    // only two ticks run.
    for (long i = 0; i < count && window_.GameValue().timerEnabled; ++i) window_.OnGravityTick();
}

void Replay::KeyDown(int code) { window_.OnKeyDown(script::KeyOfCode(code)); }

void Replay::KeyUp(int code) { window_.OnKeyUp(script::KeyOfCode(code)); }

void Replay::Type(std::string text) { window_.Scores().Type(text); }

void Replay::PressOk() { window_.Scores().PressOk(); }

void Replay::PressCloseBox() { window_.Scores().PressCloseBox(); }

}  // namespace vorlek::ui
