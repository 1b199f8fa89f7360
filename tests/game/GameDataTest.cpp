// The shipped data holds together: every listed level loads without a message and saves back
// to the same bytes, and every picture and sound that a level, a prefab or the game's code
// names is a file under Resources/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/core/TextForm.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"
#include "game/scripts/ScriptTypes.h"
#include "tests/support/TestWorld.h"
#include "tests/support/FileText.h"
#include "tests/support/ShippedLevels.h"

using namespace Vantor;
namespace fs = std::filesystem;

namespace {

using Vantor::Testing::ReadAll;

using Vantor::Testing::ListedLevels;

// The levels the game needs by name: the title, the first level, the hub, the soul levels,
// the screens after each ending, the main menu and the credits.
TEST(GameDataTest, TheLevelListNamesEveryLevelOfTheGameAndNothingMissing) {
    const std::vector<std::string> listed = ListedLevels();
    const std::set<std::string> expected = {"Level 1.json",  "Level 10.json", "Level 15.json", "Level 16.json",
                                            "Level 17.json", "Level 18.json", "Level 19.json", "Level 20.json",
                                            "Level 27.json", "Level 28.json", "Level 30.json"};
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front(), "Level 1.json");  // the start-up level comes first
    for (const std::string& name : listed) EXPECT_TRUE(fs::is_regular_file("Resources/Levels/" + name)) << name;
}

TEST(GameDataTest, EveryListedLevelLoadsWithoutAMessageAndSavesBackToTheSameBytes) {
    const fs::path folder = fs::path(::testing::TempDir()) / ("vantor-data-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const std::string& name : ListedLevels()) {
        SCOPED_TRACE(name);
        Testing::SetUpTestWorld();
        World().Systems().Mode().Stop();  // as the editor opens a level: nothing plays
        PlayerStatus::Instance().fadeInOnLoad = false;
        ASSERT_TRUE(SceneManager::Instance().LoadLevel(name));
        EXPECT_EQ(TextForm::TakeError(), "");
        const std::string original = ReadAll("Resources/Levels/" + name);
        const fs::path copy = folder / name;
        fs::copy_file("Resources/Levels/" + name, copy, fs::copy_options::overwrite_existing);
        ASSERT_TRUE(SceneManager::Instance().objectFactory.WriteLevel(copy.string()));
        EXPECT_EQ(ReadAll(copy), original);
    }
    fs::remove_all(folder);
}

// Names as the files spell them: "Resources/..." (either slash), or a bare file name that the
// emoji script looks up under Resources/Assets/.
std::vector<std::string> NamedFiles(const std::string& text) {
    static const std::regex name(R"(([^;{}|]+\.(png|ogg|wav)))");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it) {
        std::string path = (*it)[1];
        for (char& c : path)
            if (c == '\\') c = '/';
        if (path.rfind("Resources/", 0) != 0) path = "Resources/Assets/" + path;
        names.push_back(path);
    }
    return names;
}

TEST(GameDataTest, EveryFileALevelOrAPrefabNamesExists) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator("Resources/Levels")) files.push_back(entry.path());
    for (const auto& entry : fs::directory_iterator("Resources/Archetypes")) files.push_back(entry.path());
    size_t named = 0;
    for (const fs::path& file : files) {
        rapidjson::Document document;
        document.Parse(ReadAll(file).c_str());
        ASSERT_TRUE(document.IsObject()) << file;
        for (const auto& member : document.GetObject()) {
            if (!member.value.IsString()) continue;
            for (const std::string& path : NamedFiles(member.value.GetString())) {
                ++named;
                EXPECT_TRUE(fs::is_regular_file(path)) << file << " names " << path;
            }
        }
    }
    EXPECT_GT(named, 100u);  // the walk really read the game's data
}

// An exit is an entity whose stats name the level it leads to (the sixth field of its
// "StatsComponent" record): that level must be one the game lists.
TEST(GameDataTest, EveryExitOfAListedLevelLeadsToAListedLevel) {
    const std::vector<std::string> listed = ListedLevels();
    const std::set<std::string> known(listed.begin(), listed.end());
    static const std::regex stats(R"(StatsComponent\{(?:[^;]*;){5}([^;]*);)");
    std::size_t exits = 0;
    for (const std::string& level : listed) {
        rapidjson::Document document;
        document.Parse(ReadAll("Resources/Levels/" + level).c_str());
        ASSERT_TRUE(document.IsObject()) << level;
        for (const auto& member : document.GetObject()) {
            if (!member.value.IsString()) continue;
            const std::string record = member.value.GetString();
            std::smatch found;
            if (!std::regex_search(record, found, stats) || found[1].str().empty()) continue;
            ++exits;
            EXPECT_TRUE(known.contains(found[1].str())) << level << " leads to " << found[1] << ", which is not listed";
        }
    }
    EXPECT_GT(exits, 4u);  // the walk really found the game's exits
}

TEST(GameDataTest, EveryFileTheGamesCodeNamesExists) {
    std::vector<std::string> names = {
        // the character's looks and the ending's clones and titles
        "KaviIdle.png", "KaviIdleHitch.png", "SomiIdle.png", "SomiIdleHitch.png", "KaviResist.png", "SomiResist.png",
        "EndingEventKavi.png", "EndingEventSomi.png",
        // aim markers, the transition overlay, creatures and flowers that change their look
        "Indicator.png", "IndicatorHitchhike.png", "Black.png", "DefaultSprite.png", "CaveBugFly.png",
        "CaveBugPush.png", "VegetationPillbugCurl.png", "CrystalFlowerClose.png"};
    for (int i = 1; i <= 21; ++i) names.push_back("True" + std::to_string(i) + ".png");
    for (int i = 1; i <= 16; ++i) {
        names.push_back("KaviS" + std::to_string(i) + ".png");
        names.push_back("SomiS" + std::to_string(i) + ".png");
    }
    for (const std::string& name : names) EXPECT_TRUE(fs::is_regular_file("Resources/Assets/" + name)) << name;
    for (const char* sound : {"jump.ogg", "Teleport1.ogg", "Teleport2.ogg", "Teleport3.ogg", "hitchhike4.ogg",
                              "LightChange.ogg", "DarkChange.ogg", "bubblewaterdrop.ogg", "die3.ogg", "soul_pickup.ogg",
                              "woodbreak.ogg", "button.ogg", "Sorvane_Ending.ogg", "Sorvane_Normal_Ending.ogg"})
        EXPECT_TRUE(fs::is_regular_file(std::string("Resources/Sounds/") + sound)) << sound;
}

}  // namespace

// The level generators take the script ids from Resources/ScriptTypes.json: it must be what
// the engine's script table says today.
TEST(GameDataTest, TheExportedScriptTableMatchesTheEngines) {
    const std::string exported = ReadAll(fs::path(VANTOR_SOURCE_DIR) / "Resources" / "ScriptTypes.json");
    EXPECT_EQ(exported, ScriptTypesJson())
        << "run `build/vantor --script-types > Resources/ScriptTypes.json`, then tools/make-game-levels.py";
    rapidjson::Document document;
    document.Parse(exported.c_str());
    ASSERT_TRUE(document.IsArray()) << "the exported table is JSON";
    ASSERT_EQ(document.Size(), static_cast<rapidjson::SizeType>(AI_TYPE_COUNT));
    EXPECT_STREQ(document[1]["name"].GetString(), "Patrol");
    EXPECT_STREQ(document[21]["parameters"][0]["storedIn"].GetString(), "health");
}
