// A recorded game shown in the window at the pace it was played: each event
// at its recorded time, with the draws and answers it had, from the table the
// recording started with.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include "vorlek/recorded_game.h"
#include "vorlek/recording_files.h"
#include "vorlek/script_interpreter.h"
#include "vorlek/score_store.h"

namespace vorlek::ui {

// What a recorded game is shown on: the window's events, as the player's
// would reach it, and a word to the player when the show ends early.
class ReplayStage {
  public:
    virtual ~ReplayStage() = default;
    virtual void Perform(MenuItem item) = 0;
    virtual bool GravityRunning() const = 0;
    virtual void OnGravityTick() = 0;
    virtual void OnKeyDown(Key key) = 0;
    virtual void OnKeyUp(Key key) = 0;
    // The high-score window's name box, OK button and close box.
    virtual void TypeName(const std::string& text) = 0;
    virtual void PressOk() = 0;
    virtual void PressCloseBox() = 0;
    // The recorded game has been shown up to a cut last line.
    virtual void TellReplayCut(const QString& note) = 0;
    // The recorded game has been shown up to a line that cannot be read or
    // run: why, as "line N: reason", as vorlek-script --check says it.
    virtual void TellReplayStopped(const QString& why) = 0;
    // What the show is doing has changed: its speed, a pause, its end.
    virtual void ReplayChanged() = 0;
};

// A recorded game, read and checked, with a scratch copy of the table it
// started from.
struct ReplayScript {
    RecordingSource source;  // at its first line
    ScratchFolder scratch;
    ScoreFiles scores;
};

// Reads a recorded game; fails with "line N: reason", or why the file is
// refused, when the file is not one or breaks the script language.
Result<ReplayScript> ReadReplay(const std::filesystem::path& file);

class Replay final : private ScriptTarget {
    Q_DECLARE_TR_FUNCTIONS(vorlek::ui::Replay)

  public:
    Replay(ReplayScript script, ReplayStage& stage);

    // The table the game is shown with: a scratch copy of the recorded one.
    const ScoreFiles& Scores() const { return script_.scores; }
    // Begins at the first event; the window must be showing the game.
    void Start();
    bool Finished() const { return finished_; }
    // While held, no event is shown and the recorded clock stands still: for
    // a question to the player, and for the player's own pause.
    void Hold(bool held);
    void TogglePause();
    // Twice or half as fast, from 1x to 8x.
    void Faster();
    void Slower();
    bool Paused() const { return paused_; }
    // The recorded time the show has reached, in milliseconds, idle stretches shortened.
    long Position() const;
    // What the title says of the show: "Replay", "Replay 4x", "Replay paused", "Replay ended".
    QString Status() const;

    // What the game asks while it is shown.
    double Draw();
    bool AnswerYes() const { return answerYes_; }

  private:
    void RunDueEvents();
    bool Running() const { return !held_ && !paused_ && !finished_; }
    // Puts the recorded time reached so far aside, before the clock's pace changes.
    void Mark();
    void SetSpeed(int speed);

    bool Menu(MenuItem item) override;
    void Answer(bool yes) override { answerYes_ = yes; }
    void Tick(long count) override;
    void KeyDown(int code) override;
    void KeyUp(int code) override;
    void Type(std::string text) override;
    void PressOk() override;
    void PressCloseBox() override;
    void At(long milliseconds) override;
    void QueueDraws(const std::vector<double>& draws) override { draws_.insert(draws_.end(), draws.begin(), draws.end()); }
    std::size_t QueuedDraws() const override { return draws_.size(); }
    void Seed(std::uint64_t seed) override { generator_.seed(seed); }
    // A recorded game sets up no position, and the interpreter refuses one.
    void SetRow(int, const std::array<Tile, BoardColumns>&) override {}
    bool SetPiece(int, int, int, int) override { return false; }
    void Set(Field, std::int16_t) override {}
    void Print() override {}
    void Log(bool) override {}

    ReplayScript script_;
    ReplayStage& stage_;
    RecordedGameReader reader_{script_.source};
    ScriptInterpreter interpreter_{*this, true};
    bool finished_ = false;
    long dueAt_ = 0;       // the next event's time, idle stretches shortened
    long lastAt_ = 0;      // the recorded time of the event before
    long shortenedBy_ = 0;  // what idle stretches have been shortened by so far
    QElapsedTimer clock_;
    long reached_ = 0;     // the position at the last mark
    long markedAt_ = 0;    // the clock at the last mark
    int speed_ = 1;
    bool held_ = false;
    bool paused_ = false;
    QTimer timer_;
    bool answerYes_ = true;
    std::deque<double> draws_;
    std::mt19937_64 generator_{1};
};

}  // namespace vorlek::ui
