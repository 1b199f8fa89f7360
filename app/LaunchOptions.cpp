/*
 * Turns the command line into either a filled LaunchOptions or one error message, and builds the
 * usage text. A Parser walks the arguments once: Option matches a name and sets a flag or calls a
 * helper, which takes its value through Value. Both move the same index, so a value is never read
 * as an option name. The first error stops the walk and is the one reported. Checks that need two
 * options together wait until the walk is over, so options may come in any order.
 */
#include "LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <set>

namespace Vantor {

namespace {

// Frame lengths the loop can measure: it counts whole microseconds.
constexpr double MIN_FRAME_TIME = 0.000001;
constexpr double MAX_FRAME_TIME = 60.0;

// Frame numbers travel as 32-bit ints further on (the dump's "frame").
constexpr std::int64_t MAX_COUNT = std::numeric_limits<std::int32_t>::max();

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves end short of the text and is refused. Empty, spaced and overflowing text sets
// error, while "-1" parses and falls to the range check.
std::optional<std::int64_t> ParseCount(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > MAX_COUNT) return std::nullopt;
    return value;
}

std::optional<double> ParseSeconds(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan" as numbers, so they are refused here.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Level names become paths under Resources/Levels/ and must stay there.
bool IsPlainFileName(const std::string& name) {
    // Two dots are refused anywhere in the name, so "a..b" fails too, while "Level 1.json" passes.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

class Parser {
public:
    explicit Parser(const std::vector<std::string>& arguments) : args(arguments) {}

    LaunchParse Run() {
        // The loop steps over the option name and Value steps over its value: for "--frames 10
        // --editor", Value moves index from 0 to 1 and the loop then moves it to 2.
        for (index = 0; index < args.size() && error.empty(); ++index) Option(args[index]);
        // Done after the walk because --frames may follow the tasks it limits.
        if (error.empty()) CheckTaskFrames(options.screenshots, "--screenshot");
        if (error.empty()) CheckTaskFrames(options.dumps, "--dump");
        if (!error.empty()) return {std::nullopt, error};
        return {options, ""};
    }

private:
    void Option(const std::string& name) {
        const bool repeatable = name == "--screenshot" || name == "--dump";
        // An option counts as seen before it is recognised or its value read. "-h" lacks the two
        // dashes and may be repeated.
        if (!repeatable && name.rfind("--", 0) == 0 && !seen.insert(name).second) {
            error = name + " is given more than once";
            return;
        }
        if (name == "--help" || name == "-h") {
            // Parsing goes on after this, so a later mistake on the same line still gives an error
            // instead of the help.
            options.help = true;
        } else if (name == "--editor") {
            options.editor = true;
        } else if (name == "--skip-drawing") {
            options.skipDrawing = true;
        } else if (name == "--verbose") {
            options.verbose = true;
        } else if (name == "--progress") {
            options.progress = true;
        } else if (name == "--settings") {
            options.settings = true;
        } else if (name == "--cheats") {
            options.cheats = true;
        } else if (name == "--script-types") {
            options.scriptTypes = true;
        } else if (name == "--level") {
            Level();
        } else if (name == "--frames") {
            Frames();
        } else if (name == "--frame-time") {
            FrameTime();
        } else if (name == "--input") {
            if (auto value = Value(name)) options.inputFile = *value;
        } else if (name == "--screenshot") {
            Task(name, options.screenshots);
        } else if (name == "--dump") {
            Task(name, options.dumps);
        } else {
            error = "unknown option \"" + name + "\"";
        }
    }

    std::optional<std::string> Value(const std::string& name) {
        // An empty argument counts as missing. Otherwise the next argument is taken as it stands,
        // even if it begins with "--".
        if (index + 1 >= args.size() || args[index + 1].empty()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        return args[++index];
    }

    void Level() {
        const auto value = Value("--level");
        if (!value) return;
        if (!IsPlainFileName(*value)) {
            error = "--level takes a file name in Resources/Levels/, without \"/\", \"\\\" or \"..\": \"" + *value + "\"";
            return;
        }
        options.level = *value;
    }

    void Frames() {
        const auto value = Value("--frames");
        if (!value) return;
        // Zero is valid and differs from an empty optional: it means no frame runs, while empty
        // means no limit.
        options.frames = ParseCount(*value);
        if (!options.frames) error = "--frames takes a whole number from 0 to 2147483647: \"" + *value + "\"";
    }

    void FrameTime() {
        const auto value = Value("--frame-time");
        if (!value) return;
        const auto seconds = ParseSeconds(*value);
        if (!seconds || *seconds < MIN_FRAME_TIME || *seconds > MAX_FRAME_TIME) {
            error = "--frame-time takes seconds from 0.000001 to 60: \"" + *value + "\"";
            return;
        }
        // Rounds to the nearest nanosecond, so 0.0166667 becomes 16666700; the upper limit of 60
        // seconds needs the 64-bit type.
        options.frameTimeNs = std::llround(*seconds * 1e9);
    }

    void Task(const std::string& name, std::vector<FrameTask>& tasks) {
        const auto value = Value(name);
        if (!value) return;
        // Only the first colon splits, so a path may hold more: "3:C:/a.png" gives frame 3 and
        // "C:/a.png".
        const std::size_t colon = value->find(':');
        const auto frame = colon == std::string::npos ? std::nullopt : ParseCount(value->substr(0, colon));
        // Without a colon, frame is empty and the test ends before colon is used. "5:" fails
        // because nothing follows the colon.
        if (!frame || colon + 1 >= value->size()) {
            error = name + " takes FRAME:PATH, FRAME a whole number from 0 to 2147483647: \"" + *value + "\"";
            return;
        }
        tasks.push_back({*frame, value->substr(colon + 1)});
    }

    // A task after the last frame would silently never happen.
    void CheckTaskFrames(const std::vector<FrameTask>& tasks, const std::string& name) {
        if (!options.frames) return;
        // Frames count from 0, so with --frames 10 a task at 9 passes and one at 10 is refused.
        for (const FrameTask& task : tasks)
            if (task.frame >= *options.frames) {
                error = name + " " + std::to_string(task.frame) + ":" + task.path + " comes after the last frame (--frames " +
                        std::to_string(*options.frames) + " runs frames 0 to " + std::to_string(*options.frames - 1) + ")";
                return;
            }
    }

    // Held by reference, so the list must outlive the parser.
    const std::vector<std::string>& args;
    std::size_t index = 0;
    LaunchOptions options;
    std::set<std::string> seen;
    // Empty means no mistake so far; setting it also ends the walk.
    std::string error;
};

}  // namespace

LaunchParse ParseLaunchOptions(const std::vector<std::string>& arguments) { return Parser(arguments).Run(); }

LaunchParse ParseLaunchOptions(int argc, char** argv) {
    std::vector<std::string> arguments;
    // Starts at 1 to leave out the program name; with no further arguments the defaults stand.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return ParseLaunchOptions(arguments);
}

std::string UsageText(const std::string& program) {
    // The default level and the number limits are written out as text, so a change to them must be
    // repeated here.
    return "Usage: " + program + " [options]\n"
           "  --editor              start with the editor on\n"
           "  --level NAME          start in Resources/Levels/NAME instead of \"Level 1.json\"\n"
           "  --frames N            run N frames (0 to N-1), then shut down\n"
           "  --frame-time S        every frame lasts exactly S seconds (0.000001 to 60)\n"
           "  --input FILE          read keys, mouse, focus and close from FILE\n"
           "  --screenshot F:PATH   after frame F, save the picture as a PNG (repeatable)\n"
           "  --dump F:PATH         after frame F, write the world as JSON (repeatable)\n"
           "  --skip-drawing        no pixels for frames no --screenshot asks for; play is unchanged\n"
           "  --verbose             also print traces and debug listings (fades, the force list)\n"
           "  --progress            load and save the player's progress in a --frames/--input run too\n"
           "  --settings            load and save the player's settings in a --frames/--input run too\n"
           "  --cheats              debug keys while playing (I, O, K, P, L, 0), as with the editor on\n"
           "  --script-types        print the script types as JSON (Resources/ScriptTypes.json) and stop\n"
           "  --help                show this text\n";
}

}  // namespace Vantor
