#pragma once
// Point lights. The light pass hands every light to the object program as "numLights" and
// the "light[i]" array (the sprites of the next frame are shaded with them) and, while the
// game is stopped, draws a marker where each light stands.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/AABB.h"
#include "engine/core/System.h"
#include "engine/graphics/SpriteQuad.h"

namespace Vantor {

class LightingSystem : public ListeningSystem {
public:
    LightingSystem() : ListeningSystem(LIGHTING_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override;
    void Receive(Event& event) override;

    // The light pass, called by the graphics system once per frame.
    void DrawLights();
    // Whether the last light pass handed lights in reach of the view to the object program,
    // which then shades the next frame's sprites with them; otherwise the unlit program
    // draws them.
    bool LightsSent() const { return lightsSent; }
    // The world rectangle the sent lights reach (the union of their circles' bounds):
    // outside it the lit program draws exactly what the unlit one draws.
    const AABB& LitArea() const { return litArea; }

    // Lights farther than this outside the view are sent switched off (their index stays).
    static constexpr float VIEW_MARGIN = 200.f;

private:
    void DrawMarkers();
    // Light i of the array: entities in ascending order get n - 1 down to 0. Returns whether
    // any light is in reach of the view: when none is, every light is sent switched off and
    // the unlit program draws the same picture for much less (the light loop runs for every
    // fragment, which a software renderer pays for dearly).
    bool SendLights();
    // Sets (or, with `grow`, widens) litArea to hold a light's circle.
    void AddToLitArea(glm::vec2 position, float radius, bool grow);
    // Uniform locations of "light[i].<member>", looked up once per index.
    struct LightUniforms {
        std::int32_t position, ambient, specular, radius, tint;
    };
    const LightUniforms& UniformsFor(int index);

    bool ready = false;
    bool lightsSent = false;
    AABB litArea;
    QuadBuffers quad;
    std::uint32_t lightingProgram = 0;
    std::uint32_t objectProgram = 0;
    std::uint32_t matricesBuffer = 0;
    std::int32_t transformLocation = -1;
    std::int32_t numLightsLocation = -1;
    std::vector<LightUniforms> uniformCache;
};

}  // namespace Vantor
