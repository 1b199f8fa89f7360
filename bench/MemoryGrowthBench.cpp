// Memory over long play: each level the game lists (or the named ones) is played in the real
// application with the same seeded random input (run, jump, aim, teleport, switch worlds),
// and the resident memory is read after EARLY_FRAMES and after LATE_FRAMES (or the last
// frame, when the play quits through the menus first), both while the game still runs (at
// the buffer swap of that frame, before any shutdown frees). Memory that
// keeps growing over a level's play shows as growth between the two. Needs a display: run
// under xvfb-run -a -s "-screen 0 1280x720x24" from the repository root.
//
// Usage: MemoryGrowthBench [LATE_FRAMES [LEVEL...]]
// One line a level: resident MiB at both points, the growth in percent and the level the
// play ended in (random play may leave the level it started in, through a door or the menus).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Application.h"
#include "engine/serialization/ObjectFactory.h"
#include "game/SceneManager.h"

namespace fs = std::filesystem;

namespace {

constexpr long EARLY_FRAMES = 5000;
constexpr long DEFAULT_LATE_FRAMES = 40000;
constexpr unsigned INPUT_SEED = 26;
constexpr const char* FRAME_TIME_SECONDS = "0.017";
// The random input changes something every MIN_GAP to MAX_GAP frames.
constexpr int MIN_GAP = 4;
constexpr int MAX_GAP = 40;
constexpr int WINDOW_WIDTH = 1280;
constexpr int WINDOW_HEIGHT = 720;

long framesSwapped = 0;
long earlyFrame = EARLY_FRAMES;
double earlyMiB = 0.0;
double lateMiB = 0.0;

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
    using Swap = void (*)(void*);
    static const Swap sdlSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    sdlSwap(window);
    ++framesSwapped;
    if (framesSwapped == earlyFrame) earlyMiB = ResidentMiB();
    // Every frame from then on: a play that quits early (the menus' Quit) reports its last.
    if (framesSwapped > earlyFrame) lateMiB = ResidentMiB();
}

namespace {

std::vector<std::string> ListedLevels() {
    std::vector<std::string> names;
    std::string error;
    if (!Vantor::ObjectFactory::ReadLevelList(Vantor::LEVEL_LIST_PATH, names, error))
        std::cerr << "MemoryGrowthBench: level list " << error << "\n";
    return names;
}

// Keys held and let go at random, the mouse moved at random: the same script for every level.
std::string WriteInputScript(long frames) {
    const fs::path path = fs::temp_directory_path() / ("vantor-memory-bench-" + std::to_string(getpid()) + ".txt");
    std::ofstream script(path);
    std::mt19937 random(INPUT_SEED);
    std::uniform_int_distribution<int> gap(MIN_GAP, MAX_GAP), x(0, WINDOW_WIDTH - 1), y(0, WINDOW_HEIGHT - 1);
    const char* keys[] = {"A", "D", "Space", "LMB", "RMB"};
    bool down[5] = {};
    std::uniform_int_distribution<int> pick(0, 5);
    for (long frame = 1; frame < frames; frame += gap(random)) {
        const int choice = pick(random);
        if (choice == 5) {
            script << frame << " mouse " << x(random) << ' ' << y(random) << '\n';
            continue;
        }
        down[choice] = !down[choice];
        script << frame << (down[choice] ? " down " : " up ") << keys[choice] << '\n';
    }
    return path.string();
}

// Runs in the child: plays the level and writes "early late" resident MiB and the level
// played last to `out`.
[[noreturn]] void PlayLevel(const std::string& level, long frames, const std::string& script, int out) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr)
        ::_exit(126);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    std::vector<std::string> arguments = {"vantor", "--level", level, "--frames", std::to_string(frames),
                                          "--frame-time", FRAME_TIME_SECONDS, "--input", script, "--skip-drawing"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int status = Vantor::RunApplication(static_cast<int>(arguments.size()), argv.data());
    if (status != 0 || earlyMiB == 0.0 || lateMiB == 0.0) ::_exit(status == 0 ? 125 : status);
    std::string ended = Vantor::SceneManager::Instance().currentLevel;
    if (framesSwapped < frames) ended += " (quit at frame " + std::to_string(framesSwapped) + ")";
    const std::string line = std::to_string(earlyMiB) + " " + std::to_string(lateMiB) + " " + ended + "\n";
    if (::write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(124);
    ::_exit(0);
}

bool Measure(const std::string& level, long frames, const std::string& script, double& early, double& late,
             std::string& endLevel) {
    int channel[2];
    if (::pipe(channel) != 0) return false;
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        PlayLevel(level, frames, script, channel[1]);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::istringstream fields(text);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !(fields >> early >> late)) return false;
    std::getline(fields >> std::ws, endLevel);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "MemoryGrowthBench needs a display: run it under xvfb-run -a -s \"-screen 0 1280x720x24\"\n");
        return 1;
    }
    const long frames = argc > 1 ? std::atol(argv[1]) : DEFAULT_LATE_FRAMES;
    if (frames <= EARLY_FRAMES) {
        std::fprintf(stderr, "usage: MemoryGrowthBench [LATE_FRAMES (more than %ld) [LEVEL...]]\n", EARLY_FRAMES);
        return 1;
    }
    std::vector<std::string> levels(argv + std::min(argc, 2), argv + argc);
    if (levels.empty()) levels = ListedLevels();
    const std::string script = WriteInputScript(frames);
    std::printf("%-16s %12s %12s %8s  %s\n", "level", "MiB @5000", ("MiB @" + std::to_string(frames)).c_str(), "growth",
                "ended in");
    int failed = 0;
    for (const std::string& level : levels) {
        double early = 0.0, late = 0.0;
        std::string endLevel;
        if (!Measure(level, frames, script, early, late, endLevel)) {
            std::printf("%-16s did not run to the end\n", level.c_str());
            ++failed;
            continue;
        }
        std::printf("%-16s %12.1f %12.1f %7.2f%%  %s\n", level.c_str(), early, late, (late - early) / early * 100.0,
                    endLevel.c_str());
        std::fflush(stdout);
    }
    fs::remove(script);
    return failed == 0 ? 0 : 1;
}
