/*
 * Replays keyboard, mouse, pad and window events from text lines of the form "FRAME verb
 * arguments". Parse and AppendLine both split a line into words and turn them into one Command,
 * and the command list stays ordered by frame. AdvanceTo walks that list with a cursor that only
 * moves forward, applying what is due to the held keys, pointer and pad state and returning the
 * window events to its caller. The query methods then read the state as of the last advance.
 */
#include "ScriptedInput.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Vantor {

namespace {

struct NamedKey {
    std::string_view name;
    int code;
};

constexpr NamedKey NAMED_KEYS[] = {
    {"Left", KEY_LEFT},   {"Up", KEY_UP},         {"Right", KEY_RIGHT},   {"Down", KEY_DOWN},
    {"Escape", KEY_ESCAPE}, {"Backspace", KEY_BACKSPACE}, {"Delete", KEY_DELETE}, {"Tab", KEY_TAB},
    {"Ctrl", KEY_CTRL},   {"Shift", KEY_SHIFT},   {"Alt", KEY_ALT},       {"Enter", KEY_ENTER},
    {"Space", KEY_SPACE}, {"LMB", KEY_LMB},       {"RMB", KEY_RMB},       {"MMB", KEY_MMB},
};

// These codes index the pad's own button state, separate from the keyboard's, so a pad name is not
// accepted by "down" or "up".
constexpr NamedKey PAD_BUTTONS[] = {
    {"South", PAD_SOUTH},         {"East", PAD_EAST},         {"West", PAD_WEST},
    {"North", PAD_NORTH},         {"Back", PAD_BACK},         {"Start", PAD_START},
    {"LeftShoulder", PAD_LEFT_SHOULDER}, {"RightShoulder", PAD_RIGHT_SHOULDER},
    {"DpadUp", PAD_DPAD_UP},      {"DpadDown", PAD_DPAD_DOWN}, {"DpadLeft", PAD_DPAD_LEFT},
    {"DpadRight", PAD_DPAD_RIGHT},
};

constexpr NamedKey PAD_AXES[] = {
    {"LeftX", PAD_LEFT_X},   {"LeftY", PAD_LEFT_Y},   {"RightX", PAD_RIGHT_X},
    {"RightY", PAD_RIGHT_Y}, {"LeftTrigger", PAD_LEFT_TRIGGER}, {"RightTrigger", PAD_RIGHT_TRIGGER},
};

// A stick axis runs from -1 to 1, a trigger from 0 to 1.
float AxisMinimum(int axis) { return axis == PAD_LEFT_TRIGGER || axis == PAD_RIGHT_TRIGGER ? 0.f : -1.f; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The size test must come first, because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: tolower is undefined for negative char values, which non-ASCII
               // bytes can be.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A whole token as a number, nothing left over.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12x" stops at the x and is refused, and so is a number too large for T. from_chars also
    // takes no leading plus sign.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "Num0".."Num9" and "F1".."F11": a prefix followed by a small number in range.
std::optional<int> NumberedKey(std::string_view name, std::string_view prefix, int first, int last, int firstCode) {
    // A bare prefix has no digits to read, so the name must be longer than it.
    if (name.size() <= prefix.size() || !EqualsIgnoringCase(name.substr(0, prefix.size()), prefix)) return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    // Refuses padded forms such as "F01", while the single digit in "Num0" passes.
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    const auto number = ParseNumber<int>(digits);
    if (!number || *number < first || *number > last) return std::nullopt;
    // Relies on the key codes being consecutive: "F11" with first 1 gives firstCode + 10.
    return firstCode + (*number - first);
}

// The words are views into the line, so they are valid only while its text stays alive and
// unchanged.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        const std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // Trailing spaces leave start at the end of the line, and this test keeps that from adding
        // an empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

using Command = ScriptedInput::Command;

// One non-empty line, comment already removed. Returns an error text or nothing.
std::optional<std::string> ParseCommand(const std::vector<std::string_view>& words, Command& command) {
    // Reads words[0] unchecked, so callers skip empty lines first.
    const auto frame = ParseNumber<std::int64_t>(words[0]);
    if (!frame || *frame < 0) return "\"" + std::string(words[0]) + "\" is not a frame number (0 or more)";
    command.frame = *frame;
    if (words.size() < 2) return std::string("a command is missing after the frame number");
    const std::string_view verb = words[1];
    const std::size_t arguments = words.size() - 2;
    // Returns an error text when the argument count is wrong. Each verb has to check its count
    // before it indexes words[2] or beyond.
    auto expect = [&](std::size_t count, const char* form) -> std::optional<std::string> {
        if (arguments == count) return std::nullopt;
        return "\"" + std::string(verb) + "\" takes the form: FRAME " + form;
    };
    // Verbs are matched exactly, unlike key, button and axis names, which ignore case.
    if (verb == "down" || verb == "up") {
        if (auto bad = expect(1, (std::string(verb) + " KEY").c_str())) return bad;
        const auto key = KeyCodeFromName(words[2]);
        if (!key) return "unknown key \"" + std::string(words[2]) + "\"";
        command.kind = verb == "down" ? Command::Kind::Down : Command::Kind::Up;
        command.key = *key;
        return std::nullopt;
    }
    if (verb == "mouse") {
        if (auto bad = expect(2, "mouse X Y")) return bad;
        const auto x = ParseNumber<float>(words[2]);
        const auto y = ParseNumber<float>(words[3]);
        // from_chars accepts "inf" and "nan" as floats, so finiteness needs its own test.
        if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return std::string("mouse needs two numbers, X and Y");
        command.kind = Command::Kind::Mouse;
        command.position = {*x, *y};
        return std::nullopt;
    }
    if (verb == "focus") {
        if (auto bad = expect(1, "focus off|on")) return bad;
        if (words[2] != "off" && words[2] != "on") return std::string("focus takes \"off\" or \"on\"");
        command.kind = words[2] == "off" ? Command::Kind::FocusOff : Command::Kind::FocusOn;
        return std::nullopt;
    }
    if (verb == "pad") {
        // The count is tested first, so words[2] is read only when it exists.
        if (arguments != 2 || (words[2] != "down" && words[2] != "up"))
            return std::string("\"pad\" takes the form: FRAME pad down|up BUTTON");
        const auto button = PadButtonFromName(words[3]);
        if (!button) return "unknown pad button \"" + std::string(words[3]) + "\"";
        command.kind = words[2] == "down" ? Command::Kind::PadDown : Command::Kind::PadUp;
        command.key = *button;
        return std::nullopt;
    }
    if (verb == "axis") {
        if (auto bad = expect(2, "axis AXIS VALUE")) return bad;
        const auto axis = PadAxisFromName(words[2]);
        if (!axis) return "unknown pad axis \"" + std::string(words[2]) + "\"";
        const auto value = ParseNumber<float>(words[3]);
        // Written as a negated range so that NaN, which fails both comparisons, is refused too. A
        // value of -0.5 is valid for LeftX but not for LeftTrigger.
        if (!value || !(*value >= AxisMinimum(*axis) && *value <= 1.f))
            return "axis " + std::string(words[2]) + " takes a number from " +
                   (AxisMinimum(*axis) < 0.f ? "-1" : "0") + " to 1";
        command.kind = Command::Kind::Axis;
        command.key = *axis;
        command.value = *value;
        return std::nullopt;
    }
    if (verb == "close") {
        if (auto bad = expect(0, "close")) return bad;
        command.kind = Command::Kind::Close;
        return std::nullopt;
    }
    return "unknown command \"" + std::string(verb) + "\" (down, up, mouse, focus, close, pad, axis)";
}

std::optional<int> FindName(std::string_view name, const NamedKey* begin, const NamedKey* end) {
    for (const NamedKey* entry = begin; entry != end; ++entry)
        if (EqualsIgnoringCase(name, entry->name)) return entry->code;
    return std::nullopt;
}

}  // namespace

std::optional<int> PadButtonFromName(std::string_view name) {
    return FindName(name, std::begin(PAD_BUTTONS), std::end(PAD_BUTTONS));
}

std::optional<int> PadAxisFromName(std::string_view name) {
    return FindName(name, std::begin(PAD_AXES), std::end(PAD_AXES));
}

std::optional<int> KeyCodeFromName(std::string_view name) {
    // One-character names are settled entirely here, so "F" is the letter key and never reaches
    // the function-key prefix below.
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (c >= '0' && c <= '9') return DigitKey(c - '0');
        if (c >= 'A' && c <= 'Z') return LetterKey(c);
        return std::nullopt;
    }
    for (const NamedKey& key : NAMED_KEYS)
        if (EqualsIgnoringCase(name, key.name)) return key.code;
    if (auto key = NumberedKey(name, "Num", 0, 9, KEY_NUM0)) return key;
    return NumberedKey(name, "F", 1, 11, KEY_F1);
}

// Stops at the first bad line and returns no script at all, with the source name and line number
// in the error.
std::optional<ScriptedInput> ScriptedInput::Parse(std::istream& in, const std::string& sourceName, std::string& error) {
    ScriptedInput script;
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        // Without a '#', find returns npos and substr keeps the whole line.
        const std::string_view text = std::string_view(line).substr(0, line.find('#'));
        const auto words = SplitWords(text);
        // Blank and comment lines are skipped but still counted, so reported line numbers match
        // the file.
        if (words.empty()) continue;
        Command command;
        if (auto bad = ParseCommand(words, command)) {
            error = sourceName + ":" + std::to_string(lineNumber) + ": " + *bad;
            return std::nullopt;
        }
        script.commands.push_back(command);
    }
    // The loop ends the same way at end of file and on a read failure; bad() tells the failure
    // apart, so a truncated script is not accepted.
    if (in.bad()) {
        error = sourceName + ": could not be read";
        return std::nullopt;
    }
    // AdvanceTo needs ascending frames, though the file may list them in any order. The sort is
    // stable so that commands on one frame keep their written order, such as a "down" followed by
    // an "up".
    std::stable_sort(script.commands.begin(), script.commands.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    return script;
}

// Here an empty result means success, also for a blank or comment line; a returned text is the
// error, and the script is then left unchanged.
std::optional<std::string> ScriptedInput::AppendLine(std::string_view line) {
    const auto words = SplitWords(line.substr(0, line.find('#')));
    if (words.empty()) return std::nullopt;
    Command command;
    if (auto bad = ParseCommand(words, command)) return bad;
    // A line for a frame already played, or before the last line, would replay differently.
    const bool played = command.frame <= advancedTo;
    // An equal frame is allowed and runs after the existing ones. With frame 20 played and a last
    // command at 30, a line for 25 is refused and one for 30 is accepted.
    const bool afterLast = commands.empty() || commands.back().frame <= command.frame;
    if (played || !afterLast) return "frame " + std::to_string(command.frame) + " lies before the script's end";
    commands.push_back(command);
    return std::nullopt;
}

std::optional<ScriptedInput> ScriptedInput::Load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot open the input file";
        return std::nullopt;
    }
    return Parse(file, path, error);
}

// Applies each command once, in order, even when frames are skipped: a call for 5 and then one for
// 9 applies everything on 6 to 9 in the second call. A key pressed and released within one call
// therefore reads as up afterwards.
std::vector<WindowAction> ScriptedInput::AdvanceTo(std::int64_t frame) {
    std::vector<WindowAction> actions;
    // Asking for an earlier frame neither rewinds the script nor reopens played frames to
    // AppendLine.
    advancedTo = std::max(advancedTo, frame);
    for (; nextCommand < commands.size() && commands[nextCommand].frame <= frame; ++nextCommand) {
        const WindowAction action = Apply(commands[nextCommand]);
        if (action != WindowAction::None) actions.push_back(action);
    }
    return actions;
}

WindowAction ScriptedInput::Apply(const Command& command) {
    switch (command.kind) {
    case Command::Kind::Down: {
        // The old state is read before the key is set, so a repeated "down F11" without an "up"
        // between them toggles full screen only once.
        const bool wasDown = down.test(command.key);
        down.set(command.key);
        return command.key == KEY_F11 && !wasDown ? WindowAction::ToggleFullScreen : WindowAction::None;
    }
    case Command::Kind::Up:
        down.reset(command.key);
        return WindowAction::None;
    case Command::Kind::Mouse:
        cursor = command.position;
        return WindowAction::None;
    // Focus changes are only reported; held keys and pad state stay as they were.
    case Command::Kind::FocusOff:
        return WindowAction::FocusLost;
    case Command::Kind::FocusOn:
        return WindowAction::FocusGained;
    case Command::Kind::Close:
        return WindowAction::Close;
    case Command::Kind::PadDown:
        padDown.set(command.key);
        return WindowAction::None;
    case Command::Kind::PadUp:
        padDown.reset(command.key);
        return WindowAction::None;
    case Command::Kind::Axis:
        // The axis holds this value until another axis command replaces it.
        padAxes[command.key] = command.value;
        return WindowAction::None;
    }
    return WindowAction::None;
}

bool ScriptedInput::IsKeyDown(int keyCode) const {
    // The range test comes before the lookup, so any integer may be passed in. KEY_NONE always
    // reads as up.
    return keyCode >= 0 && keyCode < KEY_COUNT && keyCode != KEY_NONE && down.test(keyCode);
}

bool ScriptedInput::IsPadButtonDown(int button) const {
    return button >= 0 && button < PAD_BUTTON_COUNT && padDown.test(button);
}

float ScriptedInput::PadAxisValue(int axis) const {
    // An unknown axis reads as 0, the same as a centred stick or a released trigger.
    return axis >= 0 && axis < PAD_AXIS_COUNT ? padAxes[axis] : 0.f;
}

}  // namespace Vantor
