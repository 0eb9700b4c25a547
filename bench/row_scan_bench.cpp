// The row scan the engine adopted (each row tested as one 8-byte word, the
// rows above moved down with one memmove) beside a variant that also resumes
// at the removed row instead of starting again at row 1: the rows below it were
// not full and a removal does not touch them. The engine keeps the restart at
// row 1, its reference behaviour; this measures what the restart costs. The
// benchmark first checks that the variant leaves the same game as the engine
// on many boards.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "boards.h"
#include "engine_probe.h"
#include "quiet_window.h"
#include "vorlek/engine.h"

namespace vorlek::bench {
namespace {

constexpr int kScannedRows = 20;
constexpr int kTopRow = 19;

bool RowFull(const Board& board, int row) {
    std::uint64_t cells = 0;
    std::memcpy(&cells, board.data() + CellIndex(1, row), sizeof cells);
    // A byte of x is zero exactly where the cell holds the empty tile.
    const std::uint64_t x = cells ^ 0x0707070707070707ULL;
    return ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) == 0;
}

void WordClearFullRows(Game& game, Platform& window) {
    for (int r = 1; r <= kScannedRows;) {
        if (!RowFull(game.board, r)) {
            ++r;
            continue;
        }
        Tile* first = game.board.data() + CellIndex(1, r);
        if (r == kScannedRows) {
            std::memset(first, EmptyTile, BoardColumns);
        } else {
            std::memmove(first, first + BoardColumns, static_cast<std::size_t>(CellIndex(1, kTopRow + 1) - CellIndex(1, r)));
        }
        if (window.IsChecked(Option::Sound)) window.PlayCue(Cue::Row);
        game.score = static_cast<std::int16_t>(std::min(game.score + 150, 32767));
        window.SetLabelText(Label::Score, std::to_string(game.score));
        ++game.state.linesCleared;
        window.SetLabelText(Label::Rows, std::to_string(game.state.linesCleared));
    }
    for (int c = 1; c <= BoardColumns; ++c) {
        if (game.board[static_cast<std::size_t>(CellIndex(c, kTopRow))] != EmptyTile) {
            // The engine's game over; the boards measured here never reach it.
            Engine engine(game, window);
            EngineProbe::ClearFullRows(engine);
            break;
        }
    }
}

// A board of landed tiles up to row `height`, each cell filled with probability
// `fill` in 1/64ths, from the window's random source.
Board RandomBoard(QuietWindow& random, int height, unsigned fill) {
    Board board{};
    board.fill(EmptyTile);
    for (int r = 1; r <= height; ++r)
        for (int c = 1; c <= BoardColumns; ++c)
            if (random.Bits() % 64 < fill) board[static_cast<std::size_t>(CellIndex(c, r))] = static_cast<Tile>(random.Bits() % 7);
    return board;
}

// Whether the word scan leaves the same game as the engine on random boards
// below row 19 that hold full rows now and then.
bool SameAsEngine() {
    QuietWindow random(7);
    for (int n = 0; n < 20000; ++n) {
        Game a;
        a.board = RandomBoard(random, static_cast<int>(random.Bits() % 18) + 1, 56 + static_cast<unsigned>(random.Bits() % 9));
        Game b = a;
        QuietWindow wa;
        QuietWindow wb;
        Engine engine(a, wa);
        EngineProbe::ClearFullRows(engine);
        WordClearFullRows(b, wb);
        if (!(a == b) || wa.Rows() != wb.Rows()) return false;
    }
    return true;
}

void BM_RowScanWordwise(benchmark::State& state) {
    if (!SameAsEngine()) {
        state.SkipWithError("the word scan differs from the engine's");
        return;
    }
    Game game;
    QuietWindow window;
    const Board board = ScanBoard(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        game.board = board;
        game.state.linesCleared = 0;
        WordClearFullRows(game, window);
        benchmark::DoNotOptimize(game);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RowScanWordwise)->Arg(0)->Arg(1)->Arg(4);

}  // namespace
}  // namespace vorlek::bench
