/*
 * Feeds argument lists to ParseLaunchOptions and checks the result, which holds either a full set
 * of options or an error text. Accepted lines are compared field by field; refused ones are
 * matched on a fragment of the error, so its wording may change around that fragment. Some rules
 * concern one value and others the line as a whole, such as repeated options or a capture frame
 * beyond the frame count.
 */
#include <gtest/gtest.h>

#include "app/LaunchOptions.h"

using namespace Vantor;

TEST(LaunchOptions, NoOptionsIsAPlainStart) {
    const LaunchParse parse = ParseLaunchOptions({});
    // Ends the test when parsing failed, since the next line reads through the optional.
    ASSERT_TRUE(parse.options) << parse.error;
    const LaunchOptions& options = *parse.options;
    EXPECT_FALSE(options.editor);
    EXPECT_EQ(options.level, "Level 1.json");
    EXPECT_FALSE(options.frames);
    EXPECT_FALSE(options.frameTimeNs);
    EXPECT_TRUE(options.inputFile.empty());
    EXPECT_TRUE(options.screenshots.empty());
    EXPECT_TRUE(options.dumps.empty());
    EXPECT_FALSE(options.skipDrawing);
    EXPECT_FALSE(options.verbose);
    EXPECT_FALSE(options.progress);
    EXPECT_FALSE(options.Automated());
}

TEST(LaunchOptions, EveryOptionIsRead) {
    const LaunchParse parse = ParseLaunchOptions({"--editor", "--level", "Level 10.json", "--frames", "120",
                                                  "--frame-time", "0.0166667", "--input", "keys.txt", "--screenshot",
                                                  "5:a.png", "--screenshot", "119:b c.png", "--dump", "0:w.json", "--skip-drawing",
                                                  "--verbose", "--progress"});
    ASSERT_TRUE(parse.options) << parse.error;
    const LaunchOptions& options = *parse.options;
    EXPECT_TRUE(options.editor);
    EXPECT_EQ(options.level, "Level 10.json");
    EXPECT_EQ(options.frames, 120);
    // Seconds are turned into whole nanoseconds: 0.0166667 x 1,000,000,000 = 16,666,700.
    EXPECT_EQ(options.frameTimeNs, 16666700);
    EXPECT_EQ(options.inputFile, "keys.txt");
    // Screenshots may be given repeatedly and keep their order, while a second --frames is
    // refused.
    ASSERT_EQ(options.screenshots.size(), 2u);
    EXPECT_EQ(options.screenshots[0].frame, 5);
    EXPECT_EQ(options.screenshots[0].path, "a.png");
    // Frames count from 0, so 119 is the last one allowed with --frames 120.
    EXPECT_EQ(options.screenshots[1].frame, 119);
    EXPECT_EQ(options.screenshots[1].path, "b c.png");
    ASSERT_EQ(options.dumps.size(), 1u);
    EXPECT_EQ(options.dumps[0].frame, 0);
    EXPECT_EQ(options.dumps[0].path, "w.json");
    EXPECT_TRUE(options.skipDrawing);
    EXPECT_TRUE(options.verbose);
    EXPECT_TRUE(options.progress);
    EXPECT_TRUE(options.Automated());
}

TEST(LaunchOptions, PathsMayHoldColonsAfterTheFrame) {
    // The text is split at the first colon, leaving later ones in the path. Without --frames there
    // is no last frame to compare with, so frame 3 is accepted.
    const LaunchParse parse = ParseLaunchOptions({"--dump", "3:/tmp/a:b.json"});
    ASSERT_TRUE(parse.options) << parse.error;
    EXPECT_EQ(parse.options->dumps[0].frame, 3);
    EXPECT_EQ(parse.options->dumps[0].path, "/tmp/a:b.json");
}

TEST(LaunchOptions, MalformedCommandLinesAreRefused) {
    // Each row pairs a command line with text its error must contain. 2147483648 is one more than
    // a signed 32-bit integer can hold. Frame times have limits at both ends: 0.0000001 is too
    // short and 1e9 too long. A level must be a bare file name, so both kinds of slash and the
    // name .. are refused. An empty --input value counts as missing. With --frames 10 the last
    // frame is 9, and with --frames 0 there is no frame to capture.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--fullscreen"}, "unknown option"},
        {{"level.json"}, "unknown option"},
        {{"--frames"}, "needs a value"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "10x"}, "--frames"},
        {{"--frames", "99999999999999999999999"}, "--frames"},
        {{"--frames", "2147483648"}, "--frames"},
        {{"--dump", "2147483648:a.json"}, "FRAME:PATH"},
        {{"--frames", "5", "--frames", "6"}, "more than once"},
        {{"--frame-time", "0"}, "--frame-time"},
        {{"--frame-time", "-0.01"}, "--frame-time"},
        {{"--frame-time", "0.0000001"}, "--frame-time"},
        {{"--frame-time", "inf"}, "--frame-time"},
        {{"--frame-time", "nan"}, "--frame-time"},
        {{"--frame-time", "1e9"}, "--frame-time"},
        {{"--input"}, "needs a value"},
        {{"--input", ""}, "needs a value"},
        {{"--level", "../secret.json"}, "--level"},
        {{"--level", "Levels/Level 1.json"}, "--level"},
        {{"--level", "a\\b.json"}, "--level"},
        {{"--level", ".."}, "--level"},
        {{"--screenshot", "5"}, "FRAME:PATH"},
        {{"--screenshot", "5:"}, "FRAME:PATH"},
        {{"--screenshot", ":a.png"}, "FRAME:PATH"},
        {{"--screenshot", "x:a.png"}, "FRAME:PATH"},
        {{"--dump", "-2:a.json"}, "FRAME:PATH"},
        {{"--frames", "10", "--screenshot", "10:a.png"}, "after the last frame"},
        {{"--frames", "0", "--dump", "0:a.json"}, "after the last frame"},
    };
    for (const auto& [arguments, reason] : cases) {
        const LaunchParse parse = ParseLaunchOptions(arguments);
        // Joins the arguments again so that a failure shows which row it came from.
        std::string line;
        for (const std::string& argument : arguments) line += argument + " ";
        EXPECT_FALSE(parse.options) << line;
        EXPECT_NE(parse.error.find(reason), std::string::npos) << line << " -> " << parse.error;
    }
}

TEST(LaunchOptions, UsageNamesEveryOption) {
    const std::string usage = UsageText("vantor");
    // A new option has to be added to this list by hand to be covered.
    for (const char* option : {"--editor", "--level", "--frames", "--frame-time", "--input", "--screenshot", "--dump",
                               "--skip-drawing", "--verbose", "--progress"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}
