// Saving the player's progress happens inside a frame (at its end): the text of a whole
// game's progress and its atomic replacement on disk, which flushes the file to the device.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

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

void SaveProgressOfAWholeGame(benchmark::State& state) {
    const SavedProgress progress = WholeGame();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vantor-progress-bench-" + std::to_string(::getpid()));
    for (auto _ : state) benchmark::DoNotOptimize(SaveProgress(folder / "progress.json", progress));
    std::filesystem::remove_all(folder);
}
BENCHMARK(SaveProgressOfAWholeGame)->Unit(benchmark::kMicrosecond);

}  // namespace
