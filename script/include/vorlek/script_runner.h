// Runs a script of window events against the engine and prints what the
// window would show.
#pragma once

#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "vorlek/headless_window.h"
#include "vorlek/script_interpreter.h"
#include "vorlek/game.h"
#include "vorlek/high_score_table.h"

namespace vorlek {

class ScriptRunner final : private ScriptTarget {
  public:
    enum Status { Ok = 0, Differs = 1, Failed = 2 };

    // out gets the operation lines and prints; err the error of a bad line and
    // of a failed save; scores is where the high-score table is kept.
    ScriptRunner(std::ostream& out, std::ostream& err, ScoreFiles scores);
    ScriptRunner(std::ostream& out, std::ostream& err, std::filesystem::path scoresFile)
        : ScriptRunner(out, err, ScoreFiles{std::move(scoresFile), {}, false}) {}
    ScriptRunner(const ScriptRunner&) = delete;  // the engine's offers go to this runner's own table
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Runs the script to its end, to Exit or to its first bad line.
    Status Run(std::istream& script);

    const Game& GameValue() const { return game_; }
    const HeadlessWindow& Window() const { return window_; }
    const HighScoreTable& Table() const { return table_; }
    // What a script's commands act on, for an interpreter of the caller's own.
    ScriptTarget& Target() { return *this; }
    // The lines of the last print, without the operation lines.
    const std::string& LastPrint() const { return lastPrint_; }

  private:
    // Logs what the high-score window does; a failed save goes to err as well.
    class TableLog final : public HighScoreListener {
      public:
        TableLog(HeadlessWindow& window, std::ostream& err) : window_(window), err_(err) {}
        void OnShown() override;
        void OnUnloaded() override;
        void OnSaved() override { window_.Log("save"); }
        void OnSaveFailed(std::string_view reason) override;

      private:
        HeadlessWindow& window_;
        std::ostream& err_;
    };

    bool Menu(MenuItem item) override;
    void Answer(bool yes) override { window_.SetAnswer(yes); }
    void Tick(long count) override;
    void KeyDown(int code) override;
    void KeyUp(int code) override;
    void Type(std::string text) override { table_.EditName(std::move(text)); }
    void PressOk() override { table_.PressOk(); }
    void PressCloseBox() override { table_.PressCloseBox(); }
    void At(long) override {}
    void QueueDraws(const std::vector<double>& draws) override;
    std::size_t QueuedDraws() const override { return window_.QueuedDraws(); }
    void Seed(std::uint64_t seed) override { window_.Seed(seed); }
    void SetRow(int row, const std::array<Tile, BoardColumns>& cells) override;
    bool SetPiece(int type, int rotation, int column, int row) override;
    void Set(Field field, std::int16_t value) override;
    void Print() override;
    void Log(bool on) override { window_.SetLogging(on); }

    std::ostream& out_;
    std::ostream& err_;
    Game game_;
    HeadlessWindow window_;
    TableLog tableLog_;
    HighScoreTable table_;
    std::string lastPrint_;
};

// Runs a recorded game and compares its last print with the state recorded
// after it: one line "replay matches" on out and Ok, or the first line that
// differs and Differs. The game saves into a scratch copy of the table named
// in scores, or of the recorded one: no table of the user's is written.
ScriptRunner::Status CheckRecordedGame(const std::filesystem::path& recording,
                                       const std::optional<std::filesystem::path>& scores, std::ostream& out,
                                       std::ostream& err);

}  // namespace vorlek
