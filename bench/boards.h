// Boards that the row scan benchmarks start from.
#pragma once

#include "vorlek/game.h"

namespace vorlek::bench {

// The board a landing leaves: `full` full rows at the bottom, then five rows
// with one gap each, and an empty well above them.
inline Board ScanBoard(int full) {
    Board board{};
    board.fill(EmptyTile);
    for (int r = 1; r <= full + 5; ++r)
        for (int c = 1; c <= BoardColumns; ++c)
            board[static_cast<std::size_t>(CellIndex(c, r))] = static_cast<Tile>((r + c) % 7);
    for (int r = full + 1; r <= full + 5; ++r) board[static_cast<std::size_t>(CellIndex(1 + r % 8, r))] = EmptyTile;
    return board;
}

}  // namespace vorlek::bench
