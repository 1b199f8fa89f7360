#pragma once
// The painted background tiles of a level. Its own text form is empty: the tile set editor
// stores the tiles under the level's "Tileset" key.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/BaseComponent.h"
#include "engine/core/ComponentIds.h"

namespace Vantor {

struct Tile {
    float x = 0.f;  // world position of the tile's centre
    float y = 0.f;
    float uMin = 0.f;  // atlas rectangle
    float vMin = 0.f;
    float uMax = 0.f;
    float vMax = 0.f;
};

class TileMapComponent : public BaseComponent {
public:
    glm::vec2 tileUVSize{0.2f, 0.2f};  // one cell of the 5 x 5 atlas, in texture coordinates
    std::vector<Tile> tiles;
};

VANTOR_COMPONENT_ID(TileMapComponent, 23)

}  // namespace Vantor
