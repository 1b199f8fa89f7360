#pragma once
// Command-line options for automated and editor runs. Without options the game starts as
// it always does.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vantor {

// Something to do after a given frame (frames count from 0).
struct FrameTask {
    std::int64_t frame = 0;
    std::string path;
};

struct LaunchOptions {
    bool editor = false;                      // --editor
    std::string level = "Level 1.json";       // --level NAME
    std::optional<std::int64_t> frames;       // --frames N
    std::optional<std::int64_t> frameTimeNs;  // --frame-time S, in nanoseconds
    std::string inputFile;                    // --input FILE
    std::vector<FrameTask> screenshots;       // --screenshot F:PATH
    std::vector<FrameTask> dumps;             // --dump F:PATH
    bool skipDrawing = false;                 // --skip-drawing
    bool verbose = false;                     // --verbose
    bool progress = false;                    // --progress
    bool settings = false;                    // --settings
    bool cheats = false;                      // --cheats
    bool help = false;                        // --help
    bool scriptTypes = false;                 // --script-types

    bool Automated() const { return frames.has_value() || !inputFile.empty(); }
};

struct LaunchParse {
    std::optional<LaunchOptions> options;  // empty when the command line is wrong
    std::string error;                     // what is wrong with it
};

LaunchParse ParseLaunchOptions(const std::vector<std::string>& arguments);
LaunchParse ParseLaunchOptions(int argc, char** argv);

std::string UsageText(const std::string& program);

}  // namespace Vantor
