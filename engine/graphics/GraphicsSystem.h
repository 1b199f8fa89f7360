#pragma once
// Draws every sprite in depth order (the draw list says which, the sprite renderer draws
// them in batches), adds UI, lights, text and debug lines, with the screen fade applied to
// every sprite and UI element. A frame draws straight into the window, unless someone else
// shows the game's picture (see offscreenWanted): the frame then draws into the off-screen
// picture alone, at the size it is shown, and leaves the window to whoever shows it. Both
// show the same world area, the one the projection gives, whatever the pixel size; at equal
// sizes they give the same picture, only a filtered image texel may round one level apart,
// as a driver may interpolate differently in the window than in a texture.
//
// Presentation: the frame loop swaps the window's buffers once every system has run. A
// direct frame leaves this frame's picture in the window's back buffer, so the swap (and a
// screenshot taken just before it) shows the current frame; with the editor on, the window
// holds the editor, with the picture in its viewport.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/System.h"
#include "engine/core/Types.h"
#include "engine/graphics/DrawList.h"
#include "engine/graphics/ScreenFade.h"
#include "engine/graphics/SpriteQuad.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TextureManager.h"

namespace Vantor {

class FontSystem;
class LightingSystem;
class SpriteComponent;

class GraphicsSystem : public ListeningSystem {
public:
    GraphicsSystem() : ListeningSystem(GRAPHICS_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;

    // False when Init found no OpenGL context: the frame then only culls and sorts.
    bool IsReady() const { return ready; }
    // The off-screen picture (the editor viewport shows it), first row at the bottom. It
    // holds the last frame drawn off-screen: set offscreenWanted for every frame it is to show.
    std::uint32_t GetFrameTexture() const { return frameTexture; }
    // Its size in pixels; zero before the first off-screen frame.
    glm::ivec2 FrameTextureSize() const { return {targetWidth, targetHeight}; }
    std::uint32_t GetObjectProgram() const { return objectProgram; }
    std::uint32_t GetMatricesBuffer() const { return matricesBuffer; }
    // The camera's view: look-at from the camera position along its front, rolled by the shake.
    glm::mat4 CameraView() const;

    // The start of every frame: the view rectangle, culling, and the draw order by z.
    void BuildDrawOrder();
    // Entities to draw this frame as (z, entity), by z; equal z keeps ascending entity order.
    const std::vector<std::pair<std::int32_t, Entity>>& DrawOrder() const { return drawList.order; }

    // Time the last frame's parts took on this thread, seconds: CPU time, and wall time
    // (which includes waiting for the driver). OpenGL may finish the drawing later.
    struct FrameTimes {
        double cullCpu = 0.0, objectPassCpu = 0.0, frameCpu = 0.0;
        double objectPassWall = 0.0, frameWall = 0.0;
        // Draw calls the object pass made for the whole view, and those that drew the box
        // around the lights again.
        std::uint32_t objectDraws = 0, litBoxDraws = 0;
        // Sprites the object pass left out as they change no pixel: hidden behind opaque
        // sprites, with a transparent colour filter, or with no visible texel in their window.
        std::uint32_t skippedSprites = 0;
        // Whether the frame was drawn into the off-screen picture rather than the window.
        bool offscreen = false;
    };
    FrameTimes lastFrameTimes;

    // Entities holding any of these components are characters: their sprites face the way
    // the controlled character faces, and they are never culled.
    Signature characterComponents;
    // Draws the debug outlines over the objects, before the lights and text (F3).
    std::function<void()> drawDebug;
    // Set by whoever shows the off-screen picture instead of the window (the editor
    // viewport): every frame then draws into it, and only into it.
    bool offscreenWanted = false;
    // The off-screen picture's size in pixels, as it is shown; a side of zero or less takes
    // the window viewport's size. Read at the start of each off-screen frame; the storage is
    // made anew only when the size changes.
    glm::ivec2 offscreenSize{0, 0};
    // Started by a FadeEvent for no entity; stepped once per frame, after the frame is drawn.
    ScreenFade screenFade;
    // Plain draws every sprite whole, one draw each, with the lit program over the whole view:
    // the picture the batched pass must give. For tests.
    SpriteRenderer::Mode spriteMode = SpriteRenderer::Mode::Batched;

private:
    // Zeroes every OpenGL name the system holds; Init makes them anew.
    void ForgetGlObjects();
    void SetFixedState();
    void CreateTarget();
    void ResizeTarget(glm::ivec2 size);
    // Binds and clears where this frame draws: the off-screen picture, through a viewport of
    // its size, or the window.
    void BeginTarget(bool offscreen);
    // Gives the window back its framebuffer and viewport after an off-screen frame.
    void EndTarget(bool offscreen);
    void ObjectPass();
    void WriteCameraMatrices();
    // Selects the lit or unlit object program as the pass's program.
    void UseObjectProgram(bool lit);
    // The lit program's light loop runs for every fragment it draws, which a software
    // renderer pays for dearly. Lights reach only a part of the view, and outside it the
    // two programs give the same picture: so a lit frame is drawn unlit around the window
    // box that holds the lit area, and with the lights inside it.
    struct ScissorBox {
        int x = 0, y = 0, width = 0, height = 0;
    };
    std::optional<ScissorBox> LitScissorBox() const;
    void DrawAroundAndInLitBox(const ScissorBox& box);
    float PixelInWorldUnits() const;
    void ForegroundPass();
    void TextPass();
    // Steps the screen fade; the end of a fade-out that asks for it requests the level change.
    void StepScreenFade();
    void DrawUIElement(Entity entity);
    // Uniform uploads that skip values the program already holds from the previous draw.
    void SetVec2(std::int32_t location, glm::vec2 value, glm::vec2& held);
    void SetVec4(std::int32_t location, const glm::vec4& value);
    void SetLayer(std::int32_t location, std::uint32_t layer);

    bool ready = false;
    QuadBuffers spriteQuad;
    std::uint32_t framebuffer = 0, frameTexture = 0;
    std::int32_t targetWidth = 0, targetHeight = 0;
    // The window's viewport while an off-screen frame draws through the picture's own.
    std::int32_t windowViewport[4] = {0, 0, 0, 0};
    std::uint32_t objectProgram = 0, unlitObjectProgram = 0, foregroundProgram = 0;
    std::uint32_t matricesBuffer = 0;
    struct SpriteUniforms {
        std::int32_t projection = -1, view = -1, transform = -1, colourFilter = -1, uvScale = -1, uvOffset = -1,
                     layer = -1;
    };
    static void BindMatricesBlock(std::uint32_t program);
    static void ReadSpriteUniforms(std::uint32_t program, SpriteUniforms& uniforms);
    // The unlit object program, built and read on the first frame that needs it.
    std::uint32_t UnlitObjectProgram();
    SpriteUniforms foregroundUniforms;
    std::int32_t objectNumLights = -1;
    // Binds the array holding the sprite's image and selects its layer.
    void BindSpriteTexture(const SpriteUniforms& uniforms, SpriteComponent& sprite);
    // Gives every sprite its texture anew after the texture manager read an image again.
    void FollowTextureReloads();
    std::size_t seenTextureReloads = 0;
    // What the UI pass last gave the program; reset at the start of the pass.
    std::uint32_t boundTexture = 0;  // an array texture
    float heldLayer = 0.f;
    glm::vec2 heldUvScale{0.f}, heldUvOffset{0.f};
    glm::vec4 heldColour{0.f};
    bool holdsValues = false;
    void ForgetHeldValues();

    DrawList drawList;
    SpriteRenderer sprites;

    std::shared_ptr<LightingSystem> lightingSystem;
    std::shared_ptr<FontSystem> fontSystem;
};

}  // namespace Vantor
