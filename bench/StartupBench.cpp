// Start-up cost: the whole executable to its first frame and its shutdown after it (run
// under a display, for example xvfb-run -a ./build/bench/StartupBench), and what registering
// the 26 component types costs (their storage grows with use, so registration allocates
// almost nothing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Registry.h"
#include "engine/core/EcsWorld.h"

namespace fs = std::filesystem;

namespace {

// The game executable: $VANTOR_EXECUTABLE, or vantor in the build folder above this one.
std::string GameExecutable() {
    if (const char* path = std::getenv("VANTOR_EXECUTABLE")) return path;
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "vantor").string();
}

// Resident set size of this process, in KiB.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6; }

// Runs the game for one frame; returns false when it did not end with exit code 0.
bool RunOneFrame(const std::string& executable, rusage& usage) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        ::execl(executable.c_str(), executable.c_str(), "--frames", "1", "--frame-time", "0.017", nullptr);
        ::_exit(127);
    }
    int status = 0;
    ::wait4(child, &status, 0, &usage);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run -a");
        return;
    }
    const std::string executable = GameExecutable();
    long peakKiB = 0;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rusage usage{};
        if (!RunOneFrame(executable, usage)) {
            state.SkipWithError(("the game did not run: " + executable).c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
        cpuSeconds += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    // The game's own processor time (every thread, the driver's included): on a shared
    // machine the wall time also holds the waits for the other processes.
    state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RegisterComponents(benchmark::State& state) {
    long grownKiB = 0;
    for (auto _ : state) {
        const long before = ResidentKiB();
        auto world = std::make_unique<Vantor::EcsWorld>();
        Vantor::RegisterComponents(*world);
        grownKiB = ResidentKiB() - before;
        benchmark::DoNotOptimize(world.get());
    }
    state.counters["rss_growth_MiB"] = static_cast<double>(grownKiB) / 1024.0;
}
BENCHMARK(BM_RegisterComponents)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
