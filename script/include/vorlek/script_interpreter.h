// The script language of vorlek-script: one command a line, read and checked
// here and carried out by a target. The headless runner is one target; the
// window replaying a recorded game is another.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlek/game.h"
#include "vorlek/window_model.h"

namespace vorlek {

// What a script's commands do.
class ScriptTarget {
  public:
    virtual ~ScriptTarget() = default;

    // Window events. Menu is false when the item ends the program (Exit).
    virtual bool Menu(MenuItem item) = 0;
    virtual void Answer(bool yes) = 0;
    virtual void Tick(long count) = 0;
    virtual void KeyDown(int code) = 0;
    virtual void KeyUp(int code) = 0;
    virtual void Type(std::string text) = 0;
    virtual void PressOk() = 0;
    virtual void PressCloseBox() = 0;
    virtual void At(long milliseconds) = 0;  // the time of the next event; never less than the last

    // The random generator.
    virtual void QueueDraws(const std::vector<double>& draws) = 0;
    virtual void Seed(std::uint64_t seed) = 0;
    // The draws queued and not taken yet, for a target that keeps them.
    virtual std::size_t QueuedDraws() const { return 0; }

    // Set-ups of a position. SetPiece is false when no block may go there.
    enum class Field { Score, LinesCleared, DropInterval, FastDrop };
    virtual void SetRow(int row, const std::array<Tile, BoardColumns>& cells) = 0;
    virtual bool SetPiece(int type, int rotation, int column, int row) = 0;
    virtual void Set(Field field, std::int16_t value) = 0;

    // Output.
    virtual void Print() = 0;
    virtual void Log(bool on) = 0;
};

// Takes every command and does nothing with it: the base of a target that
// wants only a few of them.
class IgnoringTarget : public ScriptTarget {
  public:
    bool Menu(MenuItem) override { return true; }
    void Answer(bool) override {}
    void Tick(long) override {}
    void KeyDown(int) override {}
    void KeyUp(int) override {}
    void Type(std::string) override {}
    void PressOk() override {}
    void PressCloseBox() override {}
    void At(long) override {}
    void QueueDraws(const std::vector<double>&) override {}
    void Seed(std::uint64_t) override {}
    void SetRow(int, const std::array<Tile, BoardColumns>&) override {}
    bool SetPiece(int, int, int, int) override { return true; }
    void Set(Field, std::int16_t) override {}
    void Print() override {}
    void Log(bool) override {}
};

class ScriptInterpreter {
  public:
    enum class Outcome { Next, End, Error };

    // A recorded game has events only: with eventsOnly, a set-up of a
    // position is a wrong line.
    explicit ScriptInterpreter(ScriptTarget& target, bool eventsOnly = false) : target_(target), eventsOnly_(eventsOnly) {}

    // Carries out one line: a command, a blank line or a comment. After an
    // Error, Error() says what is wrong with the line.
    Outcome Execute(std::string_view line);
    const std::string& Error() const { return error_; }

  private:
    struct Command {
        std::string_view line;
        std::string_view name;
        std::vector<std::string_view> words;
    };

    Outcome Fail(std::string message);
    Outcome Menu(const Command& command);
    Outcome Answer(const Command& command);
    Outcome Tick(const Command& command);
    Outcome Key(const Command& command);  // key and keyup
    Outcome Type(const Command& command);
    Outcome Button(const Command& command);  // ok and close
    Outcome At(const Command& command);
    Outcome Draws(const Command& command);  // next and rnd
    Outcome Seed(const Command& command);
    Outcome Row(const Command& command);
    Outcome Piece(const Command& command);
    Outcome Set(const Command& command);
    Outcome Print(const Command& command);
    Outcome Log(const Command& command);

    static constexpr std::string_view kNoSetUp = "a recorded game sets up no position: only events, draws and prints";
    // The most draws a recorded game has waiting for the game: as many as its
    // longest line can hold, far more than any event takes. More would make
    // the draws' memory grow with the file, not with its lines.
    static constexpr std::size_t kMostWaitingDraws = std::size_t{1} << 20;

    ScriptTarget& target_;
    bool eventsOnly_;
    std::string error_;
    std::optional<long> lastAt_;
};

// The lines of a text, without their ends; a carriage return before an end is
// dropped too, so a file written on Windows reads the same.
std::vector<std::string> ScriptLines(std::string_view text);

// At most the first 200 characters of a piece of input that an error line
// quotes, so that one long line does not make a longer message.
std::string ClippedForMessage(std::string_view text);

}  // namespace vorlek
