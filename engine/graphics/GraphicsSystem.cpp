#include "GraphicsSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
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
#include "engine/graphics/SpriteParts.h"
#include "engine/graphics/TextComponent.h"
#include "engine/graphics/TileMapComponent.h"
#include "engine/graphics/TransformBounds.h"
#include "engine/graphics/UIComponent.h"
#include "engine/graphics/ViewArea.h"

namespace Vantor {

namespace {

constexpr GLsizeiptr MATRICES_SIZE = 128;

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
    // that has no lights.
    ShaderManager& shaders = ShaderManager::Instance();
    objectProgram = shaders.GetShader("Object Shader");
    foregroundProgram = shaders.GetShader("Foreground Shader");
    BindMatricesBlock(objectProgram);
    glGenBuffers(1, &matricesBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, matricesBuffer);
    glBufferData(GL_UNIFORM_BUFFER, MATRICES_SIZE, nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    glBindBufferRange(GL_UNIFORM_BUFFER, 0, matricesBuffer, 0, MATRICES_SIZE);

    objectNumLights = glGetUniformLocation(objectProgram, "numLights");
    ReadSpriteUniforms(foregroundProgram, foregroundUniforms);

    spriteQuad = CreateSpriteQuad();
    sprites.Create();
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
}

GLuint GraphicsSystem::UnlitObjectProgram() {
    if (unlitObjectProgram) return unlitObjectProgram;
    unlitObjectProgram = ShaderManager::Instance().GetShader("Unlit Object Shader");
    BindMatricesBlock(unlitObjectProgram);
    return unlitObjectProgram;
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
void GraphicsSystem::CreateTarget() {
    glGenFramebuffers(1, &framebuffer);
    glGenTextures(1, &frameTexture);
    glBindTexture(GL_TEXTURE_2D, frameTexture);
    // The picture is shown at the size it is drawn: each shown pixel is one texel, kept sharp
    // even where the picture lands between whole screen pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Storage is only re-specified when the size changed, and then attached anew.
void GraphicsSystem::ResizeTarget(glm::ivec2 size) {
    const GLint width = std::max(size.x, 1);
    const GLint height = std::max(size.y, 1);
    if (width == targetWidth && height == targetHeight) return;
    targetWidth = width;
    targetHeight = height;
    glBindTexture(GL_TEXTURE_2D, frameTexture);
    // RGB: the picture is opaque (its alpha reads as 1 wherever it is shown).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTexture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log(LogLevel::Error, "GraphicsSystem",
            "the off-screen picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is not complete");
}

glm::mat4 GraphicsSystem::CameraView() const {
    const CameraState& camera = CameraState::Instance();
    const glm::vec3 eye(camera.position, static_cast<float>(camera.depth));
    return glm::lookAt(eye, eye + camera.front, camera.up) *
           glm::rotate(glm::mat4(1.f), camera.shakeRoll, glm::vec3(0.f, 0.f, 1.f));
}

void GraphicsSystem::BuildDrawOrder() { drawList.Build(entities, characterComponents); }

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

    const bool offscreen = offscreenWanted;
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
    EndTarget(offscreen);
    StepScreenFade();
    const Stamp end = Stamp::Now();
    lastFrameTimes.frameCpu = end.CpuSince(start);
    lastFrameTimes.frameWall = end.WallSince(start);
}

// While a level change is pending the fade holds still, so the screen keeps its last faded
// picture until the new level is there.
void GraphicsSystem::StepScreenFade() {
    SystemManager& systems = World().Systems();
    if (systems.TransitionPending() || !screenFade.Step(frameDelta)) return;
    systems.StartNamedTransition();
    if (systems.transitionHooks.resetRunState) systems.transitionHooks.resetRunState();
}

// Both targets start the frame opaque black. The off-screen picture is RGB, so it shows
// opaque wherever it is shown; the window has alpha, so a direct frame keeps the cleared
// alpha of 1 (the passes blend colour only) to present the same opaque picture. Every pass
// reads its pixel size from the viewport, which the off-screen frame sets to the picture's.
void GraphicsSystem::BeginTarget(bool offscreen) {
    if (offscreen) {
        glGetIntegerv(GL_VIEWPORT, windowViewport);
        const glm::ivec2 size{offscreenSize.x > 0 ? offscreenSize.x : windowViewport[2],
                              offscreenSize.y > 0 ? offscreenSize.y : windowViewport[3]};
        if (!framebuffer) CreateTarget();
        // Resized before the clear: new storage starts with undefined contents.
        ResizeTarget(size);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, targetWidth, targetHeight);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!offscreen) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

void GraphicsSystem::EndTarget(bool offscreen) {
    if (!offscreen) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(windowViewport[0], windowViewport[1], windowViewport[2], windowViewport[3]);
}

void GraphicsSystem::ObjectPass() {
    const bool lit = lightingSystem && lightingSystem->LightsSent();
    glBindBuffer(GL_UNIFORM_BUFFER, matricesBuffer);
    WriteCameraMatrices();
    glActiveTexture(GL_TEXTURE0);
    lastFrameTimes.litBoxDraws = 0;
    lastFrameTimes.skippedSprites = sprites.Collect(drawList, screenFade.Alpha(), PixelInWorldUnits(), spriteMode);
    sprites.Upload();
    const bool plain = spriteMode == SpriteRenderer::Mode::Plain;
    const std::optional<ScissorBox> litBox = lit && !plain ? LitScissorBox() : std::nullopt;
    if (litBox) {
        DrawAroundAndInLitBox(*litBox);
    } else {
        UseObjectProgram(lit);
        lastFrameTimes.objectDraws = sprites.Draw();
    }
    // The lights are sent again after this pass; a frame without them draws unlit.
    if (lit) {
        glUseProgram(objectProgram);
        glUniform1i(objectNumLights, 0);
    }
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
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
    glUseProgram(lit ? objectProgram : UnlitObjectProgram());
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
        sprites.Draw();
    }
    const auto setDraws = static_cast<std::uint32_t>(sprites.BatchCount());
    if (box.width > 0 && box.height > 0) {
        glScissor(box.x, box.y, box.width, box.height);
        UseObjectProgram(true);
        sprites.Draw();
        lastFrameTimes.litBoxDraws = setDraws;
    }
    lastFrameTimes.objectDraws = setDraws;
    glDisable(GL_SCISSOR_TEST);
}

// The larger side of a window pixel, in world units.
float GraphicsSystem::PixelInWorldUnits() const {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return 0.f;
    return std::max(2.f * appState.viewHalfWidth / static_cast<float>(viewport[2]),
                    2.f * appState.viewHalfHeight / static_cast<float>(viewport[3]));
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
    for (const auto& [z, entity] : drawList.order)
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

// One quad with the element's texture, uv window and colour filter (faded with the screen).
void GraphicsSystem::DrawUIElement(Entity entity) {
    EcsWorld& world = World();
    auto& sprite = world.GetComponent<SpriteComponent>(entity);
    if (!sprite.active || !world.GetComponent<UIComponent>(entity).uiActive) return;
    const glm::mat4 model = SpriteModelMatrix(world.GetComponent<TransformComponent>(entity), 1.f);
    const SpriteUniforms& uniforms = foregroundUniforms;
    BindSpriteTexture(uniforms, sprite);
    SetVec2(uniforms.uvScale, sprite.uvScale, heldUvScale);
    SetVec2(uniforms.uvOffset, sprite.uvOffset, heldUvOffset);
    glUniformMatrix4fv(uniforms.transform, 1, GL_FALSE, glm::value_ptr(model));
    glm::vec4 colour = sprite.colour;
    colour.a *= screenFade.Alpha();
    SetVec4(uniforms.colourFilter, colour);
    holdsValues = true;
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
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

// Releases every OpenGL object the renderer made, and the process-wide texture and shader
// tables, so a later Init in the same process builds them afresh. Without a current context
// the names are already gone with their context and are only forgotten.
void GraphicsSystem::Shutdown() {
    if (ready && GlReady()) {
        // The programs belong to the shader table, released with it.
        glDeleteVertexArrays(1, &spriteQuad.vertexArray);
        const GLuint buffers[] = {spriteQuad.vertexBuffer, spriteQuad.indexBuffer, matricesBuffer};
        glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
        sprites.Release();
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
    objectProgram = unlitObjectProgram = foregroundProgram = 0;
    matricesBuffer = 0;
    sprites = SpriteRenderer{};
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
        screenFade.Start(fade->velocity, fade->transition);
    }
}

}  // namespace Vantor
