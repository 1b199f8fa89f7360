#pragma once
// The part each level plays in the game's flow: the title and main menu, the first level, the
// hub with the places the character enters it from each level and the slots that show a
// level's progress, the screens each ending leads to, which levels show their own menu, and
// the debug spots. Read from Resources/LevelRoles.json, so that a designer adds a level or a
// hub entry there without touching code.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace Vantor {

inline const std::string LEVEL_ROLES_PATH = "Resources/LevelRoles.json";

struct LevelSpot {
    std::string level;
    glm::vec2 position{0.f, 0.f};
};

// Where the character enters the hub when it comes from `fromLevel`, and where the camera starts.
struct HubEntry {
    std::string fromLevel;
    glm::vec2 character{0.f, 0.f};
    glm::vec2 camera{0.f, 0.f};
};

// The hub's slot (the entities tagged `tag`) that shows the progress of a level, by its number.
struct HubSlot {
    std::int32_t level = 0;
    std::string tag;
};

struct LevelRoles {
    std::string title;
    std::string mainMenu;
    std::string firstLevel;  // teaches the abilities; every later level is played with them
    std::string hub;
    std::vector<HubEntry> hubEntries;
    std::vector<HubSlot> hubSlots;  // in the order they are checked
    std::vector<std::string> menuLevels;  // levels that show their own menu while not paused
    std::string trueEndingScreen;
    std::string kaviEndingScreen;
    std::string somiEndingScreen;
    std::vector<LevelSpot> debugSpotsI;  // the debug keys I and O put the character there
    std::vector<LevelSpot> debugSpotsO;

    bool IsMenuLevel(const std::string& level) const;
    const HubEntry* HubEntryFrom(const std::string& level) const;

    // Reads `path` into `roles`. On failure `roles` keeps its values and `error` names the file
    // and, for a key of the wrong form, the key.
    static bool Read(const std::string& path, LevelRoles& roles, std::string& error);
    // The roles of Resources/LevelRoles.json (written by tools/make-game-levels.py), read on
    // first use. A file that does not read is reported once and no level has a role: the
    // levels still play, but nothing leads from one to the next.
    static const LevelRoles& Game();
};

}  // namespace Vantor
