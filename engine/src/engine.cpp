#include "vorlek/engine.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "vorlek/rules.h"
#include "vorlek/tables.h"

namespace vorlek {
namespace {

constexpr std::int16_t kSpawnColumn = 3;
constexpr std::int16_t kSpawnRow = 19;

constexpr bool InBoard(int cell) { return cell >= 0 && cell < BoardCells; }

// Whether every block of the piece lies in columns 1..8 and rows 1..21.
bool BlocksInBoard(const GameState& piece) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (piece.blockX[i] < 1 || piece.blockX[i] > BoardColumns || piece.blockY[i] < 1 || piece.blockY[i] > BoardRows)
            return false;
    }
    return true;
}
constexpr int RowOf(int cell) { return cell / BoardColumns + 1; }

}  // namespace

void PlaceBlocks(GameState& state) {
    const BlockOffsets* offsets = ShapeOffsets(state.pieceType, state.rotation);
    if (offsets == nullptr) return;
    for (std::size_t i = 1; i <= 3; ++i) {
        state.blockX[i] = static_cast<std::int16_t>(state.blockX[0] + (*offsets)[i - 1].dx);
        state.blockY[i] = static_cast<std::int16_t>(state.blockY[0] + (*offsets)[i - 1].dy);
    }
}

// --- cells ------------------------------------------------------------------

bool Engine::IsEmpty(int cell) const { return InBoard(cell) && game_.board[static_cast<std::size_t>(cell)] == EmptyTile; }

void Engine::Paint(int cell, Tile tile) {
    // Moves and the gravity step keep the piece on the board; this only guards
    // the board against a piece set up out of it.
    if (InBoard(cell)) game_.board[static_cast<std::size_t>(cell)] = tile;
}

void Engine::ClearWell() {
    std::fill_n(game_.board.begin(), WellCells, EmptyTile);
}

void Engine::ErasePiece() {
    if (!game_.pieceDrawn) return;
    for (int i = 0; i < 4; ++i) Paint(BlockCell(state_, i), EmptyTile);
    game_.pieceDrawn = false;
}

void Engine::DrawPiece() {
    const Tile tile = PieceTile(state_.pieceType, Checked(Option::DifferentColours));
    for (int i = 0; i < 4; ++i) Paint(BlockCell(state_, i), tile);
    game_.pieceDrawn = true;
}

bool Engine::IsLandedTile(int cell) const {
    if (RowOf(cell) > kScannedRows || IsEmpty(cell)) return false;
    if (!game_.pieceDrawn) return true;
    for (int i = 0; i < 4; ++i)
        if (BlockCell(state_, i) == cell) return false;
    return true;
}

// Whether every block of the piece as moved lies in the board, above the floor
// and off the landed tiles.
bool Engine::FitsOnBoard(const GameState& moved) const {
    if (!BlocksInBoard(moved)) return false;
    for (int i = 0; i < 4; ++i)
        if (IsLandedTile(BlockCell(moved, i))) return false;
    return true;
}

// --- preview and spawn --------------------------------------------------------

void Engine::ShowNextPiece() {
    game_.preview.fill(EmptyTile);
    const auto* cells = PreviewShape(state_.nextType);
    if (cells == nullptr) return;
    const Tile tile = state_.nextType == 1 ? Tile{0} : PieceTile(state_.nextType, Checked(Option::DifferentColours));
    for (std::int8_t cell : *cells) game_.preview[static_cast<std::size_t>(cell)] = tile;
}

int Engine::DrawType() {
    const double u = window_.Random();
    return std::clamp(1 + static_cast<int>(7.0 * u), 1, 7);
}

void Engine::AddScore(int points) {
    game_.score = static_cast<std::int16_t>(std::min(game_.score + points, kMaxScore));
}

void Engine::Sound(Cue cue) {
    if (Checked(Option::Sound)) window_.PlayCue(cue);
}

void Engine::ShowScore() { window_.SetLabelText(Label::Score, std::to_string(game_.score)); }

void Engine::ShowRows() { window_.SetLabelText(Label::Rows, std::to_string(state_.linesCleared)); }

void Engine::SpawnPiece() {
    window_.SetTimerInterval(state_.dropInterval);
    state_.blockX[0] = kSpawnColumn;
    state_.blockY[0] = kSpawnRow;
    game_.pieceDrawn = false;
    state_.pieceType = state_.nextType;
    window_.Reseed();
    // The loop reads as if it refused a second repeat of the last type, but
    // repeatUsed is cleared below at every spawn, so the first draw is always
    // taken. The game has always drawn so, and recorded games replay only with
    // exactly these draws: it stays as it is.
    for (;;) {
        state_.nextType = static_cast<std::int16_t>(DrawType());
        if (state_.nextType != state_.lastType) break;
        if (!state_.repeatUsed) {
            state_.repeatUsed = true;
            break;
        }
    }
    state_.lastType = state_.nextType;
    state_.repeatUsed = false;
    AddScore(kSpawnPoints);
    // After game over the read-out keeps the finished game's score until New Game.
    if (!game_.gameOverShown) ShowScore();
    state_.rotation = 0;
    if (Checked(Option::AllLevels)) UpdateLevel();
    PlaceBlocks(state_);
    ShowNextPiece();
    state_.landed = false;
}

void Engine::UpdateLevel() {
    for (const LevelRow& row : LevelTable()) {
        if (game_.score < row.threshold) continue;
        state_.dropInterval = row.interval;
        ShowLevelText(row.text);
    }
}

// --- gravity -------------------------------------------------------------------

void Engine::CheckBlocksBelow() {
    for (int i = 0; i < 4; ++i) {
        const int below = BlockCell(state_, i) - BoardColumns;
        if (below < 0) return;
        if (!IsEmpty(below)) state_.landed = true;
    }
}

void Engine::CheckFloor() {
    const auto threshold = FloorThreshold(state_.pieceType, state_.rotation);
    if (threshold && state_.blockY[0] <= *threshold) state_.landed = true;
}

void Engine::OnGravityTick() {
    ErasePiece();
    GameState lowered = state_;
    --lowered.blockY[0];
    PlaceBlocks(lowered);
    // A piece whose way down is taken (after a move beside a landed tile, or a
    // spawn onto a full well) rests where it is.
    const bool blocked = !FitsOnBoard(lowered);
    if (blocked) {
        PlaceBlocks(state_);
    } else {
        state_ = lowered;
    }
    CheckBlocksBelow();
    if (blocked) state_.landed = true;
    DrawPiece();
    CheckFloor();
    if (state_.landed) {
        ClearFullRows();
        SpawnPiece();  // which also clears landed
        Sound(Cue::Landing);
    }
    Sound(Cue::Step);
}

// --- rows and game over ----------------------------------------------------------

bool Engine::IsFullRow(int row) const {
    const Tile* cells = game_.board.data() + CellIndex(1, row);
    if constexpr (BoardColumns == sizeof(std::uint64_t)) {
        // A row of eight cells read as one word: full when none of its bytes
        // holds the empty tile. The row scan runs after every landing.
        static_assert(sizeof(Tile) == 1 && EmptyTile == 0x07, "the word test looks for bytes of 0x07");
        std::uint64_t word = 0;
        std::memcpy(&word, cells, sizeof word);
        const std::uint64_t empties = word ^ 0x0707070707070707ULL;  // a zero byte where a cell is empty
        return ((empties - 0x0101010101010101ULL) & ~empties & 0x8080808080808080ULL) == 0;
    } else {
        return std::find(cells, cells + BoardColumns, EmptyTile) == cells + BoardColumns;
    }
}

void Engine::RemoveRow(int row) {
    Tile* first = game_.board.data() + CellIndex(1, row);
    std::memmove(first, first + BoardColumns, static_cast<std::size_t>(CellIndex(1, kTopVisibleRow + 1) - CellIndex(1, row)));
    // Row 20 keeps its content, and nothing lies above it to drop into it: a
    // full row 20 would be handed down to row 19 at every removal and the scan
    // would never end, so it is emptied.
    if (IsFullRow(kScannedRows)) std::fill_n(game_.board.begin() + CellIndex(1, kScannedRows), BoardColumns, EmptyTile);
}

void Engine::ClearFullRows() {
    int r = 1;
    for (;;) {
        if (!IsFullRow(r)) {
            if (r >= kScannedRows) break;
            ++r;
            continue;
        }
        RemoveRow(r);
        Sound(Cue::Row);
        AddScore(kRowPoints);
        ShowScore();
        ++state_.linesCleared;
        ShowRows();
        r = 1;
    }
    const int top = CellIndex(1, kTopVisibleRow);
    for (int c = 0; c < BoardColumns; ++c) {
        if (!IsEmpty(top + c)) {
            GameOver();
            break;
        }
    }
}

void Engine::GameOver() {
    SetTimerEnabled(false);
    SetGameOverShown(true);
    window_.OfferHighScore(game_.score);
    game_.score = 0;
    state_.linesCleared = 0;
    ShowLevelText(Checked(Option::AllLevels) ? "0" : ShownText("Readout", "No level"));
    ClearWell();
}

void Engine::SetTimerEnabled(bool enabled) {
    game_.timerEnabled = enabled;
    window_.SetTimerEnabled(enabled);
}

void Engine::SetGameOverShown(bool shown) {
    game_.gameOverShown = shown;
    window_.SetLabelVisible(Label::GameOver, shown);
}

// --- lifecycle --------------------------------------------------------------------

void Engine::OnLoad() {
    ClearWell();
    game_.preview.fill(EmptyTile);
    state_.gameIdle = true;
}

void Engine::OnNewGame() {
    // The window asks the player before it hands New Game on, by this same rule.
    if (GameInProgress(game_)) {
        if (!window_.Confirm(kNewGameQuestion, kNewGameTitle)) return;
        ClearWell();
    }
    if (game_.gameOverShown) SetGameOverShown(false);
    state_.gameIdle = false;
    game_.score = 0;
    state_.linesCleared = 0;
    state_.dropInterval = kFirstLevelInterval;
    state_.repeatUsed = false;
    window_.Reseed();
    state_.nextType = static_cast<std::int16_t>(DrawType());
    SpawnPiece();
    ShowRows();  // the finished game's count stayed shown until now
    game_.paused = false;
    window_.SetLabelVisible(Label::Paused, false);
    ShowLevelText(Checked(Option::AllLevels) ? "1" : ShownText("Readout", "No level"));
    SetTimerEnabled(true);
}

void Engine::OnPause() {
    if (game_.paused) {
        Resume();
    } else {
        Pause();
    }
}

void Engine::Pause() {
    // Only a game in progress runs its timer: before the first game, after
    // game over and while paused already there is nothing to pause.
    if (game_.paused || !game_.timerEnabled) return;
    game_.paused = true;
    SetTimerEnabled(false);
    window_.SetLabelVisible(Label::Paused, true);
}

void Engine::Resume() {
    if (!game_.paused) return;
    game_.paused = false;
    window_.SetLabelVisible(Label::Paused, false);
    SetTimerEnabled(true);
}

// --- keys -------------------------------------------------------------------------

void Engine::OnKeyDown(Key key) {
    if (game_.paused) return;  // a paused game takes no move, no fast drop and no one-cell piece
    const int blockCell = static_cast<std::int16_t>(BlockCell(state_, 0));
    // Steps and turns need a falling piece, and one falls only while the
    // gravity timer runs: before the first game and after game over it is off.
    const bool gravityRuns = game_.timerEnabled;
    switch (key) {
        case Key::Left:
            if (gravityRuns) StepLeft(blockCell);
            break;
        case Key::Right:
            if (gravityRuns) StepRight();
            break;
        case Key::Up:
            if (gravityRuns) Turn();
            break;
        case Key::Down:
            if (!state_.fastDrop) {
                state_.fastDrop = true;
                window_.SetTimerInterval(kFastDropInterval);
            }
            break;
        case Key::Q:
            state_.pieceType = 8;
            break;
        case Key::Other:
            break;
    }
}

void Engine::OnAnyKeyUp() { state_.fastDrop = false; }

void Engine::Move(const GameState& moved) {
    if (!FitsOnBoard(moved)) return;
    ErasePiece();
    state_ = moved;
    DrawPiece();
}

void Engine::StepLeft(int blockCell) {
    const StepRule* rule = FindStepRule(state_.pieceType, state_.rotation);
    if (rule == nullptr || state_.blockX[0] < rule->leftBound) return;
    if (rule->leftCell != 0 && !IsEmpty(blockCell + rule->leftCell)) return;
    GameState moved = state_;
    --moved.blockX[0];
    PlaceBlocks(moved);
    Move(moved);
}

void Engine::StepRight() {
    const StepRule* rule = FindStepRule(state_.pieceType, state_.rotation);
    if (rule == nullptr || state_.blockX[0] > rule->rightBound) return;
    GameState moved = state_;
    ++moved.blockX[0];
    PlaceBlocks(moved);
    Move(moved);
}

void Engine::Turn() {
    GameState moved = state_;
    if (state_.pieceType == 1 || state_.pieceType == 8) {
        // No turn: the blocks are placed and painted again where they are, so a
        // one-cell piece leaves the rest of its former shape behind.
        PlaceBlocks(moved);
        if (!FitsOnBoard(moved)) return;
        state_ = moved;
        DrawPiece();
        return;
    }
    const TurnRule* rule = FindTurnRule(state_.pieceType, state_.rotation);
    if (rule == nullptr || state_.blockX[0] < rule->minColumn || state_.blockX[0] > rule->maxColumn) return;
    moved.rotation = rule->newRotation;
    PlaceBlocks(moved);
    Move(moved);
}

bool Engine::SetPiece(int pieceType, int rotation, int column, int row) {
    GameState moved = state_;
    moved.pieceType = static_cast<std::int16_t>(pieceType);
    moved.rotation = static_cast<std::int16_t>(rotation);
    moved.blockX[0] = static_cast<std::int16_t>(column);
    moved.blockY[0] = static_cast<std::int16_t>(row);
    if (ShapeOffsets(pieceType, rotation) == nullptr) return false;
    PlaceBlocks(moved);
    if (!BlocksInBoard(moved)) return false;
    ErasePiece();
    state_ = moved;
    DrawPiece();
    return true;
}

}  // namespace vorlek
