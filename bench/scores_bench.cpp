// Reading the score file: the whole LoadScores of a ten-row file, and the
// reader alone on the same bytes in memory.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "vorlek/score_file.h"

namespace vorlek::bench {
namespace {

std::string TenRows() {
    ScoreRows rows;
    for (int r = 0; r < kPlaces; ++r) rows[static_cast<std::size_t>(r)] = {"Player " + std::to_string(r + 1), std::to_string(3000 - 150 * r)};
    return FormatScores(rows);
}

void BM_LoadScores(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vorlek-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "Scores.sys";
    std::ofstream(file, std::ios::binary) << TenRows();
    ScoreRows rows{};
    for (auto _ : state) {
        if (!LoadScores(file, rows)) state.SkipWithError("cannot read the file");
        benchmark::DoNotOptimize(rows);
    }
    std::filesystem::remove_all(folder);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadScores);

void BM_ScoreReaderInMemory(benchmark::State& state) {
    const std::string bytes = TenRows();
    ScoreRows rows{};
    for (auto _ : state) {
        ScoreReader reader(rows);
        reader.Feed(bytes);
        reader.Finish();
        benchmark::DoNotOptimize(rows);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(bytes.size()));
}
BENCHMARK(BM_ScoreReaderInMemory);

}  // namespace
}  // namespace vorlek::bench
