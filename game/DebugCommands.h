#pragma once
// The debug keys' commands, one row each: the key, what the command does, and the command.
// They answer only with --cheats or the editor on (the player controller checks).
#include <span>

namespace Vantor {

class PlayerControllerSystem;

struct DebugCommand {
    int key;
    const char* name;
    void (*run)(PlayerControllerSystem& controller);
};

std::span<const DebugCommand> DebugCommands();
// The command of `key`, or null when the key has none.
const DebugCommand* DebugCommandOfKey(int key);

}  // namespace Vantor
