// The game's procedures. An Engine binds a Game value and the window for the
// handling of one event; each public handler is one window event.
#pragma once

#include <cstdint>

#include "vorlek/game.h"

namespace vorlek {

inline constexpr int KeyLeft = 37;
inline constexpr int KeyUp = 38;
inline constexpr int KeyRight = 39;
inline constexpr int KeyDown = 40;
inline constexpr int KeyQ = 81;

inline constexpr std::string_view kNewGameQuestion = "Are you shure, you want to start a new game?";
inline constexpr std::string_view kNewGameTitle = "Vorlek";

// Places blocks 1..3 from block 0, PieceType and Rotation; leaves them as they
// were for a type or state without a shape.
void PlaceBlocks(GameState& state);

// Board index of block i of the piece.
constexpr int BlockCell(const GameState& state, int i) {
    return CellIndex(state.BlockX[static_cast<std::size_t>(i)], state.BlockY[static_cast<std::size_t>(i)]);
}

class Engine {
  public:
    Engine(Game& game, Platform& platform) : game_(game), state_(game.state), window_(platform) {}

    // Window events.
    void Form_Load();
    void mnuNew_Click();
    void Timer1_Timer();
    void Form_KeyDown(int keyCode);
    void Form_KeyUp();

    // Procedures of the window, called by the events above.
    void ErasePiece();
    void DrawPiece();
    void ShowNextPiece();
    void SpawnPiece();
    void CheckBlocksBelow();
    void CheckFloor();
    void ClearFullRows();
    void UpdateLevel();

    // Puts the falling piece in a given place, as a move would; for set-ups of
    // replays and tests. False, changing nothing, when a block would leave the board.
    bool SetPiece(int pieceType, int rotation, int column, int row);

  private:
    bool Checked(Option option) const { return window_.IsChecked(option); }
    void Sound(Cue cue);  // only while the sound option is checked
    bool IsEmpty(int cell) const;
    void Paint(int cell, Tile tile);
    void ClearWell();
    bool FitsOnBoard(const GameState& moved) const;
    bool IsLandedTile(int cell) const;
    int DrawType();
    void AddScore(int points);
    void ShowScore();
    void ShowLevelText(std::string_view text) { window_.SetLabelText(Label::lblLevel, text); }
    void SetTimerEnabled(bool enabled);
    void SetYouLooseVisible(bool visible);
    bool IsFullRow(int row) const;
    void RemoveRow(int row);  // the rows above drop by one
    void GameOver();
    void StepLeft(int blockCell);
    void StepRight();
    void Turn();
    void Move(const GameState& moved);

    Game& game_;
    GameState& state_;
    Platform& window_;
};

}  // namespace vorlek
