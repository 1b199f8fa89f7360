/*
 * Holds the debug keys in one constant table of key, description and action. A caller can list the
 * table through DebugCommands or look up a pressed key with DebugCommandOfKey, then run the action
 * with the player controller. The actions work by changing the shared PlayerStatus or moving the
 * character.
 */
#include "DebugCommands.h"

#include <vector>

#include "engine/core/KeyCodes.h"
#include "game/LevelRoles.h"
#include "game/PlayerControllerSystem.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"

namespace Vantor {

namespace {

// Puts the character on the current level's spot in `spots`, if the level has one.
void GoToSpot(PlayerControllerSystem& controller, const std::vector<LevelSpot>& spots) {
    // Set before the search, so abilities unlock even on a level without a spot in the list.
    PlayerStatus::Instance().abilitiesUnlocked = true;
    const std::string& level = SceneManager::Instance().currentLevel;
    for (const LevelSpot& spot : spots)
        if (level == spot.level) controller.MoveCharacter(spot.position, true);
}

constexpr DebugCommand COMMANDS[] = {
    {DigitKey(0), "teleport charges never run out (on or off)",
     [](PlayerControllerSystem&) { PlayerStatus::Instance().infiniteCharges = !PlayerStatus::Instance().infiniteCharges; }},
    {LetterKey('I'), "go to the level's first debug spot",
     [](PlayerControllerSystem& controller) { GoToSpot(controller, LevelRoles::Game().debugSpotsI); }},
    {LetterKey('O'), "go to the level's second debug spot",
     [](PlayerControllerSystem& controller) { GoToSpot(controller, LevelRoles::Game().debugSpotsO); }},
    {LetterKey('K'), "go back to the nearest checkpoint",
     [](PlayerControllerSystem& controller) {
         PlayerStatus& status = PlayerStatus::Instance();
         status.abilitiesUnlocked = true;
         controller.MoveCharacter(status.NearestCheckpoint(), false);
     }},
    {LetterKey('P'), "open the ending's gate whatever the souls (they still choose the ending)",
     [](PlayerControllerSystem&) {
         // Unlike the charges toggle, the two ending commands only switch their flags on; pressing
         // the key again does not undo them.
         PlayerStatus::Instance().abilitiesUnlocked = true;
         PlayerStatus::Instance().forceEnding = true;
     }},
    {LetterKey('L'), "open the ending's gate to the true ending",
     [](PlayerControllerSystem&) {
         PlayerStatus::Instance().abilitiesUnlocked = true;
         PlayerStatus::Instance().forceTrueEnding = true;
     }},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const DebugCommand> DebugCommands() { return COMMANDS; }

// Returns null for a key without a command. If two rows shared a key, only the earlier one would
// be found.
const DebugCommand* DebugCommandOfKey(int key) {
    for (const DebugCommand& command : COMMANDS)
        if (command.key == key) return &command;
    return nullptr;
}

}  // namespace Vantor
