// Reading the score file: the whole LoadScores of a ten-row file, and the
// reader alone on the same bytes in memory. Saving it: a name entry as the
// window saves it (lock, read again, write, sync, rename, sync the folder),
// the plain save of a whole table, and the save the program made before the
// lock and the checks, kept here as the yardstick.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "vorlek/score_store.h"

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
    for (auto _ : state) {
        Result<Loaded> loaded = LoadScores(file);
        if (!loaded) state.SkipWithError("cannot read the file");
        benchmark::DoNotOptimize(loaded);
    }
    std::filesystem::remove_all(folder);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadScores);

// A folder on the disk (not in memory: each save waits for the disk) for one benchmark.
class BenchFolder {
  public:
    BenchFolder() : path_(std::filesystem::temp_directory_path() / ("vorlek-bench-save-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~BenchFolder() { std::filesystem::remove_all(path_); }
    std::filesystem::path File() const { return path_ / "Scores.sys"; }

  private:
    std::filesystem::path path_;
};

ScoreRows ParsedTenRows() {
    ScoreRows rows{};
    ScoreReader reader(rows);
    reader.Feed(TenRows());
    reader.Finish();
    return rows;
}

void BM_SaveEntry(benchmark::State& state) {
    BenchFolder folder;
    const ScoreRows rows = ParsedTenRows();
    for (auto _ : state) {
        // The same table every time, so that the entry always takes place 1.
        state.PauseTiming();
        std::ofstream(folder.File(), std::ios::binary | std::ios::trunc) << TenRows();
        state.ResumeTiming();
        const Result<ScoreRows> outcome = SaveEntry(folder.File(), rows, {"Player 0", "3100"}, 3100);
        if (!outcome) state.SkipWithError(outcome.Reason().c_str());
    }
}
BENCHMARK(BM_SaveEntry)->Unit(benchmark::kMicrosecond);

void BM_SaveScores(benchmark::State& state) {
    BenchFolder folder;
    const ScoreRows rows = ParsedTenRows();
    for (auto _ : state)
        if (const auto saved = SaveScores(folder.File(), rows); !saved) state.SkipWithError(saved.Reason().c_str());
}
BENCHMARK(BM_SaveScores)->Unit(benchmark::kMicrosecond);

// The save as the program made it before: a temporary name of its process
// number, truncated and written, synced and renamed; no lock, no second read,
// no sync of the folder.
void BM_SaveScoresBefore(benchmark::State& state) {
    BenchFolder folder;
    const std::string bytes = FormatScores(ParsedTenRows());
    std::filesystem::path fresh = folder.File();
    fresh += ".new" + std::to_string(::getpid());
    for (auto _ : state) {
        const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        const bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                        ::fsync(fd) == 0 && ::close(fd) == 0 && ::rename(fresh.c_str(), folder.File().c_str()) == 0;
        if (!ok) state.SkipWithError("the former save failed");
    }
}
BENCHMARK(BM_SaveScoresBefore)->Unit(benchmark::kMicrosecond);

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
