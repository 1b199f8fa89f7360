/*
 * Turns a font's glyph bitmaps into one OpenGL texture per character and draws strings from them
 * as textured quads. Init borrows the program and the matrices buffer, makes one reusable quad
 * buffer and loads the font. Drawing happens between BeginText and EndText, which set and clear
 * the state that RenderText depends on; Update does nothing. The glyph table links the two halves:
 * LoadFont fills it and RenderText looks up each byte of the string in it.
 */
#include "FontSystem.h"

#include <iostream>
#include <vector>

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/FontFile.h"
#include "engine/graphics/GlContext.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/ShaderManager.h"
#include "engine/graphics/TextComponent.h"

namespace Vantor {

namespace {

// Two triangles make six vertices of four floats, x, y, u and v: 96 bytes with 4-byte floats.
constexpr GLsizeiptr GLYPH_QUAD_BYTES = 6 * 4 * sizeof(float);

GLuint CreateGlyphTexture(const GlyphBitmap& bitmap) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Coverage goes into the red channel alone. A glyph without ink has no bytes to upload, so it
    // passes null.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, bitmap.size.x, bitmap.size.y, 0, GL_RED, GL_UNSIGNED_BYTE,
                 bitmap.coverage.empty() ? nullptr : bitmap.coverage.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

}  // namespace

void FontSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<FontSystem>(MakeSignature<TextComponent, TransformComponent>());
    auto graphics = World().GetSystem<GraphicsSystem>();
    // The graphics system must be initialised first, since its buffer is used below. On this
    // return program stays 0 in a new system, so IsReady is false and the text pass skips drawing.
    if (!graphics || !graphics->IsReady() || !GlReady()) return;

    program = ShaderManager::Instance().GetShader("Font Shader");
    const GLuint block = glGetUniformBlockIndex(program, "Matrices");
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, 0);
    textColorLocation = glGetUniformLocation(program, "textColor");
    uniformBuffer = graphics->GetMatricesBuffer();

    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Storage only: RenderText fills it anew for each character.
    glBufferData(GL_ARRAY_BUFFER, GLYPH_QUAD_BYTES, nullptr, GL_DYNAMIC_DRAW);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);

    LoadFont(FONT_PATH, FONT_PIXEL_SIZE);
}

bool FontSystem::LoadFont(const std::string& path, int pixelSize) {
    std::vector<GlyphBitmap> bitmaps;
    std::string missing, problem;
    // A failed read returns before the glyph table is touched, so glyphs loaded earlier stay
    // usable.
    if (!RasterizeFontFile(path, pixelSize, bitmaps, missing, problem)) {
        std::cerr << "FontSystem: the font \"" << path << "\" " << problem << "; text will not show\n";
        return false;
    }
    if (!missing.empty())
        std::cerr << "FontSystem: no glyph for \"" << missing << "\" in \"" << path << "\"\n";
    GLint previousAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    // With the default alignment of 4, a glyph 5 pixels wide would be read as rows of 8 bytes and
    // come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // glyph rows are tightly packed bytes
    for (const GlyphBitmap& bitmap : bitmaps) {
        Glyph& glyph = glyphs[bitmap.character];
        // Loading again replaces a character's texture, so the old one is deleted first.
        // Characters absent from the new font keep their earlier glyph.
        if (glyph.textureId) glDeleteTextures(1, &glyph.textureId);
        glyph.textureId = CreateGlyphTexture(bitmap);
        glyph.size = bitmap.size;
        glyph.bearing = bitmap.bearing;
        glyph.advance = bitmap.advance;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    return true;
}

void FontSystem::BeginText() {
    glUseProgram(program);
    glBindBuffer(GL_UNIFORM_BUFFER, uniformBuffer);
    glBindVertexArray(vertexArray);
    glActiveTexture(GL_TEXTURE0);
}

void FontSystem::RenderText(const std::string& text, glm::vec2 pen, glm::vec2 scale, const glm::vec4& colour) {
    // The uniform goes to the current program, so BeginText must have run.
    glUniform4fv(textColorLocation, 1, glm::value_ptr(colour));
    for (char character : text) {
        const Glyph& glyph = glyphs[static_cast<unsigned char>(character)];
        const float x = pen.x + static_cast<float>(glyph.bearing.x) * scale.x;
        // The quad starts below the pen by the part of the glyph under the baseline: at scale 1, a
        // height of 20 with a top bearing of 15 puts y at pen.y - 5 and the top edge at pen.y +
        // 15.
        const float y = pen.y - static_cast<float>(glyph.size.y - glyph.bearing.y) * scale.y;
        const float w = static_cast<float>(glyph.size.x) * scale.x;
        const float h = static_cast<float>(glyph.size.y) * scale.y;
        // Bitmap rows start at the top, so v is 0 on the upper edge and 1 on the lower.
        const float vertices[6][4] = {
            {x, y + h, 0.f, 0.f}, {x, y, 0.f, 1.f},     {x + w, y, 1.f, 1.f},
            {x, y + h, 0.f, 0.f}, {x + w, y, 1.f, 1.f}, {x + w, y + h, 1.f, 0.f},
        };
        glBindTexture(GL_TEXTURE_2D, glyph.textureId);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        // Each character overwrites the same buffer, so it is drawn before the next upload.
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        // The shift turns 1/64 pixels into whole ones and drops the fraction: 1900 becomes 29.
        pen.x += static_cast<float>(glyph.advance >> 6) * scale.x;
    }
}

void FontSystem::EndText() {
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

void FontSystem::Update() {}

// Releases the glyph textures and the quad's buffers. The program belongs to the shader
// table and the uniform buffer to the graphics system; both are only forgotten here.
void FontSystem::Shutdown() {
    // Without a ready context no GL call is made, but the names below are still reset, which makes
    // IsReady false.
    if (GlReady()) {
        for (const auto& [character, glyph] : glyphs)
            if (glyph.textureId) glDeleteTextures(1, &glyph.textureId);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &vertexBuffer);
    }
    glyphs.clear();
    vertexArray = vertexBuffer = program = uniformBuffer = 0;
    textColorLocation = -1;
}

void FontSystem::Receive(Event&) {}

}  // namespace Vantor
