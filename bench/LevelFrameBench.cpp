// Whole frames of each level the game lists, in the real application at 1280 x 720, while
// the character runs right and jumps now and then. Needs a display: run under
// xvfb-run -a -s "-screen 0 1280x720x24".
//
// Usage: LevelFrameBench [--editor] [FRAMES [LEVEL...]]
// FRAMES (default 300) frames a level, after WARM_UP_FRAMES that are not counted; the
// levels default to those Resources/Levels.json lists. Each level runs in a process of its
// own, so its peak resident memory is its own. One line a level: mean and 99th-percentile
// wall milliseconds a frame, the mean process CPU milliseconds a frame (every thread,
// the software rasteriser's included), the peak resident memory, and the overdraw.
//
// --editor plays each level twice, one run right after the other: the game alone, then the
// same play with the editor open (--editor, "Play Without Saving" clicked in the viewport
// during the warm-up, which also gives the viewport the keys). One line a level: the mean
// and p99 of both and the editor's over the game's. The runs start in a fresh folder that
// links the repository's Resources, so the editor takes its first-use layout (the button's
// place below) and no layout file is left behind.
//
// Overdraw is the fragment-shader invocations the driver counted in a frame
// (GL_ARB_pipeline_statistics_query) divided by the window's pixels: 1.0 is every pixel
// shaded once. Its mean and its largest value over the counted frames are printed; unlike
// the times, it does not depend on the machine's load. A software rasteriser may count a
// partly covered block of pixels whole, so the figure is an upper bound. "n/a" when the
// driver offers no such count.
//
// A frame is the time from one buffer swap to the next: the event pump, every system's
// update and the swap itself. The swaps are seen by standing in for SDL_GL_SwapWindow,
// which then calls SDL's own.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numeric>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <GL/glew.h>
#include <SDL2/SDL_video.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Application.h"
#include "engine/serialization/ObjectFactory.h"

namespace fs = std::filesystem;

namespace {

constexpr int DEFAULT_FRAMES = 300;
constexpr int WARM_UP_FRAMES = 30;
// The scripted input: D held all along, Space pressed for JUMP_HOLD_FRAMES every JUMP_PERIOD.
constexpr int JUMP_PERIOD = 45;
constexpr int JUMP_HOLD_FRAMES = 15;
constexpr const char* FRAME_TIME_SECONDS = "0.017";
// The editor's "Play Without Saving" button in its first-use layout on a 1280 x 720 window,
// and the frames the click takes (the mouse rests there first); the mouse then plays over
// the picture's centre, as a designer trying the level does.
constexpr const char* PLAY_WITHOUT_SAVING = "640 57";
constexpr const char* PICTURE_CENTRE = "640 300";
constexpr int CLICK_FRAME = 2;
// The character starts running once the game runs in the editor.
constexpr int EDITOR_RUN_FRAME = CLICK_FRAME + 4;
constexpr double P99 = 0.99;

struct Sample {
    double wallMs;
    double cpuMs;
    // Fragments shaded in the frame over the window's pixels; negative when not counted.
    double overdraw;
};

double Now(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Filled by the swap stand-in in the child process.
std::vector<Sample> samples;
double lastWall = -1.0;
double lastCpu = 0.0;

// Counts the fragment-shader invocations between one swap and the next, in the window's
// context (the one current at every swap).
class FragmentCounter {
public:
    void EndFrame() {
        if (!running) return;
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        running = false;
        ended = true;
    }
    // The ended frame's fragments over the window's pixels, or -1 when not counted.
    double Read(SDL_Window* window) {
        if (!ended) return -1.0;
        ended = false;
        GLuint64 fragments = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &fragments);
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        if (width <= 0 || height <= 0) return -1.0;
        return static_cast<double>(fragments) / (static_cast<double>(width) * static_cast<double>(height));
    }
    void BeginFrame() {
        if (!supported) return;
        if (query == 0) glGenQueries(1, &query);
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
        running = true;
    }
    // Before the context goes: a query still running is ended, and the query deleted.
    void Release() {
        EndFrame();
        ended = false;
        if (query != 0) glDeleteQueries(1, &query);
        query = 0;
    }
    // Asked once the application made its context current and loaded GLEW.
    void Check() {
        if (checked) return;
        checked = true;
        supported = GLEW_ARB_pipeline_statistics_query;
    }

private:
    GLuint query = 0;
    bool checked = false, supported = false, running = false, ended = false;
};
FragmentCounter fragmentCounter;

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap sdlSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    fragmentCounter.Check();
    // Ended before the swap so the count holds this frame's drawing only; read after it, as
    // the swap waits for the drawing anyway.
    const bool counting = lastWall >= 0.0;
    fragmentCounter.EndFrame();
    sdlSwap(window);
    const double overdraw = fragmentCounter.Read(window);
    const double wall = Now(CLOCK_MONOTONIC);
    const double cpu = Now(CLOCK_PROCESS_CPUTIME_ID);
    if (counting) samples.push_back({wall - lastWall, cpu - lastCpu, overdraw});
    lastWall = wall;
    lastCpu = cpu;
    fragmentCounter.BeginFrame();
}

extern "C" void SDL_GL_DeleteContext(SDL_GLContext context) {
    using Delete = void (*)(SDL_GLContext);
    static const Delete sdlDelete = reinterpret_cast<Delete>(dlsym(RTLD_NEXT, "SDL_GL_DeleteContext"));
    fragmentCounter.Release();
    sdlDelete(context);
}

namespace {

std::vector<std::string> ListedLevels() {
    std::vector<std::string> names;
    std::string error;
    if (!Vantor::ObjectFactory::ReadLevelList((fs::path(VANTOR_SOURCE_DIR) / Vantor::LEVEL_LIST_PATH).string(), names, error))
        std::cerr << "LevelFrameBench: level list " << error << "\n";
    return names;
}

// A fresh folder holding a link to the repository's Resources: the game's resource root for
// the runs, so whatever they write there (the editor's layout) starts afresh and goes with it.
fs::path MakeRunFolder() {
    const fs::path folder = fs::temp_directory_path() / ("vantor-level-bench-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::create_directory_symlink(fs::path(VANTOR_SOURCE_DIR) / "Resources", folder / "Resources");
    return folder;
}

// The game alone: D held from the first frame. With the editor: the click on "Play Without
// Saving" first, then the same keys.
std::string WriteInputScript(const fs::path& folder, int frames, bool editor) {
    const fs::path path = folder / (editor ? "editor-input.txt" : "game-input.txt");
    std::ofstream script(path);
    if (editor)
        script << CLICK_FRAME << " mouse " << PLAY_WITHOUT_SAVING << "\n"
               << CLICK_FRAME + 2 << " down LMB\n"
               << CLICK_FRAME + 3 << " up LMB\n"
               << EDITOR_RUN_FRAME << " mouse " << PICTURE_CENTRE << "\n";
    script << (editor ? EDITOR_RUN_FRAME : 0) << " down D\n";
    for (int frame = JUMP_PERIOD; frame < frames; frame += JUMP_PERIOD)
        script << frame << " down Space\n" << frame + JUMP_HOLD_FRAMES << " up Space\n";
    return path.string();
}

struct Result {
    bool ran = false;
    double meanWallMs = 0.0;
    double p99WallMs = 0.0;
    double meanCpuMs = 0.0;
    double peakMiB = 0.0;
    // Negative when the driver counted no fragments.
    double meanOverdraw = -1.0;
    double maxOverdraw = -1.0;
};

// How a level is played: the input script, in the run folder, and whether the editor is on.
struct Play {
    fs::path folder;
    std::string script;
    bool editor = false;
};

// Runs in the child: plays the level, writes "mean p99 cpu overdraw max-overdraw" of the
// counted frames to `out`.
[[noreturn]] void PlayLevel(const std::string& level, int frames, const Play& play, int out) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) ::_exit(126);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    std::error_code entered;
    fs::current_path(play.folder, entered);
    if (entered) ::_exit(123);
    const std::string total = std::to_string(frames + WARM_UP_FRAMES);
    std::vector<std::string> arguments = {"vantor", "--level", level, "--frames", total, "--frame-time",
                                          FRAME_TIME_SECONDS, "--input", play.script};
    if (play.editor) arguments.emplace_back("--editor");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    samples.reserve(static_cast<size_t>(frames + WARM_UP_FRAMES));
    const int status = Vantor::RunApplication(static_cast<int>(arguments.size()), argv.data());
    if (status != 0 || samples.size() <= static_cast<size_t>(WARM_UP_FRAMES)) ::_exit(status == 0 ? 125 : status);
    std::vector<Sample> counted(samples.begin() + WARM_UP_FRAMES, samples.end());
    std::vector<double> walls;
    double wallSum = 0.0, cpuSum = 0.0, overdrawSum = 0.0, overdrawMax = -1.0;
    bool overdrawCounted = true;
    for (const Sample& sample : counted) {
        walls.push_back(sample.wallMs);
        wallSum += sample.wallMs;
        cpuSum += sample.cpuMs;
        overdrawCounted = overdrawCounted && sample.overdraw >= 0.0;
        overdrawSum += sample.overdraw;
        overdrawMax = std::max(overdrawMax, sample.overdraw);
    }
    std::sort(walls.begin(), walls.end());
    const size_t p99Index = std::min(walls.size() - 1, static_cast<size_t>(std::ceil(P99 * walls.size())) - 1);
    const double n = static_cast<double>(counted.size());
    const std::string line = std::to_string(wallSum / n) + " " + std::to_string(walls[p99Index]) + " " +
                             std::to_string(cpuSum / n) + " " + std::to_string(overdrawCounted ? overdrawSum / n : -1.0) +
                             " " + std::to_string(overdrawCounted ? overdrawMax : -1.0) + "\n";
    if (::write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(124);
    ::_exit(0);
}

Result Measure(const std::string& level, int frames, const Play& play) {
    int channel[2];
    if (::pipe(channel) != 0) return {};
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        PlayLevel(level, frames, play, channel[1]);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    ::close(channel[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    Result result;
    std::istringstream fields(text);
    result.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                 static_cast<bool>(fields >> result.meanWallMs >> result.p99WallMs >> result.meanCpuMs >>
                                       result.meanOverdraw >> result.maxOverdraw);
    result.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return result;
}

void PrintLevel(const std::string& level, const Result& result) {
    std::printf("%-16s %10.2f %10.2f %10.2f %10.1f", level.c_str(), result.meanWallMs, result.p99WallMs, result.meanCpuMs,
                result.peakMiB);
    if (result.meanOverdraw >= 0.0)
        std::printf(" %10.2f %10.2f\n", result.meanOverdraw, result.maxOverdraw);
    else
        std::printf(" %10s %10s\n", "n/a", "n/a");
}

void PrintComparison(const std::string& level, const Result& game, const Result& editor) {
    std::printf("%-16s %10.2f %10.2f %10.2f %10.2f %8.2fx %8.2fx\n", level.c_str(), game.meanWallMs, game.p99WallMs,
                editor.meanWallMs, editor.p99WallMs, editor.meanWallMs / game.meanWallMs,
                editor.p99WallMs / game.p99WallMs);
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "LevelFrameBench needs a display: run it under xvfb-run -a -s \"-screen 0 1280x720x24\"\n");
        return 1;
    }
    std::vector<std::string> words(argv + 1, argv + argc);
    const bool compareEditor = !words.empty() && words.front() == "--editor";
    if (compareEditor) words.erase(words.begin());
    const int frames = words.empty() ? DEFAULT_FRAMES : std::atoi(words.front().c_str());
    if (frames <= 0) {
        std::fprintf(stderr, "usage: LevelFrameBench [--editor] [FRAMES [LEVEL...]]\n");
        return 1;
    }
    std::vector<std::string> levels(words.begin() + std::min<std::ptrdiff_t>(1, static_cast<std::ptrdiff_t>(words.size())),
                                    words.end());
    if (levels.empty()) levels = ListedLevels();
    fs::path folder;
    try {
        folder = MakeRunFolder();
    } catch (const fs::filesystem_error& error) {
        std::fprintf(stderr, "LevelFrameBench: cannot make the run folder: %s\n", error.what());
        return 1;
    }
    const Play game{folder, WriteInputScript(folder, frames + WARM_UP_FRAMES, false), false};
    const Play editor{folder, WriteInputScript(folder, frames + WARM_UP_FRAMES, true), true};
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("%d frames a level after %d warm-up frames; load average %.2f %.2f %.2f\n", frames, WARM_UP_FRAMES,
                load[0], load[1], load[2]);
    if (compareEditor)
        std::printf("%-16s %10s %10s %10s %10s %9s %9s\n", "level", "game mean", "game p99", "editor mean", "editor p99",
                    "mean", "p99");
    else
        std::printf("%-16s %10s %10s %10s %10s %10s %10s\n", "level", "mean ms", "p99 ms", "cpu ms", "peak MiB",
                    "overdraw", "max");
    int failed = 0;
    for (const std::string& level : levels) {
        const Result alone = Measure(level, frames, game);
        const Result withEditor = compareEditor ? Measure(level, frames, editor) : Result{};
        if (!alone.ran || (compareEditor && !withEditor.ran)) {
            std::printf("%-16s did not run to the end%s\n", level.c_str(), alone.ran ? " with the editor" : "");
            ++failed;
            continue;
        }
        if (compareEditor)
            PrintComparison(level, alone, withEditor);
        else
            PrintLevel(level, alone);
        std::fflush(stdout);
    }
    if (compareEditor) {
        getloadavg(load, 3);
        std::printf("load average at the end %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    }
    fs::remove_all(folder);
    return failed == 0 ? 0 : 1;
}
