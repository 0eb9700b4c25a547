// Runs a script of window events against the engine and prints what the
// window would show.
#pragma once

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "headless_window.h"
#include "vorlek/high_score_table.h"
#include "vorlek/game.h"

namespace vorlek {

// At most the first 200 characters of a piece of input that an error line
// quotes, so that one long line does not make a longer message.
std::string ClippedForMessage(std::string_view text);

class ScriptRunner {
  public:
    enum Status { Ok = 0, Failed = 2 };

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

  private:
    enum class Outcome { Next, End, Error };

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

    // One script line: the line as read, its first word and the words after it.
    struct Command {
        std::string_view line;
        std::string_view name;
        std::vector<std::string_view> words;
    };

    Outcome Execute(std::string_view line);
    Outcome Fail(std::string message);
    Outcome Menu(const Command& command);
    Outcome Answer(const Command& command);
    Outcome Tick(const Command& command);
    Outcome Key(const Command& command);  // key and keyup
    Outcome Type(const Command& command);
    Outcome Button(const Command& command);  // ok and close
    Outcome Draws(const Command& command);   // next and rnd
    Outcome Seed(const Command& command);
    Outcome Row(const Command& command);
    Outcome Piece(const Command& command);
    Outcome Set(const Command& command);
    Outcome Print(const Command& command);
    Outcome Log(const Command& command);
    std::string StateText() const;
    std::string TableText() const;

    std::ostream& out_;
    std::ostream& err_;
    std::string error_;
    Game game_;
    HeadlessWindow window_;
    TableLog tableLog_;
    HighScoreTable table_;
};

}  // namespace vorlek
