// Saving the player's progress: the text of a whole game's progress, its atomic replacement
// on disk (which flushes the file to the device, and takes the writer thread's time), and
// what a frame pays for a save (the text and handing it to the writer thread). Each timed
// benchmark also reports its slowest iteration ("worst_us"): a frame notices the worst, not
// the mean.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/BackgroundWriter.h"
#include "game/Progress.h"

using namespace Vantor;

namespace {

// Every soul level full of records and a checkpoint for every few souls: more than a
// finished game holds.
SavedProgress WholeGame() {
    SavedProgress progress;
    progress.level = "Level 17.json";
    for (std::int32_t level : {10, 15, 16, 17, 18})
        for (Entity soul = 0; soul < 40; ++soul) progress.soulsByLevel[level].push_back({soul, soul % 3 == 0});
    for (int i = 0; i < 40; ++i) progress.checkpoints.push_back({{i * 123.25f, -i * 7.5f}, "Level 17.json"});
    progress.position = progress.checkpoints.back().position;
    progress.abilitiesUnlocked = true;
    return progress;
}

void ProgressTextOfAWholeGame(benchmark::State& state) {
    const SavedProgress progress = WholeGame();
    std::string text;
    for (auto _ : state) {
        ProgressText(progress, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ProgressTextOfAWholeGame);

std::filesystem::path BenchFolder() {
    return std::filesystem::temp_directory_path() / ("vantor-progress-bench-" + std::to_string(::getpid()));
}

// Runs `step` once per iteration and reports the slowest iteration in microseconds.
template <typename Step>
void TimedWithWorst(benchmark::State& state, Step step) {
    using Clock = std::chrono::steady_clock;
    double worst = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        step();
        worst = std::max(worst, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    state.counters["worst_us"] = worst;
}

// The whole save on the calling thread: what the writer thread spends per file.
void SaveProgressOfAWholeGame(benchmark::State& state) {
    const SavedProgress progress = WholeGame();
    const std::filesystem::path folder = BenchFolder();
    TimedWithWorst(state, [&] { benchmark::DoNotOptimize(SaveProgress(folder / "progress.json", progress)); });
    std::filesystem::remove_all(folder);
}
BENCHMARK(SaveProgressOfAWholeGame)->Unit(benchmark::kMicrosecond);

// What the frame pays when the keeper saves: the text, handed to the writer thread. One save
// every iteration is far more often than a game saves (a soul, a checkpoint, a level).
void SaveProgressAsAFrameSeesIt(benchmark::State& state) {
    const SavedProgress progress = WholeGame();
    const std::filesystem::path folder = BenchFolder();
    {
        BackgroundWriter writer;
        TimedWithWorst(state, [&] {
            std::string text;
            ProgressText(progress, text);
            writer.Write((folder / "progress.json").string(), std::move(text));
        });
        writer.Wait();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(SaveProgressAsAFrameSeesIt)->Unit(benchmark::kMicrosecond);

}  // namespace
