// The row scan variant that the benchmarks measure beside the engine's scan
// must leave the same game, or its figures compare unlike things.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "word_row_scan.h"

namespace vorlek::testing {
namespace {

std::string Picture(const Board& board) {
    std::string text;
    for (int r = kScannedRows; r >= 1; --r) {
        text += '\n';
        for (int c = 1; c <= BoardColumns; ++c) {
            const Tile t = board[static_cast<std::size_t>(CellIndex(c, r))];
            text += t == EmptyTile ? '.' : static_cast<char>('0' + t);
        }
    }
    return text;
}

TEST(WordRowScan, LeavesTheSameGameAsTheEngineOnRandomBoards) {
    const auto board = FirstBoardUnlikeTheEngine();
    EXPECT_FALSE(board.has_value()) << "the first board, row 20 at the top, on which they differ:"
                                    << (board ? Picture(*board) : "");
}

// Stacked full rows, a full row 20 and a gap between full rows: the cases
// where resuming at the removed row could skip a row the restart would find.
TEST(WordRowScan, LeavesTheSameGameAsTheEngineOnHandMadeBoards) {
    struct Case {
        const char* what;
        std::initializer_list<int> fullRows;
        std::initializer_list<int> gapRows;  // a row with one empty cell
    };
    for (const Case& c : {Case{"four full rows at the bottom", {1, 2, 3, 4}, {5}},
                          Case{"full rows around one with a gap", {1, 3, 4}, {2}},
                          Case{"a full row 20 over a full row 18", {18, 20}, {19}},
                          Case{"no full row", {}, {1, 2, 3}}}) {
        Board board{};
        board.fill(EmptyTile);
        for (int r : c.fullRows)
            for (int col = 1; col <= BoardColumns; ++col) board[static_cast<std::size_t>(CellIndex(col, r))] = static_cast<Tile>(r % 7);
        for (int r : c.gapRows)
            for (int col = 2; col <= BoardColumns; ++col) board[static_cast<std::size_t>(CellIndex(col, r))] = 3;
        EXPECT_TRUE(SameAsEngine(board)) << c.what << Picture(board);
    }
}

}  // namespace
}  // namespace vorlek::testing
