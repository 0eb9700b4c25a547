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

inline constexpr int BoardColumns = 8;
inline constexpr int BoardRows = 21;
inline constexpr int BoardCells = BoardColumns * BoardRows;  // 168
inline constexpr int WellCells = 160;                        // rows 1..20
inline constexpr int PreviewColumns = 4;
inline constexpr int PreviewCells = 12;

using Board = std::array<Tile, BoardCells>;
using Preview = std::array<Tile, PreviewCells>;

// Flags and Booleans of the game record hold -1 for true and 0 for false.
inline constexpr std::int16_t True = -1;
inline constexpr std::int16_t False = 0;

// Board index of column 1..8, row 1..21 (row 1 at the bottom).
constexpr int CellIndex(int column, int row) { return (row - 1) * BoardColumns + (column - 1); }

// The record of the game in progress, fields in their declared order.
struct GameState {
    std::array<std::int16_t, 5> BlockX{};  // entries 0..3 are the blocks; 4 is never used
    std::array<std::int16_t, 5> BlockY{};
    std::int16_t PieceType = 0;  // 1..8; 0 before the first game
    std::int16_t NextType = 0;   // 1..7; 0 before the first game
    std::int16_t Rotation = 0;
    std::int16_t Landed = 0;
    std::int16_t LinesCleared = 0;
    std::int16_t GameIdle = 0;
    std::int16_t FastDrop = 0;
    std::int16_t RepeatUsed = 0;
    std::int16_t LastType = 0;
    std::int16_t DropInterval = 0;

    bool operator==(const GameState&) const = default;
};

// Everything the engine owns, as one copyable value.
struct Game {
    GameState state;
    std::int16_t Score = 0;
    Board board = FilledBoard();
    Preview preview = FilledPreview();
    // Whether the falling piece is painted on the board now, so that erasing
    // never wipes a landed tile under a piece that was never drawn.
    bool pieceDrawn = false;
    // What the engine last told the window; the window offers no way to ask.
    bool youLooseShown = false;  // Label6
    bool timerEnabled = false;   // Timer1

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

enum class Label { Label2, Label4, lblLevel, Label6, Label8 };
enum class Option { mnuSoun, mnuWL, mnuFdif };
enum class Cue { Step, Landing, Row };  // the row cue returns only when it has sounded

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
