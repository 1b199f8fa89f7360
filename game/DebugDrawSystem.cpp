/*
 * Draws box and circle colliders and velocities as separate GL line segments, each made by
 * rewriting the positions in one two-vertex buffer. Init creates that buffer and sets `ready`,
 * without which DrawDebug does nothing. DrawDebug uploads the matrices, and then, if Receive has
 * switched `debugEnabled` on, selects the program and calls DrawOutlines for the system's
 * entities. DrawOutlines binds the geometry that DrawLine and DrawCircle rely on. The colour is a
 * uniform, so it holds from one SetColour to the next.
 */
#include "DebugDrawSystem.h"

#include <cmath>

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/GlContext.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/ShaderManager.h"
#include "engine/graphics/UIComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/CircleCollider2DComponent.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/RigidbodyComponent.h"

namespace Vantor {

namespace {

// Two vertices of position (3) and colour (4); only the x and y of the positions change.
constexpr float LINE_VERTICES[] = {
    0.5f, 0.5f, 0.f, 1.f, 0.f, 0.f, 1.f, 0.5f, -0.5f, 0.f, 0.f, 1.f, 0.f, 1.f,
};
// 28 bytes; also the offset at which DrawLine finds the second vertex.
constexpr GLsizei LINE_STRIDE = 7 * sizeof(float);

}  // namespace

void DebugDrawSystem::Init() {
    ListenToEvents();
    // DrawOutlines reads the rigidbody and transform without checking for them, because this
    // signature demands both. The box and circle are not in it and are checked there.
    World().SetSystemSignature<DebugDrawSystem>(MakeSignature<ColliderComponent, RigidbodyComponent, TransformComponent>());
    // The outline program is built when the outlines are first shown; a shader table
    // released since the last Init holds it no more.
    program = 0;
    // GL silently ignores a uniform set at location -1.
    colourFilterLocation = -1;
    auto graphics = World().GetSystem<GraphicsSystem>();
    // Returning here leaves `ready` as it was, false on a first Init. WriteMatrices uses the
    // graphics system without a null check and relies on this test.
    if (!graphics || !graphics->IsReady() || !GlReady()) return;

    matricesBuffer = graphics->GetMatricesBuffer();

    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Dynamic, since DrawLine overwrites the positions for each segment.
    glBufferData(GL_ARRAY_BUFFER, sizeof(LINE_VERTICES), LINE_VERTICES, GL_DYNAMIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, LINE_STRIDE, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, LINE_STRIDE, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(1);
    // The vertex array recorded the buffer in the glVertexAttribPointer calls, so unbinding it
    // here does not detach it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    ready = true;
}

void DebugDrawSystem::WriteMatrices() {
    const glm::mat4 view = World().GetSystem<GraphicsSystem>()->CameraView();
    glBindBuffer(GL_UNIFORM_BUFFER, matricesBuffer);
    // A 4x4 float matrix takes 64 bytes: the projection fills bytes 0 to 63 and the view 64 to
    // 127. The order must match the "Matrices" block in the shaders.
    glBufferSubData(GL_UNIFORM_BUFFER, 0, 64, glm::value_ptr(appState.projection));
    glBufferSubData(GL_UNIFORM_BUFFER, 64, 64, glm::value_ptr(view));
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

void DebugDrawSystem::DrawDebug() {
    if (!ready) return;
    // Must stay ahead of the `debugEnabled` test, or the programs sharing the buffer would keep
    // stale matrices while the outlines are off.
    WriteMatrices();
    if (!debugEnabled) return;
    glUseProgram(OutlineProgram());
    for (Entity entity : entities) {
        if (entity == 0 || World().HasComponent<UIComponent>(entity)) continue;
        DrawOutlines(entity);
    }
    glUseProgram(0);
}

// Zero means not looked up yet, so the block binding and the uniform location are set up once per
// program.
std::uint32_t DebugDrawSystem::OutlineProgram() {
    if (program) return program;
    program = ShaderManager::Instance().GetShader("Debug Shader");
    const GLuint block = glGetUniformBlockIndex(program, "Matrices");
    // GL reports an error when asked to bind an invalid block index, hence the test.
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, 0);
    colourFilterLocation = glGetUniformLocation(program, "colourFilter");
    return program;
}

// glUniform4fv acts on the program in use, so glUseProgram must come first.
void DebugDrawSystem::SetColour(const glm::vec4& colour) {
    glUniform4fv(colourFilterLocation, 1, glm::value_ptr(colour));
}

void DebugDrawSystem::DrawLine(glm::vec2 a, glm::vec2 b) {
    // Writes 8 bytes, x and y, at offsets 0 and 28; each vertex keeps its z and colour.
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(a), glm::value_ptr(a));
    glBufferSubData(GL_ARRAY_BUFFER, LINE_STRIDE, sizeof(b), glm::value_ptr(b));
    glDrawArrays(GL_LINES, 0, 2);
}

void DebugDrawSystem::DrawOutlines(Entity entity) {
    EcsWorld& world = World();
    glBindVertexArray(vertexArray);
    // Binding a vertex array does not bind GL_ARRAY_BUFFER, which glBufferSubData in DrawLine
    // writes to, so both binds are needed.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    if (world.HasComponent<BoxCollider2DComponent>(entity)) {
        const auto& box = world.GetComponent<BoxCollider2DComponent>(entity);
        const bool trigger = box.state == TRIGGER;
        SetColour(box.collided ? (trigger ? TRIGGER_HIT : SOLID_HIT) : (trigger ? TRIGGER_IDLE : SOLID_IDLE));
        const glm::vec2 min = box.aabb.min, max = box.aabb.max;
        DrawLine({min.x, max.y}, {max.x, max.y});
        DrawLine({min.x, min.y}, {max.x, min.y});
        DrawLine({min.x, max.y}, {min.x, min.y});
        DrawLine({max.x, max.y}, {max.x, min.y});
    }
    if (world.HasComponent<CircleCollider2DComponent>(entity)) {
        const auto& collider = world.GetComponent<CircleCollider2DComponent>(entity);
        SetColour(collider.collided ? SOLID_HIT : SOLID_IDLE);
        DrawCircle(collider.circle.center, collider.circle.radius);
    }
    const auto& body = world.GetComponent<RigidbodyComponent>(entity);
    if (!body.isStatic) {
        // Drawn in the last colour set.
        const glm::vec2 position = world.GetComponent<TransformComponent>(entity).position;
        // The line is 0.3 of the velocity: (100, 0) reaches 30 units to the right of the position.
        DrawLine(position, position + body.velocity * 0.3f);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

// 32 segments; each point turns the previous direction by a 32nd of a turn.
void DebugDrawSystem::DrawCircle(glm::vec2 centre, float radius) {
    constexpr int SEGMENTS = 32;
    // Pi / 16 is 11.25 degrees, and 32 such steps make 360. Sine and cosine are taken once and
    // reused for each step.
    const float angle = 3.14159f / 16.f;
    const float cosine = std::cos(angle), sine = std::sin(angle);
    glm::vec2 direction{1.f, 0.f};
    glm::vec2 previous = centre + direction * radius;
    for (int i = 0; i < SEGMENTS; ++i) {
        // Both components are computed from the old direction before it is assigned; updating x
        // first would spoil y. The first step turns (1, 0) into about (0.981, 0.195).
        direction = {direction.x * cosine - direction.y * sine, direction.x * sine + direction.y * cosine};
        const glm::vec2 next = centre + direction * radius;
        DrawLine(previous, next);
        previous = next;
    }
}

void DebugDrawSystem::Update() {}

void DebugDrawSystem::Shutdown() {}

// F3 on its own switches the outlines on and off.
void DebugDrawSystem::Receive(Event& event) {
    // A combined key event is turned away by its class, even when its type is EV_KEY_TRIGGERED.
    if (event.GetEventType() != EV_KEY_TRIGGERED || dynamic_cast<KeyTriggeredCombinedEvent*>(&event)) return;
    auto* key = dynamic_cast<KeyTriggeredEvent*>(&event);
    if (key && key->GetKeyCode() == KEY_F3) debugEnabled = !debugEnabled;
}

}  // namespace Vantor
