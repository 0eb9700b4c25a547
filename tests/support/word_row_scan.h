// A variant of the engine's row scan (each row tested as one 8-byte word, the
// rows above moved down with one memmove) that also resumes at the removed row
// instead of starting again at row 1: the rows below it were not full and a
// removal does not touch them. The engine keeps the restart at row 1, its
// reference behaviour; the row scan benchmark measures what the restart costs,
// and the variant is only worth measuring while it leaves the same game as the
// engine, which SameAsEngine checks (a test in tests/engine runs it).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "engine_figures.h"
#include "engine_probe.h"
#include "test_window.h"
#include "vorlek/engine.h"

namespace vorlek::testing {

inline bool WordRowFull(const Board& board, int row) {
    std::uint64_t cells = 0;
    std::memcpy(&cells, board.data() + CellIndex(1, row), sizeof cells);
    // A byte of x is zero exactly where the cell holds the empty tile.
    const std::uint64_t x = cells ^ 0x0707070707070707ULL;
    return ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) == 0;
}

inline void WordClearFullRows(Game& game, Platform& window) {
    for (int r = 1; r <= kScannedRows;) {
        if (!WordRowFull(game.board, r)) {
            ++r;
            continue;
        }
        Tile* first = game.board.data() + CellIndex(1, r);
        if (r == kScannedRows) {
            std::memset(first, EmptyTile, BoardColumns);
        } else {
            std::memmove(first, first + BoardColumns, static_cast<std::size_t>(CellIndex(1, kTopVisibleRow + 1) - CellIndex(1, r)));
            // Row 20 keeps its content and nothing lies above it: a full one
            // would be handed down at every removal and the scan never end.
            // The engine empties it; so must the variant.
            Tile* top = game.board.data() + CellIndex(1, kScannedRows);
            if (WordRowFull(game.board, kScannedRows)) std::memset(top, EmptyTile, BoardColumns);
        }
        if (window.IsChecked(Option::Sound)) window.PlayCue(Cue::Row);
        game.score = static_cast<std::int16_t>(std::min(game.score + kRowPoints, kMaxScore));
        window.SetLabelText(Label::Score, std::to_string(game.score));
        ++game.state.linesCleared;
        window.SetLabelText(Label::Rows, std::to_string(game.state.linesCleared));
    }
    for (int c = 1; c <= BoardColumns; ++c) {
        if (game.board[static_cast<std::size_t>(CellIndex(c, kTopVisibleRow))] != EmptyTile) {
            // The engine's game over; the boards measured never reach it.
            Engine engine(game, window);
            EngineProbe::ClearFullRows(engine);
            break;
        }
    }
}

// A board of landed tiles up to row `height`, each cell filled with probability
// `fill` in 1/64ths, from the window's random source.
inline Board RandomBoard(TestWindow& random, int height, unsigned fill) {
    Board board{};
    board.fill(EmptyTile);
    for (int r = 1; r <= height; ++r)
        for (int c = 1; c <= BoardColumns; ++c)
            if (random.Bits() % 64 < fill) board[static_cast<std::size_t>(CellIndex(c, r))] = static_cast<Tile>(random.Bits() % 7);
    return board;
}

// Whether the variant leaves the same game, the same rows shown and the same
// cues as the engine's scan, both started from the board.
inline bool SameAsEngine(const Board& board) {
    Game a;
    a.board = board;
    Game b = a;
    TestWindow wa;
    TestWindow wb;
    Engine engine(a, wa);
    EngineProbe::ClearFullRows(engine);
    WordClearFullRows(b, wb);
    return a == b && wa.RowsRemoved() == wb.RowsRemoved() && wa.Cues() == wb.Cues();
}

// Runs the variant and the engine's scan on `boards` random boards below the
// top row that hold full rows now and then. Nothing when they agree on all;
// otherwise the first board on which they differ.
inline std::optional<Board> FirstBoardUnlikeTheEngine(int boards = 20000) {
    TestWindow random(7);
    for (int n = 0; n < boards; ++n) {
        const Board board =
            RandomBoard(random, static_cast<int>(random.Bits() % 18) + 1, 56 + static_cast<unsigned>(random.Bits() % 9));
        if (!SameAsEngine(board)) return board;
    }
    return std::nullopt;
}

}  // namespace vorlek::testing
