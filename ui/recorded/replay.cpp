#include "replay.h"


#include <algorithm>
#include <limits>

#include "vorlek/script_names.h"
#include "vorlek/random.h"

namespace vorlek::ui {
namespace {

// The most work done between two looks at the player's events: F2, the close
// box and painting answer within a few of these whatever the file holds.
constexpr qint64 kMostWorkMs = 10;

}  // namespace

Result<ReplayScript> ReadReplay(const std::filesystem::path& file) {
    VORLEK_TRY_ASSIGN(RecordingSource source, RecordingSource::Open(file));
    // The whole file is checked before the show begins, a line at a time.
    VORLEK_TRY_ASSIGN(const RecordedTop top, CheckRecordedGameFile(source));
    VORLEK_TRY(source.Rewind());
    VORLEK_TRY_ASSIGN(ScratchFolder scratch, ScratchFolder::Make("vorlek-replay"));
    VORLEK_TRY_ASSIGN(const std::filesystem::path table, scratch.Table(top.scoreBytes.value_or("")));
    return ReplayScript{std::move(source), std::move(scratch), ScoreFiles{table, {}, false}};
}

Replay::Replay(ReplayScript script, ReplayStage& stage) : script_(std::move(script)), stage_(stage) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { RunDueEvents(); });
}

void Replay::Start() {
    // The file was checked as it was read; read again, its top is as it was.
    if (!reader_.ReadTop()) finished_ = true;
    clock_.start();
    timer_.start(0);
}

long Replay::Position() const {
    if (!Running()) return reached_;
    return reached_ + (static_cast<long>(clock_.elapsed()) - markedAt_) * speed_;
}

void Replay::Mark() {
    reached_ = Position();
    markedAt_ = static_cast<long>(clock_.elapsed());
}

void Replay::At(long milliseconds) {
    // A stretch with nothing to see lasts a second at most.
    constexpr long kLongestIdle = 2000;
    constexpr long kShortenedIdle = 1000;
    if (milliseconds - lastAt_ > kLongestIdle) shortenedBy_ += milliseconds - lastAt_ - kShortenedIdle;
    lastAt_ = milliseconds;
    dueAt_ = milliseconds - shortenedBy_;
}

void Replay::Hold(bool held) {
    if (held == held_) return;
    Mark();
    held_ = held;
    if (Running()) timer_.start(0);
}

void Replay::TogglePause() {
    if (finished_) return;
    Mark();
    paused_ = !paused_;
    if (Running()) timer_.start(0);
    stage_.ReplayChanged();
}

void Replay::SetSpeed(int speed) {
    Mark();
    speed_ = std::clamp(speed, 1, 8);
    if (Running()) timer_.start(0);
    stage_.ReplayChanged();
}

void Replay::Faster() { SetSpeed(speed_ * 2); }

void Replay::Slower() { SetSpeed(speed_ / 2); }

QString Replay::Status() const {
    if (finished_) return tr("Replay ended");
    if (paused_) return tr("Replay paused");
    return speed_ == 1 ? tr("Replay") : tr("Replay %1x").arg(speed_);
}

void Replay::RunDueEvents() {
    QElapsedTimer work;
    work.start();
    while (Running()) {
        const long wait = dueAt_ - Position();
        if (wait > 0) {
            const long clockWait = (wait + speed_ - 1) / speed_;
            timer_.start(static_cast<int>(std::min<long>(clockWait, std::numeric_limits<int>::max())));
            return;
        }
        if (work.elapsed() >= kMostWorkMs) {
            // The rest is due too, after the player's events and a paint.
            timer_.start(0);
            return;
        }
        // A line that cannot be read or run ends the show as its end does,
        // and is told with its number and why. The file was checked before
        // the show, but only the game itself draws what a line queues.
        const Result<RecordedGameReader::Step> step = reader_.Next(interpreter_);
        if (step && *step == RecordedGameReader::Step::Ran) continue;
        Mark();
        finished_ = true;
        stage_.ReplayChanged();
        if (!step) {
            stage_.TellReplayStopped(QString::fromStdString(step.Reason()));
        } else if (reader_.EndMissing()) {
            stage_.TellReplayCut(QString::fromStdString(EndMissingNote(script_.source.LineNumber())));
        }
    }
}

double Replay::Draw() {
    if (draws_.empty()) return UniformFromBits(generator_());
    const double u = draws_.front();
    draws_.pop_front();
    return u;
}

bool Replay::Menu(MenuItem item) {
    // The recorded Exit ends the game shown, not the program showing it.
    if (item == MenuItem::Exit) return false;
    stage_.Perform(item);
    return true;
}

void Replay::Tick(long count) {
    for (long i = 0; i < count && stage_.GravityRunning(); ++i) stage_.OnGravityTick();
}

void Replay::KeyDown(int code) { stage_.OnKeyDown(script::KeyOfCode(code)); }

void Replay::KeyUp(int code) { stage_.OnKeyUp(script::KeyOfCode(code)); }

void Replay::Type(std::string text) { stage_.TypeName(text); }

void Replay::PressOk() { stage_.PressOk(); }

void Replay::PressCloseBox() { stage_.PressCloseBox(); }

}  // namespace vorlek::ui
