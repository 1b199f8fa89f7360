#pragma once
// The levels the game lists in its Resources/Levels.json, in order.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/serialization/ObjectFactory.h"

namespace Vantor::Testing {

// Empty when the list does not read (the tests that use it then fail on the empty list).
inline std::vector<std::string> ListedLevels() {
    std::vector<std::string> names;
    std::string error;
    ObjectFactory::ReadLevelList((std::filesystem::path(VANTOR_SOURCE_DIR) / LEVEL_LIST_PATH).string(), names, error);
    return names;
}

}  // namespace Vantor::Testing
