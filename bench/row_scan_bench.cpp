// The row scan the engine adopted beside the variant of
// tests/support/word_row_scan.h, which also resumes at the removed row
// instead of starting again at row 1: this measures what the engine's restart
// costs. The benchmark first checks that the variant leaves the same game as
// the engine on many boards (tests/engine/row_scan_variant_test.cpp runs the
// same check with the tests).
#include <benchmark/benchmark.h>

#include "boards.h"
#include "test_window.h"
#include "word_row_scan.h"

namespace vorlek::bench {
namespace {

using testing::TestWindow;

void BM_RowScanWordwise(benchmark::State& state) {
    if (testing::FirstBoardUnlikeTheEngine()) {
        state.SkipWithError("the word scan differs from the engine's");
        return;
    }
    Game game;
    TestWindow window;
    const Board board = ScanBoard(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        game.board = board;
        game.state.linesCleared = 0;
        testing::WordClearFullRows(game, window);
        benchmark::DoNotOptimize(game);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RowScanWordwise)->Arg(0)->Arg(1)->Arg(4);

}  // namespace
}  // namespace vorlek::bench
