/*
 * Uploads the constant corners and indices and records their layout in a vertex array, so drawing
 * needs only that bound.
 */
#include "SpriteQuad.h"

#include <GL/glew.h>

namespace Vantor {

namespace {

constexpr float QUAD_VERTICES[] = {
    // position           colour                  texture coordinate
    0.5f,  0.5f,  0.f, 1.f, 0.f, 0.f, 1.f, 1.f, 1.f,
    0.5f,  -0.5f, 0.f, 0.f, 1.f, 0.f, 1.f, 1.f, 0.f,
    -0.5f, -0.5f, 0.f, 0.f, 0.f, 1.f, 1.f, 0.f, 0.f,
    -0.5f, 0.5f,  0.f, 1.f, 1.f, 0.f, 1.f, 0.f, 1.f,
};
// The triangles share the diagonal between corners 1 and 3, and both wind clockwise with y up.
constexpr std::uint32_t QUAD_INDICES[] = {0, 1, 3, 1, 2, 3};
// 3 + 4 + 2 floats: with 4-byte floats 36 bytes, colour at 12 and texture coordinate at 28.
constexpr GLsizei STRIDE = 9 * sizeof(float);

}  // namespace

QuadBuffers CreateSpriteQuad() {
    QuadBuffers quad;
    glGenVertexArrays(1, &quad.vertexArray);
    glGenBuffers(1, &quad.vertexBuffer);
    glGenBuffers(1, &quad.indexBuffer);
    glBindVertexArray(quad.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, quad.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(QUAD_VERTICES), QUAD_VERTICES, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(QUAD_INDICES), QUAD_INDICES, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, STRIDE, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, STRIDE, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, STRIDE, reinterpret_cast<void*>(7 * sizeof(float)));
    glEnableVertexAttribArray(2);
    // Unbound before any change to the index buffer binding, which the vertex array stores; the
    // attributes already hold their vertex buffer.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return quad;
}

}  // namespace Vantor
