// The engine's hot paths, each through the public procedures the window calls,
// behind a test window that keeps its state but writes no log.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "boards.h"
#include "engine_probe.h"
#include "test_window.h"
#include "vorlek/engine.h"
#include "vorlek/tables.h"

namespace vorlek::bench {
namespace {

using testing::TestWindow;

// A started game with the falling piece drawn where the benchmark wants it.
struct Bench {
    explicit Bench(int type, int rotation, int column, int row) {
        engine.OnLoad();
        engine.OnNewGame();
        engine.SetPiece(type, rotation, column, row);
    }
    Game game;
    TestWindow window;
    Engine engine{game, window};
};

// One gravity step of a T-shaped piece in a well without a tile below it. The
// piece is put back at the top every 17 steps, just before it would land.
void BM_GravityStep(benchmark::State& state) {
    Bench b(3, 0, 4, 19);
    for (auto _ : state) {
        b.engine.OnGravityTick();
        if (b.game.state.blockY[0] == 2) b.engine.SetPiece(3, 0, 4, 19);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GravityStep);

// The same cell work with nothing around it: erase four cells, lower block 0,
// place blocks 1..3 from the shape table, look below each block, draw four cells.
void BM_GravityStepBareLoop(benchmark::State& state) {
    Board board{};
    board.fill(EmptyTile);
    std::array<int, 4> x{4, 3, 4, 5};
    std::array<int, 4> y{19, 19, 20, 19};
    const BlockOffsets& offsets = *ShapeOffsets(3, 0);
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) board[static_cast<std::size_t>(CellIndex(x[i], y[i]))] = EmptyTile;
        y[0] = y[0] == 2 ? 19 : y[0] - 1;
        for (int i = 1; i < 4; ++i) {
            x[i] = x[0] + offsets[static_cast<std::size_t>(i - 1)].dx;
            y[i] = y[0] + offsets[static_cast<std::size_t>(i - 1)].dy;
        }
        bool landed = false;
        for (int i = 0; i < 4; ++i) {
            const int below = CellIndex(x[i], y[i]) - BoardColumns;
            if (below < 0) break;
            landed |= board[static_cast<std::size_t>(below)] != EmptyTile;
        }
        for (int i = 0; i < 4; ++i) board[static_cast<std::size_t>(CellIndex(x[i], y[i]))] = 2;
        benchmark::DoNotOptimize(landed);
        benchmark::DoNotOptimize(board);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GravityStepBareLoop);

// A gravity step that lands a square on the floor: the row scan finds no full
// row, and the next piece is spawned. The landed square is taken off again and
// a square put one row above the floor for the next step (four cell writes and
// a drawing, a few nanoseconds of the figure).
void BM_GravityStepLanding(benchmark::State& state) {
    Bench b(1, 0, 3, 2);
    for (auto _ : state) {
        b.engine.OnGravityTick();
        for (int c = 3; c <= 4; ++c)
            for (int r = 1; r <= 2; ++r) b.game.board[static_cast<std::size_t>(CellIndex(c, r))] = EmptyTile;
        GameState& s = b.game.state;
        s.pieceType = 1;
        s.blockX[0] = 3;
        s.blockY[0] = 2;
        PlaceBlocks(s);
        EngineProbe::DrawPiece(b.engine);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GravityStepLanding);

// Key-down events on a T-shaped piece in mid-well: steps left and right in
// turn (range 0), or turns (range 1).
void BM_KeyMove(benchmark::State& state) {
    Bench b(3, 0, 4, 10);
    const bool turn = state.range(0) == 1;
    int n = 0;
    for (auto _ : state) b.engine.OnKeyDown(turn ? Key::Up : (++n & 1) ? Key::Left : Key::Right);
    state.SetLabel(turn ? "turn" : "step left/right");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyMove)->Arg(0)->Arg(1);

// ClearFullRows after a landing with 0, 1 or 4 full rows. Each iteration
// first puts the board back (see BM_BoardRestore for that part alone).
void BM_RowScan(benchmark::State& state) {
    Bench b(3, 0, 4, 19);
    const Board board = ScanBoard(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        b.game.board = board;
        b.game.state.linesCleared = 0;
        EngineProbe::ClearFullRows(b.engine);
    }
    if (b.window.RowsRemoved() != state.range(0) * static_cast<long>(state.iterations())) state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RowScan)->Arg(0)->Arg(1)->Arg(4);

// What BM_RowScan spends on putting the board back.
void BM_BoardRestore(benchmark::State& state) {
    Bench b(3, 0, 4, 19);
    const Board board = ScanBoard(1);
    for (auto _ : state) {
        b.game.board = board;
        b.game.state.linesCleared = 0;
        benchmark::DoNotOptimize(b.game);
    }
}
BENCHMARK(BM_BoardRestore);

// SpawnPiece alone, with the first level only (0) or all levels (1).
void BM_SpawnPiece(benchmark::State& state) {
    Bench b(3, 0, 4, 19);
    b.window.ClickMenu(state.range(0) == 1 ? MenuItem::AllLevels : MenuItem::FirstLevelOnly);
    for (auto _ : state) {
        EngineProbe::SpawnPiece(b.engine);
        b.game.score = 1000;
    }
    state.SetLabel(state.range(0) == 1 ? "all levels" : "first level");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpawnPiece)->Arg(0)->Arg(1);

// 10,000 pieces through the engine with random events: ticks, steps, turns,
// fast drops, key-ups and now and then Q; a New Game whenever a game is over.
void BM_Game10000Pieces(benchmark::State& state) {
    constexpr long kPieces = 10000;
    long events = 0;
    long games = 0;
    long rows = 0;
    for (auto _ : state) {
        Game game;
        TestWindow window(42);
        Engine engine(game, window);
        engine.OnLoad();
        long newGames = 0;
        while (window.Reseeds() - newGames < kPieces) {
            ++events;
            if (!window.TimerEnabled()) {
                engine.OnNewGame();
                ++newGames;
                continue;
            }
            const std::uint64_t r = window.Bits() % 64;
            if (r < 32) engine.OnGravityTick();
            else if (r < 40) engine.OnKeyDown(Key::Left);
            else if (r < 48) engine.OnKeyDown(Key::Right);
            else if (r < 56) engine.OnKeyDown(Key::Up);
            else if (r < 59) engine.OnKeyDown(Key::Down);
            else if (r < 63) engine.OnAnyKeyUp();
            else engine.OnKeyDown(Key::Q);
        }
        games += newGames;
        rows += window.RowsRemoved();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["games"] = static_cast<double>(games) / n;
    state.counters["events"] = static_cast<double>(events) / n;
    state.counters["rows"] = static_cast<double>(rows) / n;
}
BENCHMARK(BM_Game10000Pieces)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlek::bench
