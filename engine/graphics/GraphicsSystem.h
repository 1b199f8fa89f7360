#pragma once
// Draws every sprite in depth order, adds UI, lights, text and debug lines. A frame that
// needs the off-screen picture (a screen fade runs, or someone else shows the picture: see
// offscreenWanted) draws into it and shows it on the window with the screen shader; any
// other frame draws straight into the window, without the cost of copying a full-window
// picture. Both give the same picture; only a filtered image texel may round one level
// apart, as a driver may interpolate differently in the window than in a texture.
//
// Presentation: the frame loop swaps the window's buffers once every system has run. Either
// way this frame's picture is left in the window's back buffer, so the swap (and a
// screenshot taken just before it) shows the current frame, with the editor drawn over it
// when it runs.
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
#include "engine/graphics/SpriteQuad.h"
#include "engine/graphics/TextureManager.h"

namespace Vantor {

class FontSystem;
class LightingSystem;
class SpriteComponent;
class TransformComponent;

class GraphicsSystem : public ListeningSystem {
public:
    GraphicsSystem() : ListeningSystem(GRAPHICS_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;

    // False when Init found no OpenGL context: the frame then only culls and sorts.
    bool IsReady() const { return ready; }
    // The off-screen picture (the editor viewport shows it). It holds the last frame drawn
    // off-screen: set offscreenWanted for every frame it is to show.
    std::uint32_t GetFrameTexture() const { return frameTexture; }
    std::uint32_t GetObjectProgram() const { return objectProgram; }
    std::uint32_t GetMatricesBuffer() const { return matricesBuffer; }
    // The camera's view: look-at from the camera position along its front, rolled by the shake.
    glm::mat4 CameraView() const;

    // The start of every frame: the view rectangle, culling, and drawOrder by z.
    void BuildDrawOrder();

    // Time the last frame's parts took on this thread, seconds: CPU time, and wall time
    // (which includes waiting for the driver). OpenGL may finish the drawing later.
    struct FrameTimes {
        double cullCpu = 0.0, objectPassCpu = 0.0, frameCpu = 0.0;
        double objectPassWall = 0.0, frameWall = 0.0;
        // Draw calls the object pass made for the whole view, and those that drew the box
        // around the lights again.
        std::uint32_t objectDraws = 0, litBoxDraws = 0;
        // Sprites the batched pass left out as they change no pixel: hidden behind opaque
        // sprites, with a transparent colour filter, or with no visible texel in their window.
        std::uint32_t skippedSprites = 0;
        // Whether the frame was drawn into the off-screen picture (and copied to the window).
        bool offscreen = false;
    };
    FrameTimes lastFrameTimes;

    // Entities holding any of these components are characters: their sprites face the way
    // the controlled character faces, and they are never culled.
    Signature characterComponents;
    // Draws the debug outlines over the objects, before the lights and text (F3).
    std::function<void()> drawDebug;
    // Set by whoever shows the off-screen picture besides the window (the editor viewport):
    // every frame then draws into it, even without a screen fade.
    bool offscreenWanted = false;
    // Entities to draw this frame as (z, entity), by z; equal z keeps ascending entity
    // order. Kept between frames so rebuilding it does not allocate.
    std::vector<std::pair<std::int32_t, Entity>> drawOrder;

    float screenFadeVelocity = 0.001f;
    float screenFadeFactor = 1.0f;
    bool screenFadeActive = false;
    bool screenFadeOut = true;
    bool screenFadeTransition = false;

private:
    bool IsCharacter(Entity entity) const;
    // Zeroes every OpenGL name the system holds; Init makes them anew.
    void ForgetGlObjects();
    void SetFixedState();
    void CreateTargets();
    void ResizeTarget();
    // Whether this frame draws into the off-screen picture rather than the window.
    bool NeedsOffscreen() const;
    // Binds and clears where this frame draws: the off-screen picture or the window.
    void BeginTarget(bool offscreen);
    void ObjectPass();
    // The object pass in batches: consecutive sprites and tiles of drawOrder go to the driver
    // as one draw while their images lie in one array texture (images of one size), so the
    // order is kept exactly. Used while no screen fade steps per draw; the picture is the
    // same as drawing them one by one. CollectBatches gathers them, UploadBatches sends
    // their vertices, DrawBatches draws them from the uploaded buffer (again for each part
    // of the viewport).
    void CollectBatches();
    void UploadBatches();
    void DrawBatches();
    // An axis-aligned world rectangle.
    struct Area {
        glm::vec2 min{0.f}, max{0.f};
    };
    // Fills hiddenSprites for drawOrder: the sprites that opaque sprites above them hide.
    void MarkHiddenSprites();
    bool IsCovered(const Area& area, std::size_t first, int& budget) const;
    float PixelInWorldUnits() const;
    void AddCovers(const SpriteComponent& sprite, const glm::mat4& model);
    void GatherCovers(const glm::mat4& model, std::uint32_t count);
    void AddUncoveredToBatches(const Texture& texture, const glm::mat4& model, const glm::vec4& window,
                               const glm::vec4& colour, const glm::vec4& box);
    // Covers kept a frame, overlaps examined for one sprite before giving up on hiding it, and
    // the pieces a part may be cut into before the rest of it is drawn uncut.
    static constexpr std::size_t MAX_COVERS = 256;
    static constexpr int COVER_TEST_BUDGET = 64;
    static constexpr std::size_t MAX_PIECES = 64;
    // A cover cuts a part only where they overlap by this many pixels both ways: a software
    // rasteriser shades the blocks of pixels along every edge of a piece whole, so cutting
    // out a small overlap costs more than it saves.
    static constexpr float MIN_CUT_PIXELS = 32.f;
    std::vector<bool> hiddenSprites;
    std::vector<Area> covers;
    std::vector<std::uint32_t> coversAbove;  // for each entry of drawOrder: covers drawn after it
    std::vector<glm::vec4> nearCovers, pieces, cutPieces;
    float pixelInWorld = 0.f;
    glm::vec2 fractionPixels{0.f};  // pixels a quad fraction of 1 spans, for the gathered covers' sprite
    // Selects the lit or unlit object program as the pass's program.
    void WriteCameraMatrices();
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
    void ForegroundPass();
    void TextPass();
    void ScreenPass();
    void DrawSprite(Entity entity);
    void DrawUIElement(Entity entity);
    void DrawTileMap(Entity entity);
    // Sets the colour filter at `location` for a sprite draw, stepping the screen fade.
    void SetDrawColour(std::int32_t location, const SpriteComponent& sprite);
    // Uniform uploads that skip values the program already holds from the previous draw.
    void SetVec2(std::int32_t location, glm::vec2 value, glm::vec2& held);
    void SetVec4(std::int32_t location, const glm::vec4& value);
    void SetLayer(std::int32_t location, std::uint32_t layer);
    void StepScreenFade();

    bool ready = false;
    QuadBuffers spriteQuad;
    std::uint32_t framebuffer = 0, frameTexture = 0;
    std::int32_t targetWidth = 0, targetHeight = 0;
    std::uint32_t screenVertexArray = 0, screenVertexBuffer = 0;
    std::uint32_t objectProgram = 0, unlitObjectProgram = 0, foregroundProgram = 0, screenProgram = 0;
    std::uint32_t matricesBuffer = 0;
    struct SpriteUniforms {
        std::int32_t projection = -1, view = -1, transform = -1, colourFilter = -1, uvScale = -1, uvOffset = -1,
                     layer = -1, batched = -1, numLights = -1, part = -1;
    };
    static void BindMatricesBlock(std::uint32_t program);
    static void ReadSpriteUniforms(std::uint32_t program, SpriteUniforms& uniforms);
    // The unlit object program, built and read on the first frame that needs it.
    std::uint32_t UnlitObjectProgram();
    SpriteUniforms objectUniforms, unlitObjectUniforms, foregroundUniforms;
    // The object pass's program this frame: lit while the light pass has sent lights.
    const SpriteUniforms* passUniforms = &objectUniforms;
    // Binds the array holding the sprite's image and selects its layer.
    void BindSpriteTexture(const SpriteUniforms& uniforms, SpriteComponent& sprite);
    // One quad with the sprite's texture, uv window and colour filter (UI elements).
    void DrawQuad(const SpriteUniforms& uniforms, SpriteComponent& sprite, const glm::mat4& model);
    // The part `box` (fractions x0, y0, x1, y1 of the quad) of a sprite quad whose texture
    // and colour are set; `window` holds the texture window's scale in xy and offset in zw.
    void DrawQuadPart(const SpriteUniforms& uniforms, const glm::mat4& model, const glm::vec4& window,
                      const glm::vec4& box);
    // Gives every sprite its texture anew after the texture manager read an image again.
    void FollowTextureReloads();
    std::size_t seenTextureReloads = 0;
    // What the current pass last gave the program; reset at the start of each pass.
    std::uint32_t boundTexture = 0;  // an array texture
    float heldLayer = 0.f;
    glm::vec2 heldUvScale{0.f}, heldUvOffset{0.f};
    glm::vec4 heldColour{0.f}, heldPart{0.f};
    bool holdsValues = false;
    void ForgetHeldValues();

    // Per-vertex values of a batched draw (each of a sprite's four vertices holds the same):
    // columns 0, 1 and 3 of the model matrix (their other components are fixed), the texture
    // window (uvScale, uvOffset), the colour filter, the part of the quad drawn (fractions
    // x0, y0, x1, y1: a sprite is drawn as the parts of its image with visible texels) and
    // the layer of the sprite's image in the batch's array texture. The shader takes the quad's corner from the vertex number,
    // so a batch is one indexed draw of plain vertices: instanced draws cost a software
    // renderer an allocation and a copy per instance.
    struct SpriteVertex {
        glm::vec2 column0, column1, column3;
        glm::vec4 window, colour, box;
        float layer;
    };
    // One draw of the batched pass: sprites [first, first + count) of the vertex stream,
    // whose images are all layers of the array texture `array`; opaque when every one is a
    // fully opaque image under a colour filter of alpha 1.
    struct Batch {
        std::uint32_t first = 0, count = 0;
        std::uint32_t array = 0;
        bool opaque = false;
    };
    void CreateBatchBuffers();
    // Makes room for `sprites` sprites in the vertex buffers and the index buffer.
    void ReserveBatchSprites(std::size_t sprites);
    void AddToBatches(const Texture& texture, const glm::mat4& model, const glm::vec4& window, const glm::vec4& colour,
                      const glm::vec4& box);
    void AddTileMapToBatches(Entity entity, SpriteComponent& sprite);
    void DrawBatch(const Batch& batch);
    // Two vertex buffers used in turn, so a frame never writes the one the last frame drew from.
    static constexpr int BATCH_BUFFERS = 2;
    std::uint32_t batchVertexArray = 0, batchIndexBuffer = 0;
    std::uint32_t batchVertexBuffers[BATCH_BUFFERS] = {};
    int batchBufferTurn = 0;
    std::size_t batchCapacity = 0;  // sprites the buffers hold
    std::vector<SpriteVertex> batchVertices;
    std::vector<Batch> batches;

    std::shared_ptr<LightingSystem> lightingSystem;
    std::shared_ptr<FontSystem> fontSystem;
};

}  // namespace Vantor
