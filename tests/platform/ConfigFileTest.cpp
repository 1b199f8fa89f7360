/*
 * Writes small JSON files into a temporary folder, loads them with ReadConfig and checks the
 * returned flag, the filled config and the text sent to stderr. The outcome is all or nothing:
 * either the values come from the file and nothing is printed, or the config falls back to
 * defaults and the message names the file. Failing inputs are mostly made by replacing one
 * fragment of a good file, so a failure points at that fragment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/serialization/ConfigFile.h"

using namespace Vantor;

namespace {

class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        folder = std::filesystem::path(::testing::TempDir()) / ("config-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "Config.json").string();
    }
    // Removing the folder after each test also guarantees that the missing-file test finds no
    // file.
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read. Opening truncates, so loops can write again and again.
    void Write(const std::string& text) { std::ofstream(path) << text; }

    // Reads the file into a config that starts out holding other values, so the test sees
    // whether every field was replaced.
    bool Read(AppConfig& config, std::string& messages) {
        config.title = "stale";
        config.width = 7;
        config.height = 7;
        config.sound = false;
        ::testing::internal::CaptureStderr();
        const bool ok = ReadConfig(path, config);
        messages = ::testing::internal::GetCapturedStderr();
        return ok;
    }

    // These sizes differ from the 7 that Read puts in, so a failed load that left the config
    // untouched would be noticed.
    static void ExpectDefaults(const AppConfig& config) {
        EXPECT_EQ(config.title, "Vantor");
        EXPECT_EQ(config.width, 1280);
        EXPECT_EQ(config.height, 720);
        EXPECT_EQ(config.x, 0);
        EXPECT_EQ(config.y, 0);
        EXPECT_EQ(config.flags, 0);
        EXPECT_TRUE(config.sound);
    }

    std::filesystem::path folder;
    std::string path;
};

// Tests search this text for exact fragments, spaces and commas included. If a fragment is no
// longer found, replace throws out_of_range. The byte value is too big on purpose: 300 is read as
// 44.
const char* GOOD =
    R"({"x": 10, "y": -20, "height": 1080, "width": 1920, "byte": 300, "flags": 4,
        "title": "Somi", "sound": true, "FPS": 144})";

}  // namespace

TEST_F(ConfigFileTest, GoodFileFillsEveryField) {
    Write(GOOD);
    AppConfig config;
    std::string messages;
    ASSERT_TRUE(Read(config, messages));
    EXPECT_TRUE(messages.empty()) << messages;
    EXPECT_EQ(config.x, 10);
    EXPECT_EQ(config.y, -20);
    EXPECT_EQ(config.height, 1080);
    EXPECT_EQ(config.width, 1920);
    EXPECT_EQ(config.byte, 300 % 256);  // kept in 8 bits
    EXPECT_EQ(config.flags, 4);
    EXPECT_EQ(config.title, "Somi");
    EXPECT_TRUE(config.sound);
    EXPECT_EQ(config.fps, 144);
}

TEST_F(ConfigFileTest, SoundIsTrueOnlyForTheLiteralTrue) {
    for (const char* value : {"false", "1", "\"true\"", "null"}) {
        std::string text = GOOD;
        // 13 is the length of the fragment being replaced, quotes and space included.
        text.replace(text.find("\"sound\": true"), 13, std::string("\"sound\": ") + value);
        Write(text);
        AppConfig config;
        std::string messages;
        // A sound value of another type still loads and counts as false, whereas a missing sound
        // key fails the whole load.
        EXPECT_TRUE(Read(config, messages)) << value << ": " << messages;
        EXPECT_FALSE(config.sound) << value;
    }
}

TEST_F(ConfigFileTest, MissingFileGivesDefaultsAndNamesTheFile) {
    AppConfig config;
    std::string messages;
    EXPECT_FALSE(Read(config, messages));
    ExpectDefaults(config);
    EXPECT_NE(messages.find(path), std::string::npos) << messages;
}

TEST_F(ConfigFileTest, MalformedJsonGivesDefaults) {
    // The array is valid JSON but not an object, and the last text has a complete object followed
    // by extra characters; both count as malformed.
    for (const char* text : {"", "{\"x\": 1,", "not json", "[1, 2, 3]", "{\"x\": 1} trailing"}) {
        Write(text);
        AppConfig config;
        std::string messages;
        EXPECT_FALSE(Read(config, messages)) << text;
        ExpectDefaults(config);
        EXPECT_NE(messages.find(path), std::string::npos) << text << ": " << messages;
    }
    // Nesting this deep could exhaust the stack of a recursive parser, so the depth limit has to
    // stop it first.
    Write(std::string(100000, '['));
    AppConfig config;
    std::string messages;
    EXPECT_FALSE(Read(config, messages));
    ExpectDefaults(config);
    EXPECT_NE(messages.find("deeper than 512 levels"), std::string::npos) << messages;
}

TEST_F(ConfigFileTest, MissingOrMistypedKeyGivesDefaultsAndNamesFileAndKey) {
    // Each pair is a fragment and its replacement. An empty replacement removes the key together
    // with its comma, so the rest stays valid JSON. Sizes must be above zero, although a negative
    // y is accepted in the good file.
    const std::pair<std::string, std::string> cases[] = {
        {R"("width": 1920)", R"("width": "1920")"},
        {R"("height": 1080)", R"("height": 10.5)"},
        {R"("title": "Somi")", R"("title": 3)"},
        {R"("FPS": 144)", R"("FPS": [144])"},
        {R"("x": 10)", R"("x": 99999999999)"},
        {R"("flags": 4,)", ""},
        {R"("byte": 300,)", ""},
        {R"("sound": true,)", ""},
        {R"("width": 1920)", R"("width": 0)"},
        {R"("height": 1080)", R"("height": -1)"},
    };
    for (const auto& [from, to] : cases) {
        std::string text = GOOD;
        text.replace(text.find(from), from.size(), to);
        Write(text);
        // Takes the name between the first two quotes: "width": 1920 gives width.
        const std::string key = from.substr(1, from.find('"', 1) - 1);
        AppConfig config;
        std::string messages;
        EXPECT_FALSE(Read(config, messages)) << text;
        ExpectDefaults(config);
        EXPECT_NE(messages.find(path), std::string::npos) << messages;
        EXPECT_NE(messages.find("\"" + key + "\""), std::string::npos) << key << ": " << messages;
    }
}
