#pragma once
// What the level files share with the game above them: the level list, the running number
// that names new objects, and the level's start position, which the game keeps (the files
// hand it over after a load and read it back for a save). The composition root connects
// the hooks; unconnected, a load drops the start position and a save writes 0, 0.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace Vantor {

struct SceneState {
    static SceneState& Instance();

    // The level file names of "Resources/Levels.json" ("Files"), plus every level loaded since.
    std::vector<std::string> levels;
    // Counts the objects made since the scene was last cleared.
    std::int32_t objectCount = 0;
    // Called by a level load with the file's start position, before its entities are made.
    std::function<void(glm::vec2)> startLoaded;
    // The start position a level save writes.
    std::function<glm::vec2()> startPosition;
    // Called by a level load once its entities exist and the camera stands at the start
    // position: the camera follows again, ending any shake the previous level left.
    std::function<void()> cameraPlaced;
    // Called by a level load with the centre of the camera bounds and the larger of their
    // half extents: where the level's reverb is heard.
    std::function<void(glm::vec2 centre, float maxDistance)> placeReverb;
};

}  // namespace Vantor
