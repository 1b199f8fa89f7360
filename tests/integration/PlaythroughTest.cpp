// The game can be finished: each checked-in playthrough script (written by vantor_playbot
// from the routes in tests/data/playthrough/routes) is replayed by the real executable from
// the title, and the world dumped at each of its milestones must be the one the planner saw
// there (level, souls, ending, the character's place to the thousandth). Each run must also
// reach its own goals: the levels it passes in order, and the souls it gathered by the time
// its ending starts.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "tests/support/GameProcess.h"
#include "tests/support/FileText.h"

namespace fs = std::filesystem;

namespace {

const fs::path DATA = fs::path(VANTOR_SOURCE_DIR) / "tests/data/playthrough";
constexpr std::int32_t SOUL_LEVELS[] = {15, 17, 18};
// Entity records write six significant digits: a hundredth for places up to 9999.99.
constexpr double POSITION_TOLERANCE = 0.01;
// A whole run replays in well under a minute without drawing; the bound only catches a hang.
constexpr std::chrono::seconds REPLAY_LIMIT{600};

using Vantor::Testing::ReadAll;

bool ParseFile(const fs::path& path, rapidjson::Document& document) {
    document.Parse(ReadAll(path).c_str());
    return !document.HasParseError() && document.IsObject();
}

// What a run must reach besides matching its milestones.
enum class SoulRule { None, Every, MostButNotAll };
struct RunGoal {
    const char* name;
    std::vector<std::string> levels;  // passed in this order (others may come between)
    SoulRule souls;                   // gathered when the ending starts
};

const RunGoal RUNS[] = {
    {"start",
     {"Level 1.json", "Level 10.json", "Level 16.json", "Level 15.json", "Level 16.json", "Level 17.json",
      "Level 16.json", "Level 18.json"},
     SoulRule::None},
    {"true-ending", {"Level 1.json", "Level 10.json", "Level 16.json", "Level 19.json", "Level 20.json"},
     SoulRule::Every},
    {"kavi-ending", {"Level 1.json", "Level 10.json", "Level 16.json", "Level 28.json", "Level 20.json"},
     SoulRule::MostButNotAll},
    {"somi-ending", {"Level 1.json", "Level 10.json", "Level 16.json", "Level 27.json", "Level 20.json"},
     SoulRule::MostButNotAll},
};

void PrintTo(const RunGoal& run, std::ostream* out) { *out << run.name; }

struct Souls {
    std::uint64_t collected = 0;
    std::uint64_t total = 0;
};

// Souls of a level in a dump's "soulsByLevel" (records of [entity, collected]).
Souls DumpSouls(const rapidjson::Value& player, std::int32_t level) {
    Souls souls;
    const std::string key = std::to_string(level);
    if (!player.HasMember("soulsByLevel") || !player["soulsByLevel"].HasMember(key.c_str())) return souls;
    for (const auto& record : player["soulsByLevel"][key.c_str()].GetArray()) {
        ++souls.total;
        if (record[1].GetBool()) ++souls.collected;
    }
    return souls;
}

// The controlled character's transform position, read from its entity record.
bool DumpPosition(const rapidjson::Document& dump, double& x, double& y) {
    const unsigned character = dump["player"]["controlledEntity"].GetUint();
    for (const auto& entity : dump["entities"].GetArray()) {
        if (entity["id"].GetUint() != character) continue;
        const std::string record = entity["record"].GetString();
        const std::size_t at = record.find("Transform{");
        if (at == std::string::npos) return false;
        std::istringstream fields(record.substr(at + 10));
        char separator = 0;
        return static_cast<bool>(fields >> x >> separator >> y);
    }
    return false;
}

bool SoulsMeet(SoulRule rule, const rapidjson::Value& souls) {
    for (std::int32_t level : SOUL_LEVELS) {
        const auto& pair = souls[std::to_string(level).c_str()];
        const double collected = pair[0].GetDouble(), total = pair[1].GetDouble();
        if (total == 0) return false;
        if (rule == SoulRule::Every && collected != total) return false;
        if (rule == SoulRule::MostButNotAll && !(collected > 0.8 * total)) return false;
    }
    if (rule != SoulRule::MostButNotAll) return true;
    for (std::int32_t level : SOUL_LEVELS) {
        const auto& pair = souls[std::to_string(level).c_str()];
        if (pair[0].GetDouble() != pair[1].GetDouble()) return true;
    }
    return false;
}

class PlaythroughTest : public ::testing::TestWithParam<RunGoal> {};

TEST_P(PlaythroughTest, ReplayReachesEveryMilestone) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
    const RunGoal& run = GetParam();
    const fs::path script = DATA / (std::string(run.name) + ".input");
    rapidjson::Document plan;
    ASSERT_TRUE(ParseFile(DATA / (std::string(run.name) + ".milestones"), plan)) << run.name;
    const auto& milestones = plan["milestones"].GetArray();
    ASSERT_FALSE(milestones.Empty());

    // The run's own goals, from the planner's record.
    std::size_t nextLevel = 0;
    bool endingSeen = false;
    for (const auto& mark : milestones) {
        if (nextLevel < run.levels.size() && run.levels[nextLevel] == mark["level"].GetString()) ++nextLevel;
        if (mark["endingStarted"].GetBool() && !endingSeen) {
            endingSeen = true;
            EXPECT_TRUE(SoulsMeet(run.souls, mark["souls"])) << mark["label"].GetString();
        }
    }
    EXPECT_EQ(nextLevel, run.levels.size()) << "the run does not pass its levels in order";
    EXPECT_EQ(endingSeen, run.souls != SoulRule::None);

    // The replay.
    const fs::path folder = fs::path(::testing::TempDir()) / ("vantor-playthrough-" + std::string(run.name) + "-" +
                                                              std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<std::string> arguments = {"--skip-drawing", "--input", script.string(), "--frame-time",
                                          plan["frameTime"].GetString(),
                                          "--frames", std::to_string(plan["frames"].GetInt64())};
    for (const auto& mark : milestones) {
        const std::string frame = std::to_string(mark["frame"].GetInt64());
        arguments.push_back("--dump");
        arguments.push_back(frame + ":" + (folder / (frame + ".json")).string());
    }
    int exitCode = 0;
    ASSERT_TRUE(Vantor::Testing::RunGameIn(folder, arguments, exitCode, REPLAY_LIMIT)) << "the replay hangs";
    ASSERT_EQ(exitCode, 0) << ReadAll(folder / "stderr.txt");

    for (const auto& mark : milestones) {
        const std::string label = mark["label"].GetString();
        rapidjson::Document dump;
        ASSERT_TRUE(ParseFile(folder / (std::to_string(mark["frame"].GetInt64()) + ".json"), dump)) << label;
        EXPECT_EQ(std::string(dump["level"].GetString()), mark["level"].GetString()) << label;
        EXPECT_EQ(dump["player"]["endingStarted"].GetBool(), mark["endingStarted"].GetBool()) << label;
        for (std::int32_t level : SOUL_LEVELS) {
            const Souls souls = DumpSouls(dump["player"], level);
            const auto& planned = mark["souls"][std::to_string(level).c_str()];
            EXPECT_EQ(souls.collected, planned[0].GetUint64()) << label << ", level " << level;
            EXPECT_EQ(souls.total, planned[1].GetUint64()) << label << ", level " << level;
        }
        if (!mark.HasMember("position")) continue;
        double x = 0, y = 0;
        ASSERT_TRUE(DumpPosition(dump, x, y)) << label;
        EXPECT_NEAR(x, mark["position"][0].GetDouble(), POSITION_TOLERANCE) << label;
        EXPECT_NEAR(y, mark["position"][1].GetDouble(), POSITION_TOLERANCE) << label;
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Runs, PlaythroughTest, ::testing::ValuesIn(RUNS),
                         [](const ::testing::TestParamInfo<RunGoal>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// Frames drawn and frames skipped play the same: the whole world after the title's click and
// the fade into the first level (a screen fade counts its draws) is the same either way.
TEST(Playthrough, SkippingTheDrawingChangesNoPlay) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "integration tests need a display: run them under xvfb-run";
    const fs::path folder = fs::path(::testing::TempDir()) / ("vantor-skipdraw-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string script = (DATA / "start.input").string();
    std::string dumps[2];
    for (int skip = 0; skip < 2; ++skip) {
        std::vector<std::string> arguments = {"--input", script, "--frame-time", "0.017", "--frames", "240"};
        if (skip) arguments.push_back("--skip-drawing");
        for (const char* frame : {"45", "239"}) {
            arguments.push_back("--dump");
            arguments.push_back(std::string(frame) + ":" + (folder / (std::to_string(skip) + "-" + frame + ".json")).string());
        }
        int exitCode = 0;
        ASSERT_TRUE(Vantor::Testing::RunGameIn(folder, arguments, exitCode));
        ASSERT_EQ(exitCode, 0) << ReadAll(folder / "stderr.txt");
        dumps[skip] = ReadAll(folder / (std::to_string(skip) + "-45.json")) + ReadAll(folder / (std::to_string(skip) + "-239.json"));
    }
    EXPECT_NE(dumps[0].find("Level 10.json"), std::string::npos);
    EXPECT_EQ(dumps[0], dumps[1]);
    fs::remove_all(folder);
}

}  // namespace
