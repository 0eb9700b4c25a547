// A recorded game shown in the window at the pace it was played: each event
// at its recorded time, with the draws and answers it had, from the table the
// recording started with.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include "script_interpreter.h"
#include "vorlek/score_store.h"

namespace vorlek::ui {

class MainWindow;

// A recorded game, read and checked.
struct ReplayScript {
    std::vector<std::string> lines;
    std::string scoreBytes;  // of the table at the start; none for no file
};

// Reads a recorded game; nothing, and "line N: reason" in error, when the
// file is not one or breaks the script language.
std::optional<ReplayScript> ReadReplay(const QString& file, QString& error);

class Replay final : private ScriptTarget {
  public:
    Replay(ReplayScript script, MainWindow& window);

    // The table the game is shown with: a scratch copy of the recorded one.
    const ScoreFiles& Scores() const { return scores_; }
    // Begins at the first event; the window must be showing the game.
    void Start();
    bool Finished() const { return next_ >= script_.lines.size(); }

    // What the game asks while it is shown.
    double Draw();
    bool AnswerYes() const { return answerYes_; }

  private:
    void RunDueEvents();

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
    MainWindow& window_;
    QTemporaryDir scratch_;
    ScoreFiles scores_;
    ScriptInterpreter interpreter_{*this, true};
    std::size_t next_ = 0;
    long dueAt_ = 0;
    QElapsedTimer clock_;
    QTimer timer_;
    bool answerYes_ = true;
    std::deque<double> draws_;
    std::mt19937_64 generator_{1};
};

}  // namespace vorlek::ui
