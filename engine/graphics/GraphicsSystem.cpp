#include "GraphicsSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iostream>

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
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
constexpr GLuint FIRST_INSTANCE_ATTRIBUTE = 3;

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

// A sprite read while there was no context gets its texture at its first draw.
void LoadMissingTexture(SpriteComponent& sprite) {
    if (sprite.texture.id == 0 && !sprite.texturePath.empty())
        sprite.texture = TextureManager::Instance().GetTexture(sprite.texturePath);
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
        std::cout << "GraphicsSystem: no OpenGL context; nothing will be drawn\n";
        return;
    }
    SetFixedState();

    ShaderManager& shaders = ShaderManager::Instance();
    shaders.LoadShaders();
    objectProgram = shaders.GetShader("Object Shader");
    foregroundProgram = shaders.GetShader("Foreground Shader");
    screenProgram = shaders.GetShader("Screen Shader");

    const GLuint block = glGetUniformBlockIndex(objectProgram, "Matrices");
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(objectProgram, block, 0);
    glGenBuffers(1, &matricesBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, matricesBuffer);
    glBufferData(GL_UNIFORM_BUFFER, MATRICES_SIZE, nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    glBindBufferRange(GL_UNIFORM_BUFFER, 0, matricesBuffer, 0, MATRICES_SIZE);

    for (auto [program, uniforms] : {std::pair{objectProgram, &objectUniforms}, {foregroundProgram, &foregroundUniforms}}) {
        uniforms->projection = glGetUniformLocation(program, "projection");
        uniforms->view = glGetUniformLocation(program, "view");
        uniforms->transform = glGetUniformLocation(program, "transform");
        uniforms->colourFilter = glGetUniformLocation(program, "colourFilter");
        uniforms->uvScale = glGetUniformLocation(program, "uvScale");
        uniforms->uvOffset = glGetUniformLocation(program, "uvOffset");
        uniforms->numLights = glGetUniformLocation(program, "numLights");
    }

    spriteQuad = CreateSpriteQuad();
    CreateInstanceAttributes();
    batchedLocation = glGetUniformLocation(objectProgram, "batched");
    CreateTargets();
    ready = true;
    std::cout << "OpenGL " << reinterpret_cast<const char*>(glGetString(GL_VERSION)) << "\n";
}

// Attributes 3 to 7 of the sprite quad read one SpriteInstance per instance.
void GraphicsSystem::CreateInstanceAttributes() {
    glGenBuffers(1, &instanceBuffer);
    glBindVertexArray(spriteQuad.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(SpriteInstance), nullptr, GL_STREAM_DRAW);
    PointInstanceAttributes(0);
    for (GLuint attribute = FIRST_INSTANCE_ATTRIBUTE; attribute < FIRST_INSTANCE_ATTRIBUTE + 5; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Points the instance attributes at instance `first` of the bound instance buffer.
void GraphicsSystem::PointInstanceAttributes(std::uint32_t first) {
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(SpriteInstance);
    for (GLuint i = 0; i < 5; ++i)
        glVertexAttribPointer(FIRST_INSTANCE_ATTRIBUTE + i, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteInstance),
                              reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
}

void GraphicsSystem::SetFixedState() {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
}

void GraphicsSystem::CreateTargets() {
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
    glGenRenderbuffers(1, &depthStencil);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    ResizeTarget();
    glBindTexture(GL_TEXTURE_2D, frameTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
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

void GraphicsSystem::Update() {
    const Stamp start = Stamp::Now();
    BuildDrawOrder();
    lastFrameTimes.cullCpu = Stamp::Now().CpuSince(start);
    if (!ready) return;

    // Resized before the clear: new storage starts with undefined contents.
    ResizeTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Stamp objectsStart = Stamp::Now();
    ObjectPass();
    const Stamp objectsEnd = Stamp::Now();
    lastFrameTimes.objectPassCpu = objectsEnd.CpuSince(objectsStart);
    lastFrameTimes.objectPassWall = objectsEnd.WallSince(objectsStart);
    ForegroundPass();
    if (lightingSystem) lightingSystem->DrawLights();
    TextPass();
    if (drawDebug) drawDebug();
    ScreenPass();
    const Stamp end = Stamp::Now();
    lastFrameTimes.frameCpu = end.CpuSince(start);
    lastFrameTimes.frameWall = end.WallSince(start);
}

void GraphicsSystem::ObjectPass() {
    EcsWorld& world = World();
    glUseProgram(objectProgram);
    glBindVertexArray(spriteQuad.vertexArray);
    glBindBuffer(GL_UNIFORM_BUFFER, matricesBuffer);
    glActiveTexture(GL_TEXTURE0);
    ForgetHeldValues();
    // A screen fade steps once per draw, and a pending level change freezes the colour:
    // both need the sprites drawn one by one.
    if (!screenFadeActive && !world.Systems().transitionPending) {
        BatchedObjectPass();
    } else {
        for (const auto& [z, entity] : drawOrder) {
            if (world.HasComponent<UIComponent>(entity)) continue;
            if (world.HasComponent<TileMapComponent>(entity))
                DrawTileMap(entity);
            else
                DrawSprite(entity);
        }
    }
    glUniform1i(objectUniforms.numLights, 0);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

void GraphicsSystem::CollectBatches() {
    EcsWorld& world = World();
    instances.clear();
    batchSteps.clear();
    for (const auto& [z, entity] : drawOrder) {
        if (world.HasComponent<UIComponent>(entity)) continue;
        if (world.HasComponent<TileMapComponent>(entity)) {
            batchSteps.push_back(BatchStep{0, 0, 0, entity});
            continue;
        }
        auto& sprite = world.GetComponent<SpriteComponent>(entity);
        if (!sprite.active) continue;
        LoadMissingTexture(sprite);
        const auto& transform = world.GetComponent<TransformComponent>(entity);
        const float mirror = IsCharacter(entity) ? ControlledCharacter::Instance().facing : 1.f;
        const glm::mat4 model = ModelMatrix(transform, mirror);
        instances.push_back(SpriteInstance{model[0], model[1], model[3],
                                           glm::vec4(sprite.uvScale, sprite.uvOffset), sprite.colour});
        const auto index = static_cast<std::uint32_t>(instances.size() - 1);
        const bool extendsLast = !batchSteps.empty() && batchSteps.back().count > 0 &&
                                 batchSteps.back().texture == sprite.texture.id;
        if (extendsLast)
            ++batchSteps.back().count;
        else
            batchSteps.push_back(BatchStep{sprite.texture.id, index, 1, NO_ENTITY});
    }
}

void GraphicsSystem::BatchedObjectPass() {
    CollectBatches();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    if (!instances.empty()) {
        // A fresh store each frame, so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(SpriteInstance)),
                     instances.data(), GL_STREAM_DRAW);
    }
    bool batched = false;
    for (const BatchStep& step : batchSteps) {
        if (step.count == 0) {
            if (batched) glUniform1i(batchedLocation, 0);
            batched = false;
            DrawTileMap(step.entity);
            continue;
        }
        if (!batched) glUniform1i(batchedLocation, 1);
        batched = true;
        if (step.texture != boundTexture) {
            boundTexture = step.texture;
            glBindTexture(GL_TEXTURE_2D, boundTexture);
        }
        PointInstanceAttributes(step.first);
        glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(step.count));
    }
    if (batched) glUniform1i(batchedLocation, 0);
    // Single draws read instance 0; keep it inside the buffer whatever its size next frame.
    PointInstanceAttributes(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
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
    glBindTexture(GL_TEXTURE_2D, 0);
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

void GraphicsSystem::BindSpriteTexture(SpriteComponent& sprite) {
    LoadMissingTexture(sprite);
    if (sprite.texture.id == boundTexture) return;
    boundTexture = sprite.texture.id;
    glBindTexture(GL_TEXTURE_2D, boundTexture);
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

void GraphicsSystem::DrawSprite(Entity entity) {
    EcsWorld& world = World();
    auto& sprite = world.GetComponent<SpriteComponent>(entity);
    if (!sprite.active) return;
    const auto& transform = world.GetComponent<TransformComponent>(entity);
    const float mirror = IsCharacter(entity) ? ControlledCharacter::Instance().facing : 1.f;
    DrawQuad(objectUniforms, sprite, ModelMatrix(transform, mirror));
}

void GraphicsSystem::DrawQuad(const SpriteUniforms& uniforms, SpriteComponent& sprite, const glm::mat4& model) {
    BindSpriteTexture(sprite);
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

void GraphicsSystem::DrawTileMap(Entity entity) {
    EcsWorld& world = World();
    auto& sprite = world.GetComponent<SpriteComponent>(entity);
    if (!sprite.active) return;
    const auto& transform = world.GetComponent<TransformComponent>(entity);
    const auto& tileMap = world.GetComponent<TileMapComponent>(entity);
    BindSpriteTexture(sprite);
    SetVec2(objectUniforms.uvScale, tileMap.tileUVSize, heldUvScale);
    SetVec4(objectUniforms.colourFilter, sprite.colour);
    // Tile positions are world positions; only the transform's rotation and scale apply.
    TransformComponent placed = transform;
    for (const Tile& tile : tileMap.tiles) {
        placed.position = {tile.x, tile.y};
        const glm::mat4 model = ModelMatrix(placed, 1.f);
        SetVec2(objectUniforms.uvOffset, {tile.uMin, tile.vMin}, heldUvOffset);
        glUniformMatrix4fv(objectUniforms.transform, 1, GL_FALSE, glm::value_ptr(model));
        holdsValues = true;
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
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

void GraphicsSystem::ScreenPass() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // From here on depth testing stays off: drawing order alone decides what covers what.
    glDisable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(screenProgram);
    glBindVertexArray(screenVertexArray);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frameTexture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

void GraphicsSystem::Shutdown() {}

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
