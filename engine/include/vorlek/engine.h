// The game's procedures. An Engine binds a Game value and the window for the
// handling of one event; each public handler is one window event.
#pragma once

#include <cstddef>
#include <string_view>

#include "vorlek/game.h"
#include "vorlek/shown_text.h"

namespace vorlek {

// The game's own words, misspelling and all, as its players know them.
inline constexpr std::string_view kNewGameQuestion =
    ShownText("Question", "Are you shure, you want to start a new game?");
inline constexpr std::string_view kNewGameTitle = "Vorlek";

// Places blocks 1..3 from block 0, the piece type and the rotation; leaves
// them as they were for a type or state without a shape.
void PlaceBlocks(GameState& state);

// Board index of block i of the piece.
constexpr int BlockCell(const GameState& state, int i) {
    const auto at = static_cast<std::size_t>(i);
    return CellIndex(state.blockX[at], state.blockY[at]);
}

// Whether a game is in progress: New Game asks before it ends one.
constexpr bool GameInProgress(const Game& game) { return !game.gameOverShown && !game.state.gameIdle; }

class Engine {
  public:
    Engine(Game& game, Platform& platform) : game_(game), state_(game.state), window_(platform) {}

    // Window events.
    void OnLoad();
    void OnNewGame();
    void OnGravityTick();
    void OnKeyDown(Key key);
    // A key was released, whichever it was: the release of any key ends the
    // fast drop, so the handler has no use for the key.
    void OnAnyKeyUp();
    void OnPause();  // pauses a game in progress, or resumes a paused one
    void Pause();    // pauses a game in progress; nothing otherwise
    void Resume();   // resumes a paused game; nothing otherwise

    // Puts the falling piece in a given place, as a move would; for set-ups of
    // scripts and tests. False, changing nothing, when a block would leave the board.
    bool SetPiece(int pieceType, int rotation, int column, int row);

  private:
    // Tests and benchmarks that drive one procedure alone.
    friend struct EngineProbe;

    // The steps the events above are made of: drawing the piece and the
    // preview, the read-outs, a spawn, a landing and the row scan.
    void ErasePiece();
    void DrawPiece();
    void ShowNextPiece();
    void SpawnPiece();
    void CheckBlocksBelow();
    void CheckFloor();
    void ClearFullRows();
    void UpdateLevel();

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
    void ShowRows();
    void ShowLevelText(std::string_view text) { window_.SetLabelText(Label::Level, text); }
    void SetTimerEnabled(bool enabled);
    void SetGameOverShown(bool shown);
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
