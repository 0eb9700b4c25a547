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
  public:
    Replay(ReplayScript script, ReplayStage& stage);

    // The table the game is shown with: a scratch copy of the recorded one.
    const ScoreFiles& Scores() const { return script_.scores; }
    // Begins at the first event; the window must be showing the game.
    void Start();
    bool Finished() const { return finished_; }
    // While held, no event is shown and the recorded clock stands still.
    void Hold(bool held);

    // What the game asks while it is shown.
    double Draw();
    bool AnswerYes() const { return answerYes_; }

  private:
    void RunDueEvents();
    long Elapsed() const { return static_cast<long>(clock_.elapsed()) - heldFor_; }

    bool Menu(MenuItem item) override;
    void Answer(bool yes) override { answerYes_ = yes; }
    void Tick(long count) override;
    void KeyDown(int code) override;
    void KeyUp(int code) override;
    void Type(std::string text) override;
    void PressOk() override;
    void PressCloseBox() override;
    void At(long milliseconds) override { dueAt_ = milliseconds; }
    void QueueDraws(const std::vector<double>& draws) override { draws_.insert(draws_.end(), draws.begin(), draws.end()); }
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
    long dueAt_ = 0;
    QElapsedTimer clock_;
    long heldFor_ = 0;                 // of the clock, in milliseconds
    std::optional<long> heldSince_;
    QTimer timer_;
    bool answerYes_ = true;
    std::deque<double> draws_;
    std::mt19937_64 generator_{1};
};

}  // namespace vorlek::ui
