#pragma once
// Knows the current level and turns level files into entities and back.
#include <string>

namespace Vantor {

class SceneManager {
public:
    static SceneManager& Instance();

    // The start-up load: the post-load steps for the initial level name, the archetypes,
    // the level list, then `firstLevel` itself.
    void StartUp(const std::string& firstLevel);
};

}  // namespace Vantor
