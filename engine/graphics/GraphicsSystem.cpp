#include "GraphicsSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>

#include <GL/glew.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/Logging.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/FadeEvent.h"
#include "engine/graphics/FontSystem.h"
#include "engine/graphics/GlContext.h"
#include "engine/graphics/LightingSystem.h"
#include "engine/graphics/ShaderManager.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextComponent.h"
#include "engine/graphics/TileMapComponent.h"
#include "engine/graphics/TransformBounds.h"
#include "engine/graphics/UIComponent.h"
#include "engine/graphics/ViewArea.h"

namespace Vantor {

namespace {

constexpr GLsizeiptr MATRICES_SIZE = 128;
// Attributes 3 to 9 of the batched vertex stream; 0 to 2 are the single sprite quad's.
constexpr GLuint FIRST_BATCH_ATTRIBUTE = 3;
constexpr GLuint BATCH_ATTRIBUTES = 7;
constexpr int VERTICES_PER_SPRITE = 4;
constexpr int INDICES_PER_SPRITE = 6;
// The sprite quad's two triangles, as corners of a batched sprite.
constexpr std::uint32_t SPRITE_INDICES[INDICES_PER_SPRITE] = {0, 1, 3, 1, 2, 3};
// Batch buffers start with room for this many sprites and double when a frame needs more.
constexpr std::size_t FIRST_BATCH_CAPACITY = 1024;

// Two triangles covering the window: position (2), texture coordinate (2).
constexpr float SCREEN_QUAD[] = {
    -1.f, 1.f, 0.f, 1.f, -1.f, -1.f, 0.f, 0.f, 1.f, -1.f, 1.f, 0.f,
    -1.f, 1.f, 0.f, 1.f, 1.f,  -1.f, 1.f, 0.f, 1.f, 1.f,  1.f, 1.f,
};

// A reading of this thread's CPU clock and of the wall clock.
struct Stamp {
    timespec cpu{};
    std::chrono::steady_clock::time_point wall;

    static Stamp Now() {
        Stamp stamp;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &stamp.cpu);
        stamp.wall = std::chrono::steady_clock::now();
        return stamp;
    }
    double CpuSince(const Stamp& earlier) const {
        return static_cast<double>(cpu.tv_sec - earlier.cpu.tv_sec) + static_cast<double>(cpu.tv_nsec - earlier.cpu.tv_nsec) * 1e-9;
    }
    double WallSince(const Stamp& earlier) const { return std::chrono::duration<double>(wall - earlier.wall).count(); }
};

// translate(position, 1) x rotate(rotation about z) x [first column x mirror] x scale,
// written out: sprites are drawn every frame, and most are not rotated.
glm::mat4 ModelMatrix(const TransformComponent& transform, float mirror) {
    float cosine = 1.f, sine = 0.f;
    if (transform.rotation != 0.f) {
        cosine = std::cos(transform.rotation);
        sine = std::sin(transform.rotation);
    }
    glm::mat4 model(1.f);
    model[0] = glm::vec4(cosine * mirror * transform.scale.x, sine * mirror * transform.scale.x, 0.f, 0.f);
    model[1] = glm::vec4(-sine * transform.scale.y, cosine * transform.scale.y, 0.f, 0.f);
    model[3] = glm::vec4(transform.position, 1.f, 1.f);
    return model;
}

// A tile map's tiles are culled one by one against the view: the radius of the circle
// that holds one tile of the map's scale at any rotation.
float TileRadius(const TransformComponent& map) { return 0.5f * glm::length(map.scale); }

bool TileInView(const Tile& tile, float radius, const AABB& view) {
    return tile.x + radius >= view.min.x && tile.x - radius <= view.max.x && tile.y + radius >= view.min.y &&
           tile.y - radius <= view.max.y;
}

// A sprite read while there was no context gets its texture at its first draw.
void LoadMissingTexture(SpriteComponent& sprite) {
    if (sprite.texture.array == 0 && !sprite.texturePath.empty())
        sprite.texture = TextureManager::Instance().GetTexture(sprite.texturePath);
}

// The box of a whole quad: fractions x0, y0, x1, y1.
constexpr glm::vec4 WHOLE_QUAD{0.f, 0.f, 1.f, 1.f};
// The whole image, for textures that name no visible parts.
const std::vector<UvBox> WHOLE_IMAGE{{-Texture::UNBOUNDED, -Texture::UNBOUNDED, Texture::UNBOUNDED, Texture::UNBOUNDED}};

// Calls `draw` with the box of the quad (its fractions x0, y0, x1, y1, from 0 to 1) that
// shows each visible part of the image within the texture window (uvScale in xy, uvOffset
// in zw); returns how many it called. The quad's fraction t along an axis shows the texture
// coordinate offset + t * scale. Parts that share an edge give boxes that share it
// exactly, so no pixel is drawn twice; with a scale of 0 the one coordinate shown falls in
// at most one part, as each part holds its low edge and not its high one.
template <typename Draw>
int ForEachPart(const std::vector<UvBox>& parts, const glm::vec4& window, Draw&& draw) {
    int shown = 0;
    for (const UvBox& part : parts) {
        const float low[2] = {part.minU, part.minV}, high[2] = {part.maxU, part.maxV};
        glm::vec4 box(0.f, 0.f, 1.f, 1.f);
        bool visible = true;
        for (int axis = 0; axis < 2 && visible; ++axis) {
            const float scale = window[axis], offset = window[axis + 2];
            if (scale == 0.f) {
                visible = offset >= low[axis] && offset < high[axis];
                continue;
            }
            const float first = (low[axis] - offset) / scale, last = (high[axis] - offset) / scale;
            box[axis] = std::max(std::min(first, last), 0.f);
            box[axis + 2] = std::min(std::max(first, last), 1.f);
            visible = box[axis] < box[axis + 2];
        }
        if (!visible) continue;
        draw(box);
        ++shown;
    }
    return shown;
}

template <typename Draw>
int ForEachVisiblePart(const Texture& texture, const glm::vec4& window, Draw&& draw) {
    return ForEachPart(texture.visibleParts ? *texture.visibleParts : WHOLE_IMAGE, window, std::forward<Draw>(draw));
}

template <typename Outer, typename Inner>
bool Contains(const Outer& outer, const Inner& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.max.x >= inner.max.x &&
           outer.max.y >= inner.max.y;
}

template <typename First, typename Second>
bool Overlap(const First& a, const Second& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

void GraphicsSystem::Init() {
    ListenToEvents();
    EcsWorld& world = World();
    world.SetSystemSignature<GraphicsSystem>(MakeSignature<SpriteComponent, TransformComponent>());
    lightingSystem = world.GetSystem<LightingSystem>();
    fontSystem = world.GetSystem<FontSystem>();

    // The window loads GLEW once, right after it makes its context current.
    if (!GlReady()) {
        Log(LogLevel::Warning, "GraphicsSystem", "no OpenGL context; nothing will be drawn");
        return;
    }
    SetFixedState();

    // Programs are built on first request: the unlit object program with the first frame
    // that has no lights, the screen program with the first off-screen frame.
    ShaderManager& shaders = ShaderManager::Instance();
    objectProgram = shaders.GetShader("Object Shader");
    foregroundProgram = shaders.GetShader("Foreground Shader");
    BindMatricesBlock(objectProgram);
    glGenBuffers(1, &matricesBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, matricesBuffer);
    glBufferData(GL_UNIFORM_BUFFER, MATRICES_SIZE, nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    glBindBufferRange(GL_UNIFORM_BUFFER, 0, matricesBuffer, 0, MATRICES_SIZE);

    ReadSpriteUniforms(objectProgram, objectUniforms);
    ReadSpriteUniforms(foregroundProgram, foregroundUniforms);

    spriteQuad = CreateSpriteQuad();
    CreateBatchBuffers();
    ready = true;
    Log(LogLevel::Debug, "GraphicsSystem", std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

void GraphicsSystem::BindMatricesBlock(std::uint32_t program) {
    const GLuint block = glGetUniformBlockIndex(program, "Matrices");
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, 0);
}

void GraphicsSystem::ReadSpriteUniforms(std::uint32_t program, SpriteUniforms& uniforms) {
    uniforms.projection = glGetUniformLocation(program, "projection");
    uniforms.view = glGetUniformLocation(program, "view");
    uniforms.transform = glGetUniformLocation(program, "transform");
    uniforms.colourFilter = glGetUniformLocation(program, "colourFilter");
    uniforms.uvScale = glGetUniformLocation(program, "uvScale");
    uniforms.uvOffset = glGetUniformLocation(program, "uvOffset");
    uniforms.layer = glGetUniformLocation(program, "layer");
    uniforms.batched = glGetUniformLocation(program, "batched");
    uniforms.numLights = glGetUniformLocation(program, "numLights");
    uniforms.part = glGetUniformLocation(program, "part");
}

GLuint GraphicsSystem::UnlitObjectProgram() {
    if (unlitObjectProgram) return unlitObjectProgram;
    unlitObjectProgram = ShaderManager::Instance().GetShader("Unlit Object Shader");
    BindMatricesBlock(unlitObjectProgram);
    ReadSpriteUniforms(unlitObjectProgram, unlitObjectUniforms);
    return unlitObjectProgram;
}

// The batched stream's vertex array: attributes 3 to 8 read SpriteVertex records, the
// index buffer holds SPRITE_INDICES for each sprite in turn.
void GraphicsSystem::CreateBatchBuffers() {
    glGenVertexArrays(1, &batchVertexArray);
    glGenBuffers(BATCH_BUFFERS, batchVertexBuffers);
    glGenBuffers(1, &batchIndexBuffer);
    glBindVertexArray(batchVertexArray);
    for (GLuint attribute = FIRST_BATCH_ATTRIBUTE; attribute < FIRST_BATCH_ATTRIBUTE + BATCH_ATTRIBUTES; ++attribute)
        glEnableVertexAttribArray(attribute);
    glBindVertexArray(0);
    ReserveBatchSprites(FIRST_BATCH_CAPACITY);
}

void GraphicsSystem::ReserveBatchSprites(std::size_t sprites) {
    if (sprites <= batchCapacity) return;
    std::size_t capacity = std::max(batchCapacity, FIRST_BATCH_CAPACITY);
    while (capacity < sprites) capacity *= 2;
    batchCapacity = capacity;
    const auto vertexBytes = static_cast<GLsizeiptr>(capacity * VERTICES_PER_SPRITE * sizeof(SpriteVertex));
    for (const GLuint buffer : batchVertexBuffers) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, vertexBytes, nullptr, GL_STREAM_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    std::vector<std::uint32_t> indices(capacity * INDICES_PER_SPRITE);
    for (std::size_t sprite = 0; sprite < capacity; ++sprite)
        for (int corner = 0; corner < INDICES_PER_SPRITE; ++corner)
            indices[sprite * INDICES_PER_SPRITE + static_cast<std::size_t>(corner)] =
                static_cast<std::uint32_t>(sprite * VERTICES_PER_SPRITE) + SPRITE_INDICES[corner];
    // The element array binding belongs to the vertex array.
    glBindVertexArray(batchVertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

void GraphicsSystem::SetFixedState() {
    glEnable(GL_TEXTURE_2D);
    // Every pass draws at the same depth, so depth never decides what covers what: the
    // order of the draws does, and the target has no depth buffer to test against.
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
}

// Made with the first off-screen frame: most frames go straight to the window.
void GraphicsSystem::CreateTargets() {
    screenProgram = ShaderManager::Instance().GetShader("Screen Shader");
    glGenVertexArrays(1, &screenVertexArray);
    glGenBuffers(1, &screenVertexBuffer);
    glBindVertexArray(screenVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, screenVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(SCREEN_QUAD), SCREEN_QUAD, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(1);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    glGenFramebuffers(1, &framebuffer);
    glGenTextures(1, &frameTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    ResizeTarget();
    glBindTexture(GL_TEXTURE_2D, frameTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTexture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        std::cout << "Error: Framebuffer is not complete.\n";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The off-screen target follows the window size, which the window keeps in the viewport.
// Storage is only re-specified when the size changed.
void GraphicsSystem::ResizeTarget() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLint width = viewport[2] > 0 ? viewport[2] : 1;
    const GLint height = viewport[3] > 0 ? viewport[3] : 1;
    if (width == targetWidth && height == targetHeight) return;
    targetWidth = width;
    targetHeight = height;
    glBindTexture(GL_TEXTURE_2D, frameTexture);
    // RGB: the picture is opaque (its alpha reads as 1 wherever it is shown).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

glm::mat4 GraphicsSystem::CameraView() const {
    const CameraState& camera = CameraState::Instance();
    const glm::vec3 eye(camera.position, static_cast<float>(camera.depth));
    return glm::lookAt(eye, eye + camera.front, camera.up) *
           glm::rotate(glm::mat4(1.f), camera.shakeRoll, glm::vec3(0.f, 0.f, 1.f));
}

bool GraphicsSystem::IsCharacter(Entity entity) const {
    return (World().GetSignature(entity) & characterComponents).any();
}

void GraphicsSystem::BuildDrawOrder() {
    drawOrder.clear();
    const AABB view = ComputeViewRectangle();
    ViewArea::Instance().bounds = view;
    EcsWorld& world = World();
    for (Entity entity : entities) {
        auto& transform = world.GetComponent<TransformComponent>(entity);
        const bool neverCulled = IsCharacter(entity) ||
                                 world.HasComponent<TileMapComponent>(entity) || world.HasComponent<UIComponent>(entity);
        if (!neverCulled) {
            UpdateTransformBounds(transform);
            if (!BoxesTouchOrOverlap(view, transform.bounds)) continue;
        }
        drawOrder.emplace_back(transform.z, entity);
    }
    // Entities were added in ascending order, so sorting by (z, entity) keeps that order
    // among equal z, without the buffer a stable sort would allocate.
    std::sort(drawOrder.begin(), drawOrder.end());
}

// After an image was read again, every sprite asks for its texture anew: one whose image
// changed size has moved to another layer, and opacity and visible parts may have changed.
void GraphicsSystem::FollowTextureReloads() {
    TextureManager& textures = TextureManager::Instance();
    if (textures.ReloadCount() == seenTextureReloads) return;
    seenTextureReloads = textures.ReloadCount();
    EcsWorld& world = World();
    for (Entity entity : entities) {
        auto& sprite = world.GetComponent<SpriteComponent>(entity);
        if (!sprite.texturePath.empty() && textures.IsCached(sprite.texturePath))
            sprite.texture = textures.GetTexture(sprite.texturePath);
    }
}

void GraphicsSystem::Update() {
    const Stamp start = Stamp::Now();
    FollowTextureReloads();
    BuildDrawOrder();
    lastFrameTimes.cullCpu = Stamp::Now().CpuSince(start);
    if (!ready) return;

    const bool offscreen = NeedsOffscreen();
    lastFrameTimes.offscreen = offscreen;
    BeginTarget(offscreen);

    const Stamp objectsStart = Stamp::Now();
    ObjectPass();
    const Stamp objectsEnd = Stamp::Now();
    lastFrameTimes.objectPassCpu = objectsEnd.CpuSince(objectsStart);
    lastFrameTimes.objectPassWall = objectsEnd.WallSince(objectsStart);
    ForegroundPass();
    if (lightingSystem) lightingSystem->DrawLights();
    TextPass();
    if (drawDebug) drawDebug();
    if (offscreen)
        ScreenPass();
    else
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Stamp end = Stamp::Now();
    lastFrameTimes.frameCpu = end.CpuSince(start);
    lastFrameTimes.frameWall = end.WallSince(start);
}

// A running screen fade keeps its frames off-screen. The fade itself is applied by the
// draws' colour filter, not by the screen pass, so either path shows it.
bool GraphicsSystem::NeedsOffscreen() const { return offscreenWanted || screenFadeActive; }

// Both targets start the frame opaque black. The off-screen picture is RGB, so it shows
// opaque wherever it is copied; the window has alpha, so a direct frame keeps the cleared
// alpha of 1 (the passes blend colour only) to present the same opaque picture. The window
// is drawn through the same viewport the off-screen picture is sized to.
void GraphicsSystem::BeginTarget(bool offscreen) {
    if (offscreen) {
        // Resized before the clear: new storage starts with undefined contents.
        if (!framebuffer) CreateTargets();
        ResizeTarget();
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!offscreen) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

void GraphicsSystem::ObjectPass() {
    EcsWorld& world = World();
    const bool lit = lightingSystem && lightingSystem->LightsSent();
    glBindVertexArray(spriteQuad.vertexArray);
    glBindBuffer(GL_UNIFORM_BUFFER, matricesBuffer);
    WriteCameraMatrices();
    glActiveTexture(GL_TEXTURE0);
    lastFrameTimes.objectDraws = 0;
    lastFrameTimes.litBoxDraws = 0;
    // A screen fade steps once per draw, and a pending level change freezes the colour:
    // both need the sprites drawn one by one, and once.
    if (!screenFadeActive && !world.Systems().transitionPending) {
        CollectBatches();
        UploadBatches();
        const std::optional<ScissorBox> litBox = lit ? LitScissorBox() : std::nullopt;
        if (litBox) {
            DrawAroundAndInLitBox(*litBox);
        } else {
            UseObjectProgram(lit);
            DrawBatches();
        }
    } else {
        UseObjectProgram(lit);
        for (const auto& [z, entity] : drawOrder) {
            if (world.HasComponent<UIComponent>(entity)) continue;
            if (world.HasComponent<TileMapComponent>(entity))
                DrawTileMap(entity);
            else
                DrawSprite(entity);
        }
    }
    // The lights are sent again after this pass; a frame without them draws unlit.
    if (lit) {
        glUseProgram(objectProgram);
        glUniform1i(objectUniforms.numLights, 0);
    }
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

// The world is drawn with this frame's camera, as the foreground and the editor's gizmo are;
// the buffer is bound by the caller.
void GraphicsSystem::WriteCameraMatrices() {
    constexpr GLsizeiptr MATRIX_BYTES = MATRICES_SIZE / 2;
    const glm::mat4 view = CameraView();
    glBufferSubData(GL_UNIFORM_BUFFER, 0, MATRIX_BYTES, glm::value_ptr(appState.projection));
    glBufferSubData(GL_UNIFORM_BUFFER, MATRIX_BYTES, MATRIX_BYTES, glm::value_ptr(view));
}

void GraphicsSystem::UseObjectProgram(bool lit) {
    passUniforms = lit ? &objectUniforms : &unlitObjectUniforms;
    glUseProgram(lit ? objectProgram : UnlitObjectProgram());
    ForgetHeldValues();
}

// The window rectangle that holds the lit area under the matrices the object pass draws
// with, widened by a pixel for rounding; nothing when it covers the whole viewport (or the
// matrices give no finite rectangle), as the lit program then draws everything at once.
std::optional<GraphicsSystem::ScissorBox> GraphicsSystem::LitScissorBox() const {
    constexpr int MATRIX_BYTES = 64;
    constexpr float MARGIN_PIXELS = 1.f;
    glm::mat4 projection(1.f), view(1.f);
    glGetBufferSubData(GL_UNIFORM_BUFFER, 0, MATRIX_BYTES, glm::value_ptr(projection));
    glGetBufferSubData(GL_UNIFORM_BUFFER, MATRIX_BYTES, MATRIX_BYTES, glm::value_ptr(view));
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const AABB& area = lightingSystem->LitArea();
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    const glm::vec2 viewLow(viewport[0], viewport[1]);
    const glm::vec2 viewSize(viewport[2], viewport[3]);
    const glm::vec2 corners[] = {area.min, area.max, {area.min.x, area.max.y}, {area.max.x, area.min.y}};
    for (const glm::vec2 corner : corners) {
        const glm::vec4 clip = projection * view * glm::vec4(corner, 0.f, 1.f);
        if (!(std::abs(clip.w) > 0.f)) return std::nullopt;
        const glm::vec2 pixel = viewLow + (glm::vec2(clip) / clip.w + 1.f) * 0.5f * viewSize;
        low = glm::min(low, pixel);
        high = glm::max(high, pixel);
    }
    if (!std::isfinite(low.x) || !std::isfinite(low.y) || !std::isfinite(high.x) || !std::isfinite(high.y))
        return std::nullopt;
    const glm::vec2 viewHigh = viewLow + viewSize;
    low = glm::clamp(glm::floor(low - MARGIN_PIXELS), viewLow, viewHigh);
    high = glm::clamp(glm::ceil(high + MARGIN_PIXELS), viewLow, viewHigh);
    if (low == viewLow && high == viewHigh) return std::nullopt;
    return ScissorBox{static_cast<int>(low.x), static_cast<int>(low.y), static_cast<int>(high.x - low.x),
                      static_cast<int>(high.y - low.y)};
}

// The unlit program draws the parts of the viewport around the box, one scissor rectangle
// each, and the lit program the box: every pixel is drawn once, by the program it needs.
void GraphicsSystem::DrawAroundAndInLitBox(const ScissorBox& box) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int left = viewport[0], bottom = viewport[1], right = viewport[0] + viewport[2],
              top = viewport[1] + viewport[3];
    const int boxRight = box.x + box.width, boxTop = box.y + box.height;
    const ScissorBox around[] = {
        {left, bottom, right - left, box.y - bottom},     // below the box, the full width
        {left, boxTop, right - left, top - boxTop},       // above it
        {left, box.y, box.x - left, box.height},          // beside it, on the left
        {boxRight, box.y, right - boxRight, box.height},  // and on the right
    };
    glEnable(GL_SCISSOR_TEST);
    UseObjectProgram(false);
    for (const ScissorBox& part : around) {
        if (part.width <= 0 || part.height <= 0) continue;
        glScissor(part.x, part.y, part.width, part.height);
        DrawBatches();
    }
    const auto setDraws = static_cast<std::uint32_t>(batches.size());
    if (box.width > 0 && box.height > 0) {
        glScissor(box.x, box.y, box.width, box.height);
        UseObjectProgram(true);
        DrawBatches();
        lastFrameTimes.litBoxDraws = setDraws;
    }
    lastFrameTimes.objectDraws = setDraws;
    glDisable(GL_SCISSOR_TEST);
}

// A sprite that lies wholly inside opaque parts of sprites drawn after it changes no pixel.
// Covers are the opaque parts of unrotated sprites under an opaque colour filter (a fully
// opaque image is one part); walking the draw order from the top, each sprite, widened by a
// pixel against rounding, is tested against the union of the covers above it (covers that
// share an edge leave no pixel between them), and coversAbove keeps how many covers lie above
// it for CollectBatches to cut its parts by. Characters, tile maps and UI are neither hidden
// nor covers: they are never culled, so their bounds are not kept fresh.
void GraphicsSystem::MarkHiddenSprites() {
    EcsWorld& world = World();
    hiddenSprites.assign(drawOrder.size(), false);
    coversAbove.assign(drawOrder.size(), 0);
    covers.clear();
    for (std::size_t index = drawOrder.size(); index-- > 0;) {
        coversAbove[index] = static_cast<std::uint32_t>(covers.size());
        const Entity entity = drawOrder[index].second;
        if (IsCharacter(entity) || world.HasComponent<TileMapComponent>(entity) || world.HasComponent<UIComponent>(entity))
            continue;
        auto& sprite = world.GetComponent<SpriteComponent>(entity);
        const auto& transform = world.GetComponent<TransformComponent>(entity);
        if (!sprite.active || transform.rotation != 0.f) continue;
        const Area area{transform.bounds.min - pixelInWorld, transform.bounds.max + pixelInWorld};
        int budget = COVER_TEST_BUDGET;
        if (IsCovered(area, 0, budget)) {
            hiddenSprites[index] = true;
            continue;
        }
        LoadMissingTexture(sprite);
        if (sprite.colour.a == 1.f) AddCovers(sprite, ModelMatrix(transform, 1.f));
    }
}

// The opaque parts of an unrotated sprite's image within its texture window, as world areas.
void GraphicsSystem::AddCovers(const SpriteComponent& sprite, const glm::mat4& model) {
    if (!sprite.texture.opaqueParts) return;
    const glm::vec4 window(sprite.uvScale, sprite.uvOffset);
    ForEachPart(*sprite.texture.opaqueParts, window, [&](const glm::vec4& box) {
        if (covers.size() >= MAX_COVERS) return;
        const glm::vec2 first(model * glm::vec4(glm::vec2(box.x, box.y) - 0.5f, 0.f, 1.f));
        const glm::vec2 last(model * glm::vec4(glm::vec2(box.z, box.w) - 0.5f, 0.f, 1.f));
        covers.push_back({glm::min(first, last), glm::max(first, last)});
    });
}

// Whether covers[first...] together hold `area`: the first cover that overlaps it either
// holds it, or the up to four pieces of `area` around that cover must be held by the
// covers after it. Each overlap spends one of `budget`; an area that runs the budget out
// counts as not covered, so a crowded frame draws rather than searches.
bool GraphicsSystem::IsCovered(const Area& area, std::size_t first, int& budget) const {
    for (std::size_t index = first; index < covers.size(); ++index) {
        const Area& cover = covers[index];
        if (!Overlap(area, cover)) continue;
        if (--budget < 0) return false;
        if (Contains(cover, area)) return true;
        const float middleLeft = std::max(area.min.x, cover.min.x), middleRight = std::min(area.max.x, cover.max.x);
        const Area pieces[] = {
            {area.min, {cover.min.x, area.max.y}},                 // left of the cover
            {{cover.max.x, area.min.y}, area.max},                 // right of it
            {{middleLeft, area.min.y}, {middleRight, cover.min.y}},  // below it
            {{middleLeft, cover.max.y}, {middleRight, area.max.y}},  // above it
        };
        for (const Area& piece : pieces)
            if (piece.min.x < piece.max.x && piece.min.y < piece.max.y && !IsCovered(piece, index + 1, budget))
                return false;
        return true;
    }
    return false;
}

// The larger side of a window pixel, in world units.
float GraphicsSystem::PixelInWorldUnits() const {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return 0.f;
    return std::max(2.f * appState.viewHalfWidth / static_cast<float>(viewport[2]),
                    2.f * appState.viewHalfHeight / static_cast<float>(viewport[3]));
}

void GraphicsSystem::CollectBatches() {
    EcsWorld& world = World();
    batchVertices.clear();
    batches.clear();
    pixelInWorld = PixelInWorldUnits();
    MarkHiddenSprites();
    lastFrameTimes.skippedSprites = 0;
    for (std::size_t index = 0; index < drawOrder.size(); ++index) {
        const Entity entity = drawOrder[index].second;
        if (world.HasComponent<UIComponent>(entity)) continue;
        auto& sprite = world.GetComponent<SpriteComponent>(entity);
        if (!sprite.active) continue;
        LoadMissingTexture(sprite);
        if (world.HasComponent<TileMapComponent>(entity)) {
            AddTileMapToBatches(entity, sprite);
            continue;
        }
        // A colour filter without alpha leaves every pixel as it was (blending clamps the
        // alpha to 0 to 1), and so does a sprite behind opaque ones.
        if (sprite.colour.a <= 0.f || hiddenSprites[index]) {
            ++lastFrameTimes.skippedSprites;
            continue;
        }
        const auto& transform = world.GetComponent<TransformComponent>(entity);
        const float mirror = IsCharacter(entity) ? ControlledCharacter::Instance().facing : 1.f;
        const glm::mat4 model = ModelMatrix(transform, mirror);
        const glm::vec4 window(sprite.uvScale, sprite.uvOffset);
        GatherCovers(model, coversAbove[index]);
        const int parts = ForEachVisiblePart(sprite.texture, window, [&](const glm::vec4& box) {
            AddUncoveredToBatches(sprite.texture, model, window, sprite.colour, box);
        });
        if (parts == 0) ++lastFrameTimes.skippedSprites;
    }
}

// The covers among the first `count` that overlap the sprite of `model`, as boxes of quad
// fractions (x0, y0, x1, y1), each shrunk by a pixel: a part is cut only where a cover's
// pixels surely lie over it, whatever the rounding along the cut. None unless the quad is
// unrotated, so that its fractions map to world axes one to one.
void GraphicsSystem::GatherCovers(const glm::mat4& model, std::uint32_t count) {
    nearCovers.clear();
    const glm::vec2 origin(model[3]), scale(model[0].x, model[1].y);
    if (count == 0 || model[0].y != 0.f || model[1].x != 0.f || scale.x == 0.f || scale.y == 0.f) return;
    const glm::vec2 corner = origin + 0.5f * scale;
    const Area quad{glm::min(origin - 0.5f * scale, corner), glm::max(origin - 0.5f * scale, corner)};
    for (std::uint32_t index = 0; index < count; ++index) {
        const Area cover{covers[index].min + pixelInWorld, covers[index].max - pixelInWorld};
        if (cover.min.x >= cover.max.x || cover.min.y >= cover.max.y || !Overlap(cover, quad)) continue;
        const glm::vec2 first = (cover.min - origin) / scale + 0.5f, last = (cover.max - origin) / scale + 0.5f;
        const glm::vec2 low = glm::min(first, last), high = glm::max(first, last);
        nearCovers.emplace_back(low.x, low.y, high.x, high.y);
    }
    fractionPixels = glm::abs(scale) / std::max(pixelInWorld, std::numeric_limits<float>::min());
}

// The part `box` less the gathered covers: the pieces around each cover that overlaps it.
// Pieces cut from one box share their edges exactly, so no pixel is drawn twice or missed.
// Cutting stops once a part has fallen into MAX_PIECES pieces; what is left is drawn.
void GraphicsSystem::AddUncoveredToBatches(const Texture& texture, const glm::mat4& model, const glm::vec4& window,
                                           const glm::vec4& colour, const glm::vec4& box) {
    pieces.assign(1, box);
    for (const glm::vec4& cover : nearCovers) {
        if (pieces.empty() || pieces.size() > MAX_PIECES) break;
        cutPieces.clear();
        for (const glm::vec4& piece : pieces) {
            const float middleLeft = std::max(piece.x, cover.x), middleRight = std::min(piece.z, cover.z);
            const float middleBottom = std::max(piece.y, cover.y), middleTop = std::min(piece.w, cover.w);
            if ((middleRight - middleLeft) * fractionPixels.x < MIN_CUT_PIXELS ||
                (middleTop - middleBottom) * fractionPixels.y < MIN_CUT_PIXELS) {
                cutPieces.push_back(piece);
                continue;
            }
            if (cover.x > piece.x) cutPieces.emplace_back(piece.x, piece.y, cover.x, piece.w);
            if (cover.z < piece.z) cutPieces.emplace_back(cover.z, piece.y, piece.z, piece.w);
            if (cover.y > piece.y) cutPieces.emplace_back(middleLeft, piece.y, middleRight, cover.y);
            if (cover.w < piece.w) cutPieces.emplace_back(middleLeft, cover.w, middleRight, piece.w);
        }
        pieces.swap(cutPieces);
    }
    for (const glm::vec4& piece : pieces) AddToBatches(texture, model, window, colour, piece);
}

// Tiles are sprites at their own world positions, with the entity's rotation and scale;
// those outside the view are left out.
void GraphicsSystem::AddTileMapToBatches(Entity entity, SpriteComponent& sprite) {
    EcsWorld& world = World();
    const auto& tileMap = world.GetComponent<TileMapComponent>(entity);
    const auto& transform = world.GetComponent<TransformComponent>(entity);
    const float radius = TileRadius(transform);
    const AABB& view = ViewArea::Instance().bounds;
    glm::mat4 model = ModelMatrix(transform, 1.f);
    for (const Tile& tile : tileMap.tiles) {
        if (!TileInView(tile, radius, view)) continue;
        model[3] = glm::vec4(tile.x, tile.y, 1.f, 1.f);
        const glm::vec4 window(tileMap.tileUVSize, tile.uMin, tile.vMin);
        ForEachVisiblePart(sprite.texture, window, [&](const glm::vec4& box) {
            AddToBatches(sprite.texture, model, window, sprite.colour, box);
        });
    }
}

// Appends one sprite to the last batch, or starts a new batch when its image lies in
// another array texture.
void GraphicsSystem::AddToBatches(const Texture& texture, const glm::mat4& model, const glm::vec4& window,
                                  const glm::vec4& colour, const glm::vec4& box) {
    // Opaque texels under an opaque colour replace what lies below them, blended or not.
    const bool opaque = texture.opaque && colour.a == 1.f;
    if (batches.empty() || batches.back().array != texture.array || batches.back().opaque != opaque) {
        Batch next;
        next.first = static_cast<std::uint32_t>(batchVertices.size() / VERTICES_PER_SPRITE);
        next.array = texture.array;
        next.opaque = opaque;
        batches.push_back(next);
    }
    ++batches.back().count;
    const SpriteVertex vertex{glm::vec2(model[0]), glm::vec2(model[1]), glm::vec2(model[3]),
                              window, colour, box, static_cast<float>(texture.layer)};
    batchVertices.insert(batchVertices.end(), VERTICES_PER_SPRITE, vertex);
}

void GraphicsSystem::UploadBatches() {
    if (batches.empty()) return;
    ReserveBatchSprites(batchVertices.size() / VERTICES_PER_SPRITE);
    batchBufferTurn = (batchBufferTurn + 1) % BATCH_BUFFERS;
    glBindVertexArray(batchVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, batchVertexBuffers[batchBufferTurn]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(batchVertices.size() * sizeof(SpriteVertex)),
                    batchVertices.data());
    constexpr GLsizei stride = sizeof(SpriteVertex);
    const auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
    glVertexAttribPointer(FIRST_BATCH_ATTRIBUTE, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, column0)));
    glVertexAttribPointer(FIRST_BATCH_ATTRIBUTE + 1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, column1)));
    glVertexAttribPointer(FIRST_BATCH_ATTRIBUTE + 2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, column3)));
    glVertexAttribPointer(FIRST_BATCH_ATTRIBUTE + 3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, window)));
    glVertexAttribPointer(FIRST_BATCH_ATTRIBUTE + 4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, colour)));
    glVertexAttribPointer(FIRST_BATCH_ATTRIBUTE + 5, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, layer)));
    glVertexAttribPointer(FIRST_BATCH_ATTRIBUTE + 6, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteVertex, box)));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GraphicsSystem::DrawBatches() {
    if (batches.empty()) return;
    glBindVertexArray(batchVertexArray);
    glUniform1i(passUniforms->batched, 1);
    for (const Batch& batch : batches) DrawBatch(batch);
    glUniform1i(passUniforms->batched, 0);
    glEnable(GL_BLEND);
    glBindVertexArray(spriteQuad.vertexArray);
}

// An opaque batch is drawn without blending, which saves a software rasteriser reading and
// mixing every pixel it covers.
void GraphicsSystem::DrawBatch(const Batch& batch) {
    if (batch.opaque)
        glDisable(GL_BLEND);
    else
        glEnable(GL_BLEND);
    if (batch.array != boundTexture) {
        boundTexture = batch.array;
        glBindTexture(GL_TEXTURE_2D_ARRAY, boundTexture);
    }
    const std::size_t firstIndex = static_cast<std::size_t>(batch.first) * INDICES_PER_SPRITE;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.count) * INDICES_PER_SPRITE, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(firstIndex * sizeof(std::uint32_t)));
    ++lastFrameTimes.objectDraws;
}

void GraphicsSystem::ForegroundPass() {
    EcsWorld& world = World();
    glUseProgram(foregroundProgram);
    glBindVertexArray(spriteQuad.vertexArray);
    glUniformMatrix4fv(foregroundUniforms.projection, 1, GL_FALSE, glm::value_ptr(appState.projection));
    // Every UI element uses the same camera view, so it is computed once for the pass.
    const glm::mat4 view = CameraView();
    glUniformMatrix4fv(foregroundUniforms.view, 1, GL_FALSE, glm::value_ptr(view));
    ForgetHeldValues();
    for (const auto& [z, entity] : drawOrder)
        if (world.HasComponent<UIComponent>(entity)) DrawUIElement(entity);
    glBindVertexArray(0);
    glUseProgram(0);
}

void GraphicsSystem::ForgetHeldValues() {
    boundTexture = 0;
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    holdsValues = false;
}

void GraphicsSystem::SetVec2(std::int32_t location, glm::vec2 value, glm::vec2& held) {
    if (holdsValues && value == held) return;
    held = value;
    glUniform2fv(location, 1, glm::value_ptr(value));
}

void GraphicsSystem::SetVec4(std::int32_t location, const glm::vec4& value) {
    if (holdsValues && value == heldColour) return;
    heldColour = value;
    glUniform4fv(location, 1, glm::value_ptr(value));
}

void GraphicsSystem::SetLayer(std::int32_t location, std::uint32_t layer) {
    const auto value = static_cast<float>(layer);
    if (holdsValues && value == heldLayer) return;
    heldLayer = value;
    glUniform1f(location, value);
}

void GraphicsSystem::BindSpriteTexture(const SpriteUniforms& uniforms, SpriteComponent& sprite) {
    LoadMissingTexture(sprite);
    SetLayer(uniforms.layer, sprite.texture.layer);
    if (sprite.texture.array == boundTexture) return;
    boundTexture = sprite.texture.array;
    glBindTexture(GL_TEXTURE_2D_ARRAY, boundTexture);
}

void GraphicsSystem::SetDrawColour(std::int32_t location, const SpriteComponent& sprite) {
    // During a pending level change the filter keeps its last (faded) value.
    if (World().Systems().transitionPending) return;
    if (!screenFadeActive) {
        SetVec4(location, sprite.colour);
        return;
    }
    glm::vec4 faded = sprite.colour;
    faded.a *= screenFadeFactor;
    SetVec4(location, faded);
    StepScreenFade();
}

// One fade step per sprite or UI draw, as the fade has always advanced.
void GraphicsSystem::StepScreenFade() {
    if (screenFadeOut && screenFadeFactor < 0.f) {
        screenFadeOut = false;
        if (screenFadeTransition) {
            screenFadeTransition = false;
            SystemManager& systems = World().Systems();
            systems.transitionPending = true;
            systems.transitionRepeat = true;
            if (systems.transitionHooks.resetRunState) systems.transitionHooks.resetRunState();
        }
    } else if (screenFadeOut) {
        screenFadeFactor -= screenFadeVelocity * frameDelta;
    } else {
        screenFadeFactor += screenFadeVelocity * frameDelta;
        if (screenFadeFactor > 1.f) screenFadeActive = false;
    }
}

// Draws the parts the batched pass would draw, so both give the same picture; the colour
// filter is set once, as a screen fade steps once per sprite draw, and a sprite with no
// visible part is still drawn whole for that step.
void GraphicsSystem::DrawSprite(Entity entity) {
    EcsWorld& world = World();
    auto& sprite = world.GetComponent<SpriteComponent>(entity);
    if (!sprite.active) return;
    const auto& transform = world.GetComponent<TransformComponent>(entity);
    const float mirror = IsCharacter(entity) ? ControlledCharacter::Instance().facing : 1.f;
    const glm::mat4 model = ModelMatrix(transform, mirror);
    const glm::vec4 window(sprite.uvScale, sprite.uvOffset);
    const SpriteUniforms& uniforms = *passUniforms;
    BindSpriteTexture(uniforms, sprite);
    SetDrawColour(uniforms.colourFilter, sprite);
    const int parts = ForEachVisiblePart(sprite.texture, window,
                                         [&](const glm::vec4& box) { DrawQuadPart(uniforms, model, window, box); });
    if (parts == 0) DrawQuadPart(uniforms, model, window, WHOLE_QUAD);
    ++lastFrameTimes.objectDraws;
}

void GraphicsSystem::DrawQuadPart(const SpriteUniforms& uniforms, const glm::mat4& model, const glm::vec4& window,
                                  const glm::vec4& box) {
    SetVec2(uniforms.uvScale, glm::vec2(window.x, window.y), heldUvScale);
    SetVec2(uniforms.uvOffset, glm::vec2(window.z, window.w), heldUvOffset);
    if (!holdsValues || box != heldPart) {
        heldPart = box;
        glUniform4fv(uniforms.part, 1, glm::value_ptr(box));
    }
    glUniformMatrix4fv(uniforms.transform, 1, GL_FALSE, glm::value_ptr(model));
    holdsValues = true;
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
}

void GraphicsSystem::DrawQuad(const SpriteUniforms& uniforms, SpriteComponent& sprite, const glm::mat4& model) {
    BindSpriteTexture(uniforms, sprite);
    SetVec2(uniforms.uvScale, sprite.uvScale, heldUvScale);
    SetVec2(uniforms.uvOffset, sprite.uvOffset, heldUvOffset);
    glUniformMatrix4fv(uniforms.transform, 1, GL_FALSE, glm::value_ptr(model));
    SetDrawColour(uniforms.colourFilter, sprite);
    holdsValues = true;
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
}

void GraphicsSystem::DrawUIElement(Entity entity) {
    EcsWorld& world = World();
    auto& sprite = world.GetComponent<SpriteComponent>(entity);
    if (!sprite.active || !world.GetComponent<UIComponent>(entity).uiActive) return;
    DrawQuad(foregroundUniforms, sprite, ModelMatrix(world.GetComponent<TransformComponent>(entity), 1.f));
}

// Each tile's visible parts, as the batched pass draws them.
void GraphicsSystem::DrawTileMap(Entity entity) {
    EcsWorld& world = World();
    auto& sprite = world.GetComponent<SpriteComponent>(entity);
    if (!sprite.active) return;
    const auto& transform = world.GetComponent<TransformComponent>(entity);
    const auto& tileMap = world.GetComponent<TileMapComponent>(entity);
    const SpriteUniforms& uniforms = *passUniforms;
    BindSpriteTexture(uniforms, sprite);
    SetVec4(uniforms.colourFilter, sprite.colour);
    // Tile positions are world positions; only the transform's rotation and scale apply.
    const float radius = TileRadius(transform);
    const AABB& view = ViewArea::Instance().bounds;
    glm::mat4 model = ModelMatrix(transform, 1.f);
    for (const Tile& tile : tileMap.tiles) {
        if (!TileInView(tile, radius, view)) continue;
        model[3] = glm::vec4(tile.x, tile.y, 1.f, 1.f);
        const glm::vec4 window(tileMap.tileUVSize, tile.uMin, tile.vMin);
        lastFrameTimes.objectDraws += static_cast<std::uint32_t>(ForEachVisiblePart(
            sprite.texture, window, [&](const glm::vec4& box) { DrawQuadPart(uniforms, model, window, box); }));
    }
}

void GraphicsSystem::TextPass() {
    if (!fontSystem || !fontSystem->IsReady() || fontSystem->entities.empty()) return;
    EcsWorld& world = World();
    fontSystem->BeginText();
    for (Entity entity : fontSystem->entities) {
        const auto& text = world.GetComponent<TextComponent>(entity);
        const auto& transform = world.GetComponent<TransformComponent>(entity);
        fontSystem->RenderText(text.text, transform.position, transform.scale, text.textColour);
    }
    fontSystem->EndText();
}

// The screen quad covers the whole viewport with opaque pixels copied one to one, so the
// window needs no clear and no blending underneath it.
void GraphicsSystem::ScreenPass() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_BLEND);
    glUseProgram(screenProgram);
    glBindVertexArray(screenVertexArray);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frameTexture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    glEnable(GL_BLEND);
}

// Releases every OpenGL object the renderer made, and the process-wide texture and shader
// tables, so a later Init in the same process builds them afresh. Without a current context
// the names are already gone with their context and are only forgotten.
void GraphicsSystem::Shutdown() {
    if (ready && GlReady()) {
        // The programs belong to the shader table, released with it.
        const GLuint vertexArrays[] = {spriteQuad.vertexArray, screenVertexArray, batchVertexArray};
        glDeleteVertexArrays(static_cast<GLsizei>(std::size(vertexArrays)), vertexArrays);
        const GLuint buffers[] = {spriteQuad.vertexBuffer, spriteQuad.indexBuffer, screenVertexBuffer, matricesBuffer,
                                  batchIndexBuffer};
        glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
        glDeleteBuffers(BATCH_BUFFERS, batchVertexBuffers);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &frameTexture);
        TextureManager::Instance().Release();
        ShaderManager::Instance().Release();
    }
    ForgetGlObjects();
}

void GraphicsSystem::ForgetGlObjects() {
    ready = false;
    spriteQuad = {};
    framebuffer = frameTexture = 0;
    targetWidth = targetHeight = 0;
    screenVertexArray = screenVertexBuffer = 0;
    objectProgram = unlitObjectProgram = foregroundProgram = screenProgram = 0;
    matricesBuffer = 0;
    batchVertexArray = batchIndexBuffer = 0;
    for (GLuint& buffer : batchVertexBuffers) buffer = 0;
    batchCapacity = 0;
    boundTexture = 0;
    holdsValues = false;
}

void GraphicsSystem::Receive(Event& event) {
    if (event.GetEventType() == EV_ENTITY_MOVE) {
        if (auto* move = dynamic_cast<EntMoveEvent*>(&event)) ControlledCharacter::Instance().facing = move->direction.x;
        return;
    }
    if (event.GetEventType() == EV_FADE) {
        auto* fade = dynamic_cast<FadeEvent*>(&event);
        if (!fade || fade->entity != NO_ENTITY) return;
        screenFadeActive = true;
        screenFadeOut = true;
        screenFadeFactor = 1.f;
        screenFadeTransition = fade->transition;
        screenFadeVelocity = fade->velocity == 0.f ? 1.f : fade->velocity;
    }
}

}  // namespace Vantor
