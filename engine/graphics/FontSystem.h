#pragma once
// Draws the text of entities with a TextComponent, one textured quad per character, in
// world units: the transform's position is the pen's start, its scale the size factor.
// Glyphs come from FreeType rendering DejaVu Sans; the graphics system's text pass calls
// BeginText, RenderText per entity, then EndText.
#include <cstdint>
#include <map>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/System.h"

namespace Vantor {

struct Glyph {
    std::uint32_t textureId = 0;
    glm::ivec2 size{0, 0};     // bitmap width and height, pixels
    glm::ivec2 bearing{0, 0};  // from the pen to the bitmap's left and top edges, pixels
    std::uint32_t advance = 0; // pen advance, 1/64 pixel
};

class FontSystem : public ListeningSystem {
public:
    FontSystem() : ListeningSystem(FONT_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;

    // Loads the printable ASCII glyphs of a TrueType font at `pixelSize`; false, with a
    // message, when the font cannot be read. Needs a GL context.
    bool LoadFont(const std::string& path, int pixelSize);

    bool IsReady() const { return program != 0 && vertexArray != 0; }
    // Makes the font program current with the matrices buffer, glyph quad and unit 0.
    void BeginText();
    // Draws `text` starting at `pen`. A character without a glyph gets a zero entry and
    // neither draws nor advances.
    void RenderText(const std::string& text, glm::vec2 pen, glm::vec2 scale, const glm::vec4& colour);
    void EndText();

    static constexpr const char* FONT_PATH = "Resources/Fonts/DejaVuSans.ttf";
    static constexpr int FONT_PIXEL_SIZE = 48;

    std::map<unsigned char, Glyph> glyphs;
    std::uint32_t vertexArray = 0;
    std::uint32_t vertexBuffer = 0;
    std::uint32_t program = 0;
    std::uint32_t uniformBuffer = 0;

private:
    std::int32_t textColorLocation = -1;
};

}  // namespace Vantor
