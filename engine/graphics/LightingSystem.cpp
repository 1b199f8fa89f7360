/*
 * Feeds the scene's point lights to the object program as uniforms and, while the game is not
 * running, draws a marker quad at each light. DrawLights is the entry point for a frame: it draws
 * the markers, then sends the lights and records in lightsSent whether one was near the view.
 * Sending also gathers litArea, the world box the nearby lights cover. The view rectangle must
 * already be set for the frame, and the graphics system must be ready before Init runs, or nothing
 * is ever drawn or sent.
 */
#include "LightingSystem.h"

#include <algorithm>

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/GlContext.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/LightComponent.h"
#include "engine/graphics/ShaderManager.h"
#include "engine/graphics/ViewArea.h"

namespace Vantor {

void LightingSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<LightingSystem>(MakeSignature<LightComponent, TransformComponent>());
    auto graphics = World().GetSystem<GraphicsSystem>();
    if (!graphics || !graphics->IsReady() || !GlReady()) return;

    lightingProgram = ShaderManager::Instance().GetShader("Lighting Shader");
    const GLuint block = glGetUniformBlockIndex(lightingProgram, "Matrices");
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(lightingProgram, block, 0);
    transformLocation = glGetUniformLocation(lightingProgram, "transform");
    // These names and the uniform locations are taken once, so they hold only as long as the
    // graphics system keeps the same program and buffer.
    objectProgram = graphics->GetObjectProgram();
    matricesBuffer = graphics->GetMatricesBuffer();
    numLightsLocation = glGetUniformLocation(objectProgram, "numLights");
    quad = CreateSpriteQuad();
    ready = true;
}

void LightingSystem::DrawLights() {
    // Cleared first so that an early return can't leave the previous frame's answer standing.
    lightsSent = false;
    if (!ready || entities.empty()) return;
    DrawMarkers();
    lightsSent = SendLights();
}

void LightingSystem::DrawMarkers() {
    EcsWorld& world = World();
    if (world.Systems().Mode().Running()) return;
    glUseProgram(lightingProgram);
    glBindVertexArray(quad.vertexArray);
    glBindBuffer(GL_UNIFORM_BUFFER, matricesBuffer);
    for (Entity entity : entities) {
        const auto& transform = world.GetComponent<TransformComponent>(entity);
        // The rotation is multiplied in after the translation, so the quad turns about its own
        // origin and is then moved to the light. The entity's scale is not used.
        glm::mat4 model = glm::translate(glm::mat4(1.f), glm::vec3(transform.position, 1.f));
        model = glm::rotate(model, transform.rotation, glm::vec3(0.f, 0.f, 1.f));
        glUniformMatrix4fv(transformLocation, 1, GL_FALSE, glm::value_ptr(model));
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    }
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    glUseProgram(0);
    glBindVertexArray(0);
}

// Looks up locations on first use and keeps them, with names such as "light[2].radius". SendLights
// asks for the highest index first, so its first call fills every slot it needs and the rest are
// plain lookups.
const LightingSystem::LightUniforms& LightingSystem::UniformsFor(int index) {
    while (static_cast<int>(uniformCache.size()) <= index) {
        const std::string prefix = "light[" + std::to_string(uniformCache.size()) + "]";
        const auto location = [&](const char* member) {
            return glGetUniformLocation(objectProgram, (prefix + member).c_str());
        };
        uniformCache.push_back({location(".position"), location(".ambient"), location(".specular"), location(".radius"),
                                location(".tint")});
    }
    return uniformCache[static_cast<size_t>(index)];
}

bool LightingSystem::SendLights() {
    EcsWorld& world = World();
    // The frame's view rectangle, set when the draw order was built.
    AABB reach = ViewArea::Instance().bounds;
    reach.min -= glm::vec2(VIEW_MARGIN);
    reach.max += glm::vec2(VIEW_MARGIN);

    // Slots are filled from the last down: with three lights the first entity goes to light[2] and
    // the last to light[0].
    int index = static_cast<int>(entities.size());
    bool anyInReach = false;
    glUseProgram(objectProgram);
    glUniform1i(numLightsLocation, index);
    for (Entity entity : entities) {
        --index;
        const LightUniforms& uniforms = UniformsFor(index);
        const glm::vec2 position = world.GetComponent<TransformComponent>(entity).position;
        const bool inReach = position.x >= reach.min.x && position.x <= reach.max.x && position.y >= reach.min.y &&
                             position.y <= reach.max.y;
        // numLights counts this light too, so its slot must still be written: uniforms keep their
        // values between frames, and an old light would go on shining there. Zeros blank the slot.
        if (!inReach) {
            glUniform3f(uniforms.position, 0.f, 0.f, 1.f);
            glUniform1f(uniforms.ambient, 0.f);
            glUniform1f(uniforms.specular, 0.f);
            glUniform1f(uniforms.radius, 0.f);
            glUniform4f(uniforms.tint, 0.f, 0.f, 0.f, 0.f);
            continue;
        }
        const auto& light = world.GetComponent<LightComponent>(entity);
        // The flag is still false for the first light in reach, which makes the box start afresh
        // instead of growing last frame's.
        AddToLitArea(position, light.radius, anyInReach);
        anyInReach = true;
        glUniform3f(uniforms.position, position.x, position.y, 1.f);
        glUniform1f(uniforms.ambient, light.ambientFactor);
        glUniform1f(uniforms.specular, light.specularFactor);
        glUniform1f(uniforms.radius, light.radius);
        glUniform4fv(uniforms.tint, 1, glm::value_ptr(light.tint));
    }
    glUseProgram(0);
    return anyInReach;
}

// A negative radius counts as zero, so min never exceeds max. A light at (10, 0) with radius 5
// gives the box (5, -5) to (15, 5); adding one at (20, 0) with radius 2 stretches it to (22, 5).
// With no light in reach this isn't called and litArea keeps its old value.
void LightingSystem::AddToLitArea(glm::vec2 position, float radius, bool grow) {
    const glm::vec2 reach(std::max(radius, 0.f));
    if (!grow) {
        litArea.min = position - reach;
        litArea.max = position + reach;
        return;
    }
    litArea.min = glm::min(litArea.min, position - reach);
    litArea.max = glm::max(litArea.max, position + reach);
}

void LightingSystem::Update() {}

void LightingSystem::Shutdown() {}

void LightingSystem::Receive(Event&) {}

}  // namespace Vantor
