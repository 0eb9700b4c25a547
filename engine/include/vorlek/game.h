// The engine's data: board, preview, the falling piece's record and the score,
// plus the window operations the engine asks for. No window code lives here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vorlek {

// A tile index 0..7 names one of the eight tile pictures; 7 is the empty cell.
using Tile = std::int8_t;
inline constexpr Tile NoTile = -1;  // a cell that was never painted: not empty
inline constexpr Tile EmptyTile = 7;

// Rows 1..19 are the visible well; rows 20 and 21 above it are painted like
// the others and never shown.
inline constexpr int BoardColumns = 8;
inline constexpr int BoardRows = 21;
inline constexpr int BoardCells = BoardColumns * BoardRows;
// The cells of rows 1..20, the visible well and the first hidden row: what
// start-up and game over empty and what the row scan looks at.
inline constexpr int WellCells = 20 * BoardColumns;
inline constexpr int PreviewColumns = 4;
inline constexpr int PreviewCells = 12;

using Board = std::array<Tile, BoardCells>;
using Preview = std::array<Tile, PreviewCells>;

// Board index of column 1..8, row 1..21 (row 1 at the bottom).
constexpr int CellIndex(int column, int row) { return (row - 1) * BoardColumns + (column - 1); }

// The record of the game in progress, fields in their declared order.
struct GameState {
    std::array<std::int16_t, 4> blockX{};  // the columns of the four blocks, block 0 first
    std::array<std::int16_t, 4> blockY{};  // their rows
    std::int16_t pieceType = 0;  // 1..8; 0 before the first game
    std::int16_t nextType = 0;   // 1..7; 0 before the first game
    std::int16_t rotation = 0;
    bool landed = false;  // the piece came to rest in this gravity step
    std::int16_t linesCleared = 0;
    bool gameIdle = false;  // no game in progress: New Game asks nothing
    bool fastDrop = false;  // the Down key is held
    bool repeatUsed = false;
    std::int16_t lastType = 0;
    std::int16_t dropInterval = 0;  // milliseconds, applied at the next spawn

    bool operator==(const GameState&) const = default;
};

// Everything the engine owns, as one copyable value.
struct Game {
    GameState state;
    std::int16_t score = 0;
    Board board = FilledBoard();
    Preview preview = FilledPreview();
    // Whether the falling piece is painted on the board now, so that erasing
    // never wipes a landed tile under a piece that was never drawn.
    bool pieceDrawn = false;
    // What the engine last told the window; the window offers no way to ask.
    bool gameOverShown = false;
    bool timerEnabled = false;
    bool paused = false;  // the game waits, its timer off, until Pause again

    bool operator==(const Game&) const = default;

  private:
    static constexpr Board FilledBoard() {
        Board b{};
        b.fill(NoTile);
        return b;
    }
    static constexpr Preview FilledPreview() {
        Preview p{};
        p.fill(NoTile);
        return p;
    }
};

// The counts beside the enums below size the tables over them. A table
// written as a switch with its NamesExactly check (vorlek/enum_tables.h), and
// the menu and read-out tables with theirs (window_model.cpp), fail the build
// when they miss a new value or its count; an array merely sized by a count
// would not, so a table over one of these enums is written one of those ways.

// The main window's read-outs and messages.
enum class Label { Score, Rows, Level, GameOver, Paused };
inline constexpr std::size_t kLabelCount = 5;
// The options, each the check mark of a menu item.
enum class Option { Sound, AllLevels, DifferentColours };
inline constexpr std::size_t kOptionCount = 3;
enum class Cue { Step, Landing, Row };  // the row cue returns only when it has sounded
inline constexpr std::size_t kCueCount = 3;
// The keys the game knows; every other key is Other.
enum class Key { Left, Right, Up, Down, Q, Other };
inline constexpr std::size_t kKeyCount = 6;

// The window as the engine sees it.
class Platform {
  public:
    virtual ~Platform() = default;
    virtual void SetLabelText(Label label, std::string_view text) = 0;
    virtual void SetLabelVisible(Label label, bool visible) = 0;
    virtual void SetTimerInterval(int milliseconds) = 0;
    virtual void SetTimerEnabled(bool enabled) = 0;
    virtual bool IsChecked(Option option) const = 0;
    // Shows the yes/no confirmation box; true for Yes.
    virtual bool Confirm(std::string_view text, std::string_view title) = 0;
    virtual void PlayCue(Cue cue) = 0;
    virtual void OfferHighScore(std::int16_t score) = 0;
    // A uniform value in [0, 1).
    virtual double Random() = 0;
    virtual void Reseed() = 0;
};

}  // namespace vorlek
