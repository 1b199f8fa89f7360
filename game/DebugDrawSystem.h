#pragma once
// Collider outlines and velocity lines over the scene, while `debugEnabled` is set (F3).
// Every frame, whether enabled or not, it also writes the projection and the camera view
// into the shared "Matrices" buffer that the sprite, marker, text and line programs read.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/System.h"

namespace Vantor {

class DebugDrawSystem : public ListeningSystem {
public:
    DebugDrawSystem() : ListeningSystem(DEBUG_DRAW_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;

    // Called by the graphics system every frame.
    void DrawDebug();

    bool debugEnabled = false;

    // Outline colours.
    static constexpr glm::vec4 TRIGGER_HIT{0.196f, 0.804f, 0.196f, 1.f};
    static constexpr glm::vec4 SOLID_HIT{1.f, 0.411f, 0.705f, 1.f};
    static constexpr glm::vec4 TRIGGER_IDLE{0.f, 1.f, 1.f, 1.f};
    static constexpr glm::vec4 SOLID_IDLE{1.f, 0.5f, 0.2f, 1.f};

private:
    void WriteMatrices();
    // The line program, built and read on its first use.
    std::uint32_t OutlineProgram();
    void DrawOutlines(Entity entity);
    // Draws the segment a-b; the line geometry must be bound.
    void DrawLine(glm::vec2 a, glm::vec2 b);
    void DrawCircle(glm::vec2 centre, float radius);
    void SetColour(const glm::vec4& colour);

    bool ready = false;
    std::uint32_t vertexArray = 0, vertexBuffer = 0;
    std::uint32_t program = 0;
    std::uint32_t matricesBuffer = 0;
    std::int32_t colourFilterLocation = -1;
};

}  // namespace Vantor
