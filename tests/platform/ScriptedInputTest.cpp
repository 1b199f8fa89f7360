/*
 * Checks a text format for scripted input: lines of a frame number and a command, parsed from a
 * stream, loaded from a file or appended while the script plays. Parsing gives either a script or
 * an error text. AdvanceTo then plays the script up to a frame and returns the window actions that
 * fall due, while key, cursor and pad state stays in the script to be asked for afterwards. A test
 * therefore has to advance to a frame before it reads that frame's state.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/ScriptedInput.h"

using namespace Vantor;

namespace {

// Parses from memory under the name input.txt, which the bad-line test expects at the front of
// each error.
std::optional<ScriptedInput> ParseText(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return ScriptedInput::Parse(in, "input.txt", error);
}

}  // namespace

TEST(ScriptedInput, KeyNamesMapToTheEngineKeyCodes) {
    // Digits take the codes 0 to 9 and letters go on from 10, so D is 13 and Z is 35. F1 to F11
    // run from 59 to 69. Case does not matter: d and space are accepted as well as A and Space.
    const std::pair<const char*, int> names[] = {
        {"0", 0},          {"9", 9},           {"A", 10},          {"d", 13},           {"Z", 35},
        {"Left", 36},      {"Up", 37},         {"Right", 38},      {"Down", 39},        {"Escape", 40},
        {"Backspace", 41}, {"Delete", 42},     {"Tab", 43},        {"Ctrl", 44},        {"Shift", 45},
        {"Alt", 46},       {"Enter", 47},      {"Space", 48},      {"Num0", 49},        {"Num9", 58},
        {"F1", 59},        {"F6", 64},         {"F10", 68},        {"F11", 69},         {"LMB", 71},
        {"RMB", 72},       {"MMB", 73},        {"space", 48},
    };
    for (const auto& [name, code] : names) {
        const auto parsed = KeyCodeFromName(name);
        ASSERT_TRUE(parsed.has_value()) << name;
        EXPECT_EQ(*parsed, code) << name;
    }
    // These are near misses: numbers just outside a range, a leading zero, a prefix without its
    // number and a known name with something after it. They must be refused, not cut down to the
    // closest key.
    for (const char* unknown : {"", "F0", "F12", "F01", "Num10", "Num", "AB", "Ctl", "+", "LMB2"})
        EXPECT_FALSE(KeyCodeFromName(unknown).has_value()) << unknown;
}

TEST(ScriptedInput, GoodLinesParse) {
    // Leading and repeated blanks, trailing comments and empty lines are all allowed. The cursor
    // may lie at negative or fractional positions, and pad names, like key names, may be written
    // in lower case.
    const std::string lines[] = {
        "0 down A",        "12 up Space",       "3 mouse 640 360", "3 mouse -5 12.5", "7 focus off",
        "8 focus on",      "9 close",           "  4   down   F6  ", "5 down LMB # click", "# only a comment",
        "",                "   ",              "2 pad down South", "2 pad up start",  "3 axis LeftX -1",
        "3 axis RightTrigger 0.75",
    };
    for (const std::string& line : lines) {
        std::string error;
        EXPECT_TRUE(ParseText(line + "\n", error).has_value()) << line << " -> " << error;
    }
}

TEST(ScriptedInput, BadLinesNameTheFileAndLine) {
    // Each reason is a part of the expected message, so the words around it may change. The
    // overlong frame number must fail and not wrap round to some valid frame. Axis limits depend
    // on the axis: LeftX takes -1 to 1, LeftTrigger 0 to 1.
    const std::pair<std::string, std::string> cases[] = {
        {"down A", "is not a frame number"},
        {"-1 down A", "is not a frame number"},
        {"1.5 down A", "is not a frame number"},
        {"3", "missing after the frame number"},
        {"3 press A", "unknown command \"press\""},
        {"3 down", "FRAME down KEY"},
        {"3 down A B", "FRAME down KEY"},
        {"3 down Meta", "unknown key \"Meta\""},
        {"3 up F12", "unknown key \"F12\""},
        {"3 mouse 10", "FRAME mouse X Y"},
        {"3 mouse ten 20", "two numbers"},
        {"3 mouse 10 nan", "two numbers"},
        {"3 focus maybe", "\"off\" or \"on\""},
        {"3 close now", "FRAME close"},
        {"99999999999999999999 down A", "is not a frame number"},
        {"3 pad South", "FRAME pad down|up BUTTON"},
        {"3 pad press South", "FRAME pad down|up BUTTON"},
        {"3 pad down Z", "unknown pad button \"Z\""},
        {"3 axis LeftX", "FRAME axis AXIS VALUE"},
        {"3 axis Wheel 1", "unknown pad axis \"Wheel\""},
        {"3 axis LeftX 1.5", "from -1 to 1"},
        {"3 axis LeftTrigger -0.5", "from 0 to 1"},
        {"3 axis RightY fast", "from -1 to 1"},
    };
    for (const auto& [line, reason] : cases) {
        std::string error;
        // The bad line comes third, after a comment and a good line.
        EXPECT_FALSE(ParseText("# header\n0 down A\n" + line + "\n1 up A\n", error).has_value()) << line;
        // rfind from position 0 can match only at the very start, so this checks a prefix. The
        // number 3 shows that comment lines count as lines too.
        EXPECT_EQ(error.rfind("input.txt:3: ", 0), 0u) << line << " -> " << error;
        EXPECT_NE(error.find(reason), std::string::npos) << line << " -> " << error;
    }
}

TEST(ScriptedInput, MissingFileIsReported) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::Load("/nonexistent/input.txt", error).has_value());
    EXPECT_NE(error.find("/nonexistent/input.txt"), std::string::npos);
}

TEST(ScriptedInput, KeysStayDownFromTheirDownFrameUntilTheirUpFrame) {
    std::string error;
    auto script = ParseText("2 down A\n4 up A\n3 down Shift\n3 mouse 100 50\n", error);
    ASSERT_TRUE(script) << error;
    // A goes down in frame 2 and up in frame 4, so it is held in frames 2 and 3; the up frame
    // itself already reads as released. Shift has no up line and stays down to the end.
    const bool expectedA[] = {false, false, true, true, false, false};
    for (int frame = 0; frame < 6; ++frame) {
        script->AdvanceTo(frame);
        EXPECT_EQ(script->IsKeyDown(KEY_A), expectedA[frame]) << "frame " << frame;
        EXPECT_EQ(script->IsKeyDown(KEY_SHIFT), frame >= 3) << "frame " << frame;
    }
    EXPECT_EQ(script->CursorPosition(), glm::vec2(100.f, 50.f));
    EXPECT_FALSE(script->IsKeyDown(KEY_NONE));
    EXPECT_FALSE(script->IsKeyDown(-1));
    EXPECT_FALSE(script->IsKeyDown(KEY_COUNT));
}

TEST(ScriptedInput, SkippedFramesStillSeeEveryEarlierLine) {
    std::string error;
    // Out of order in the file; a frame's lines apply in file order.
    auto script = ParseText("5 down Space\n1 down A\n1 up A\n1 down D\n", error);
    ASSERT_TRUE(script) << error;
    // One jump to frame 7 plays frame 1 before frame 5, although the file lists them the other way
    // round. Within frame 1, A goes down and then up and so ends released.
    script->AdvanceTo(7);
    EXPECT_FALSE(script->IsKeyDown(KEY_A));
    EXPECT_TRUE(script->IsKeyDown(KEY_D));
    EXPECT_TRUE(script->IsKeyDown(KEY_SPACE));
}

TEST(ScriptedInput, WindowCommandsComeBackOnceInTheirFrame) {
    std::string error;
    // F11 asks for a switch only when it goes from up to down. The down line in frame 3 finds it
    // held since frame 2 and yields nothing; after the release in frame 4, frame 5 yields a switch
    // again. Frame 7 is empty because an action is handed out once.
    auto script = ParseText("1 focus off\n2 focus on\n2 down F11\n3 down F11\n4 up F11\n5 down F11\n6 close\n", error);
    ASSERT_TRUE(script) << error;
    using A = WindowAction;
    const std::vector<std::vector<A>> expected = {
        {}, {A::FocusLost}, {A::FocusGained, A::ToggleFullScreen}, {}, {}, {A::ToggleFullScreen}, {A::Close}, {},
    };
    for (int frame = 0; frame < static_cast<int>(expected.size()); ++frame)
        EXPECT_EQ(script->AdvanceTo(frame), expected[frame]) << "frame " << frame;
}

TEST(ScriptedInput, PadButtonsStayDownAndAxesKeepTheirValue) {
    std::string error;
    auto script = ParseText("0 pad down South\n0 axis LeftX -0.5\n2 pad up South\n3 axis LeftX 0\n", error);
    ASSERT_TRUE(script.has_value()) << error;
    script->AdvanceTo(0);
    EXPECT_TRUE(script->IsPadButtonDown(PAD_SOUTH));
    EXPECT_FALSE(script->IsPadButtonDown(PAD_START));
    EXPECT_FLOAT_EQ(script->PadAxisValue(PAD_LEFT_X), -0.5f);
    script->AdvanceTo(2);
    EXPECT_FALSE(script->IsPadButtonDown(PAD_SOUTH));
    // Frame 2 has no axis line, so the value from frame 0 still holds. An axis goes back to 0 only
    // when a line says so.
    EXPECT_FLOAT_EQ(script->PadAxisValue(PAD_LEFT_X), -0.5f);
    script->AdvanceTo(3);
    EXPECT_FLOAT_EQ(script->PadAxisValue(PAD_LEFT_X), 0.f);
    EXPECT_FALSE(script->IsPadButtonDown(-1));
    EXPECT_FLOAT_EQ(script->PadAxisValue(PAD_AXIS_COUNT), 0.f);
}

// A planner appends each frame's lines just before the frame reads them; they act as the
// same lines read from a file do, and a line for a frame already played is refused.
TEST(ScriptedInput, AppendedLinesPlayAsFileLinesDo) {
    ScriptedInput script;
    EXPECT_EQ(script.AppendLine("0 down D"), std::nullopt);
    EXPECT_EQ(script.AdvanceTo(0), std::vector<WindowAction>{});
    EXPECT_TRUE(script.IsKeyDown(KEY_D));
    // A line may be added ahead of its frame. It waits there: frame 1 below still sees D held.
    EXPECT_EQ(script.AppendLine("2 mouse 10 20  # a comment"), std::nullopt);
    EXPECT_EQ(script.AppendLine("2 up D"), std::nullopt);
    EXPECT_EQ(script.AppendLine(""), std::nullopt);
    script.AdvanceTo(1);
    EXPECT_TRUE(script.IsKeyDown(KEY_D));
    script.AdvanceTo(2);
    EXPECT_FALSE(script.IsKeyDown(KEY_D));
    EXPECT_EQ(script.CursorPosition(), glm::vec2(10.f, 20.f));
    // The empty line was accepted but added no command, which leaves 0 down D, 2 mouse and 2 up D.
    EXPECT_EQ(script.Commands().size(), 3u);

    const std::pair<const char*, const char*> refused[] = {
        {"2 down A", "before the script's end"},  // frame 2 has been played
        {"1 down A", "before the script's end"},
        {"3 press A", "unknown command"},
        {"x down A", "not a frame number"},
    };
    for (const auto& [line, reason] : refused) {
        const auto error = script.AppendLine(line);
        ASSERT_TRUE(error) << line;
        EXPECT_NE(error->find(reason), std::string::npos) << line << " -> " << *error;
    }
    // A refused line leaves the script as it was.
    EXPECT_EQ(script.Commands().size(), 3u);
    EXPECT_EQ(script.AppendLine("5 down A"), std::nullopt);
    // The script's end moves with the last appended line, not just with the frame played. Frame 2
    // was the last one played, yet once a line for frame 5 is in, frame 4 is too early. Appended
    // lines must therefore come in frame order, unlike the lines of a file.
    EXPECT_EQ(script.AppendLine("4 down B"), "frame 4 lies before the script's end");
}
