#pragma once
// The unit quad every sprite is drawn with, centred on its origin: four vertices of
// position (3), colour (4) and texture coordinate (2), and six indices for two triangles.
#include <cstdint>

namespace Vantor {

struct QuadBuffers {
    std::uint32_t vertexArray = 0;
    std::uint32_t vertexBuffer = 0;
    std::uint32_t indexBuffer = 0;
};

// Creates the quad's vertex array with attributes 0, 1 and 2 enabled. Needs a GL context.
QuadBuffers CreateSpriteQuad();

}  // namespace Vantor
