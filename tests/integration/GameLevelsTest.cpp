// The shipped levels played in the real executable, each checked against its own invariants
// through world dumps: it plays 300 frames without a single message on standard error (a
// missing picture or sound, a malformed record or a failed load would print one), a teleport's
// flash is gone and the character opaque again within a second, the first flower of a level
// starts its lift, and the title's Quit asks before it ends the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "tests/support/FileText.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ShippedLevels.h"

namespace fs = std::filesystem;

namespace {

using Vantor::Testing::ListedLevels;
using Vantor::Testing::ReadAll;

// A folder holding a copy of the shipped resources (pictures, sounds and prefabs linked), so
// that a case may change a level's copy.
class ShippedCopy {
public:
    explicit ShippedCopy(const std::string& tag) {
        folder = fs::path(::testing::TempDir()) / ("vantor-shipped-" + tag + "-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        const fs::path source = fs::path(VANTOR_SOURCE_DIR) / "Resources";
        fs::create_directories(folder / "Resources");
        for (const char* shared : {"Archetypes", "Assets", "Shaders", "Fonts", "Sounds"})
            fs::create_directory_symlink(source / shared, folder / "Resources" / shared);
        for (const char* file : {"Config.json", "Levels.json", "LevelRoles.json"}) fs::copy_file(source / file, folder / "Resources" / file);
        fs::copy(source / "Levels", folder / "Resources/Levels");
    }
    ~ShippedCopy() { fs::remove_all(folder); }
    ShippedCopy(const ShippedCopy&) = delete;
    ShippedCopy& operator=(const ShippedCopy&) = delete;

    // Runs the level for `frames` frames of 0.017 s with the script and the extra arguments.
    int Run(const std::string& level, int frames, const std::string& script, std::vector<std::string> extra) const {
        std::ofstream(folder / "input.txt") << script;
        std::vector<std::string> arguments = {"--level", level, "--frames", std::to_string(frames), "--frame-time",
                                              "0.017", "--skip-drawing", "--input", "input.txt"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        int exitCode = -1;
        EXPECT_TRUE(Vantor::Testing::RunGameIn(folder, arguments, exitCode)) << "the run did not end by itself";
        return exitCode;
    }
    rapidjson::Document Dump(const std::string& name) const {
        rapidjson::Document dump;
        dump.Parse(ReadAll(folder / name).c_str());
        EXPECT_FALSE(dump.HasParseError()) << name;
        return dump;
    }
    std::string Err() const { return ReadAll(folder / "stderr.txt"); }
    std::string Out() const { return ReadAll(folder / "stdout.txt"); }

    fs::path folder;
};

// The record of the first entity of that name in a dump; empty when there is none.
std::string Record(const rapidjson::Document& dump, const std::string& name) {
    if (!dump.IsObject() || !dump.HasMember("entities")) return "";
    for (const auto& entity : dump["entities"].GetArray())
        if (entity["name"].GetString() == name) return entity["record"].GetString();
    return "";
}

// The numbers of a component's record ("Sprite{path;1;1;1;0;}" gives {1, 1, 1, 0}): fields
// that are not numbers are skipped.
std::vector<float> Numbers(const std::string& record, const std::string& component) {
    std::vector<float> numbers;
    // Records are "|"-separated, so "|Collider{" is not the end of "|BoxCollider{".
    const std::string opening = component + "{";
    std::size_t at = record.rfind(opening, 0) == 0 ? 0 : record.find("|" + opening);
    if (at == std::string::npos) return numbers;
    if (record[at] == '|') ++at;
    const std::size_t begin = at + opening.size();
    std::istringstream fields(record.substr(begin, record.find('}', begin) - begin));
    for (std::string field; std::getline(fields, field, ';');) {
        char* end = nullptr;
        const float value = std::strtof(field.c_str(), &end);
        if (!field.empty() && end == field.c_str() + field.size()) numbers.push_back(value);
    }
    return numbers;
}

float SpriteAlpha(const rapidjson::Document& dump, const std::string& name) {
    const std::vector<float> colour = Numbers(Record(dump, name), "Sprite");
    return colour.size() >= 4 ? colour[3] : -1.f;
}

// ---- every listed level ----------------------------------------------------------------------

class GameLevelsTest : public ::testing::TestWithParam<std::string> {};

// K (a debug key, hence --cheats) unlocks the abilities in the first level too; the right stick
// aims to the right, and a click of the left button teleports there.
const char* const TELEPORT_SCRIPT =
    "5 down K\n6 up K\n"
    "40 axis RightX 1\n"
    "60 down LMB\n61 up LMB\n"
    "62 axis RightX 0\n";
constexpr int TELEPORT_FRAME = 61;
constexpr int SECOND_AFTER = TELEPORT_FRAME + 60;

TEST_P(GameLevelsTest, PlaysQuietlyAndATeleportFlashClearsWithinASecond) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
    const std::string& level = GetParam();
    const ShippedCopy copy("levels");
    const int exitCode = copy.Run(level, 300, TELEPORT_SCRIPT,
                                  {"--cheats", "--dump", "55:before.json", "--dump",
                                   std::to_string(TELEPORT_FRAME + 2) + ":flash.json", "--dump",
                                   std::to_string(SECOND_AFTER) + ":after.json"});
    EXPECT_EQ(exitCode, 0) << copy.Err();
    EXPECT_EQ(copy.Err(), "");
    EXPECT_NE(copy.Out().find("Ran 300 frames"), std::string::npos) << copy.Out();

    const auto before = copy.Dump("before.json");
    if (Record(before, "Player").empty() || Record(before, "TeleportFlash").empty()) return;  // a screen, not a level
    // On the ground the charge comes back at once; the flash shows that the teleport happened.
    const auto flash = copy.Dump("flash.json");
    ASSERT_TRUE(flash["player"]["teleportAnimPlaying"].GetBool())
        << "the scripted teleport did not happen, so the flash could not be checked";
    EXPECT_GT(SpriteAlpha(flash, "TeleportFlash"), 0.5f);

    const auto after = copy.Dump("after.json");
    EXPECT_EQ(SpriteAlpha(after, "TeleportFlash"), 0.f) << "the flash is still drawn over the character";
    EXPECT_EQ(SpriteAlpha(after, "Player"), 1.f) << "the character is still half transparent";
    EXPECT_FALSE(after["player"]["teleportAnimPlaying"].GetBool());
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Listed, GameLevelsTest, ::testing::ValuesIn(ListedLevels()), TestName);

// ---- flowers and their lifts -----------------------------------------------------------------

// The record text of every entity of a level file, by name, in entity order.
std::vector<std::pair<std::string, std::string>> LevelRecords(const fs::path& file) {
    rapidjson::Document level;
    level.Parse(ReadAll(file).c_str());
    std::vector<std::pair<int, std::pair<std::string, std::string>>> numbered;
    static const std::regex name(R"(Name\{([^}]*)\})");
    for (const auto& member : level.GetObject()) {
        const std::string key = member.name.GetString();
        if (key.rfind("Entity", 0) != 0 || !member.value.IsString()) continue;
        const std::string record = member.value.GetString();
        std::smatch found;
        if (!std::regex_search(record, found, name)) continue;
        numbered.push_back({std::stoi(key.substr(6)), {found[1], record}});
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::pair<std::string, std::string>> records;
    for (auto& [number, entry] : numbered) records.push_back(entry);
    return records;
}

bool HasScript(const std::string& record, int type) {
    return record.find("LogicComponent{" + std::to_string(type) + ";") != std::string::npos;
}

constexpr int TRIGGER_SCRIPT = 3;
constexpr int PLATFORM_SCRIPT = 4;

class FlowerTest : public ::testing::TestWithParam<std::string> {};

// The character starts on the level's first flower: the first waiting lift after it moves,
// takes its tint at the first stop, and flips its collision layer there.
TEST_P(FlowerTest, TheFirstFlowerStartsItsLift) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
    const std::string& level = GetParam();
    const ShippedCopy copy("flower");
    const fs::path file = copy.folder / "Resources/Levels" / level;
    std::string flower, lift;
    for (const auto& [name, record] : LevelRecords(file)) {
        if (flower.empty() && HasScript(record, TRIGGER_SCRIPT)) flower = name;
        if (!flower.empty() && lift.empty() && HasScript(record, PLATFORM_SCRIPT) &&
            Numbers(record, "StatsComponent").size() > 4 && Numbers(record, "StatsComponent")[4] == 0.f)
            lift = name;
    }
    ASSERT_FALSE(flower.empty());
    ASSERT_FALSE(lift.empty());
    // The character's transform takes the flower's position.
    std::string text = ReadAll(file);
    for (const auto& [name, record] : LevelRecords(file))
        if (name == flower) {
            const std::vector<float> place = Numbers(record, "Transform");
            ASSERT_GE(place.size(), 2u);
            const std::regex player(R"((Name\{Player\}[^"]*?Transform\{)[^;]*;[^;]*;)");
            std::smatch found;
            ASSERT_TRUE(std::regex_search(text, found, player)) << "the level has no character";
            text = found.prefix().str() + found[1].str() + std::to_string(place[0]) + ";" + std::to_string(place[1]) +
                   ";" + found.suffix().str();
        }
    std::ofstream(file, std::ios::trunc) << text;

    std::vector<std::string> dumps;
    for (int frame = 60; frame < 900; frame += 60)
        dumps.insert(dumps.end(), {"--dump", std::to_string(frame) + ":f" + std::to_string(frame) + ".json"});
    ASSERT_EQ(copy.Run(level, 900, "", dumps), 0) << copy.Err();
    const auto first = copy.Dump("f60.json");
    const std::vector<float> start = Numbers(Record(first, lift), "Transform");
    const std::vector<float> startCollider = Numbers(Record(first, lift), "Collider");
    const std::vector<float> startTint = Numbers(Record(first, lift), "Sprite");
    bool moved = false, tinted = false, flipped = false;
    for (int frame = 120; frame < 900; frame += 60) {
        const auto dump = copy.Dump("f" + std::to_string(frame) + ".json");
        moved = moved || Numbers(Record(dump, lift), "Transform") != start;
        tinted = tinted || Numbers(Record(dump, lift), "Sprite") != startTint;
        flipped = flipped || Numbers(Record(dump, lift), "Collider") != startCollider;
    }
    EXPECT_TRUE(moved) << lift << " never moved";
    EXPECT_TRUE(tinted) << lift << " never changed its tint";
    EXPECT_TRUE(flipped) << lift << " never changed its collision layer";
}

std::vector<std::string> LevelsWithFlowers() {
    std::vector<std::string> levels;
    for (const std::string& level : ListedLevels())
        for (const auto& [name, record] :
             LevelRecords(fs::path(VANTOR_SOURCE_DIR) / "Resources/Levels" / level))
            if (HasScript(record, TRIGGER_SCRIPT)) {
                levels.push_back(level);
                break;
            }
    return levels;
}

INSTANTIATE_TEST_SUITE_P(Shipped, FlowerTest, ::testing::ValuesIn(LevelsWithFlowers()), TestName);

// ---- the title's buttons ---------------------------------------------------------------------

// The title shows 2000 units across the 1280 x 720 window, centred on (0, 0).
std::string Click(int frame, float x, float y) {
    constexpr float UNITS_PER_PIXEL = 2000.f / 1280.f;
    std::ostringstream out;
    out << frame << " mouse " << static_cast<int>(640.f + x / UNITS_PER_PIXEL) << ' '
        << static_cast<int>(360.f - y / UNITS_PER_PIXEL) << '\n'
        << frame + 1 << " down LMB\n"
        << frame + 2 << " up LMB\n";
    return out.str();
}

bool Shown(const rapidjson::Document& dump, const std::string& name) {
    return Record(dump, name).find("UI{1;}") != std::string::npos;
}

// Quit asks, No returns to the title, Quit and Yes end the game, on both title levels.
TEST(TitleTest, QuitAsksNoReturnsAndYesEnds) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
    constexpr float QUIT_Y = -500.f, DIALOG_Y = -60.f, YES_X = -260.f, NO_X = 260.f;
    for (const char* level : {"Level 1.json", "Level 20.json"}) {
        SCOPED_TRACE(level);
        const ShippedCopy copy("title");
        const std::string script = Click(5, 0.f, QUIT_Y) + Click(15, NO_X, DIALOG_Y) + Click(25, 0.f, QUIT_Y) +
                                   Click(35, YES_X, DIALOG_Y);
        ASSERT_EQ(copy.Run(level, 200, script, {"--dump", "12:asked.json", "--dump", "22:declined.json"}), 0)
            << copy.Err();
        const auto asked = copy.Dump("asked.json");
        EXPECT_TRUE(Shown(asked, "YesBtn"));
        EXPECT_TRUE(Shown(asked, "NoBtn"));
        EXPECT_TRUE(Shown(asked, "ExitBtn"));
        const auto declined = copy.Dump("declined.json");
        EXPECT_FALSE(Shown(declined, "YesBtn"));
        EXPECT_STREQ(declined["level"].GetString(), level);
        // Yes ends the frame loop long before the 200 frames.
        const std::string out = copy.Out();
        std::smatch ran;
        ASSERT_TRUE(std::regex_search(out, ran, std::regex(R"(Ran (\d+) frames)"))) << out;
        EXPECT_LT(std::stoi(ran[1]), 60) << out;
    }
}

}  // namespace
