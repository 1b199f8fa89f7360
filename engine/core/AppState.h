#pragma once
// Process-wide application state: configuration, frame timing and the view projection.
#include <atomic>
#include <cstdint>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace Vantor {

// Values read from Resources/Config.json.
struct AppConfig {
    std::string title;
    std::int32_t fps = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t flags = 0;
    bool sound = true;
    std::uint8_t byte = 0;
};

constexpr float WORLD_VIEW_WIDTH = 2000.0f;
constexpr float MAX_ACCUMULATED_TIME = 0.2f;

struct AppState {
    float timeScale = 1.0f;
    std::int32_t frameSteps = 0;
    std::int64_t frameStartStamp = 0;  // nanoseconds
    std::int64_t frameEndStamp = 0;    // nanoseconds
    float accumulator = 0.0f;
    // Cleared by the window, the menus or a signal handler; read once per frame.
    std::atomic<bool> running{true};
    AppConfig config;
    glm::mat4 projection{1.0f};
    bool vsyncEnabled = false;
    float viewHalfWidth = 0.0f;
    float viewHalfHeight = 0.0f;
    float aspectRatio = 0.0f;
    bool windowFocused = true;
    // The debug keys (jump to a spot or an ending, endless teleports) answer only with this set
    // (--cheats) or with the editor on: one stray key must not end a player's game.
    bool cheatsEnabled = false;
    // The window's drawable size in pixels, read once per frame; (0, 0) without a window.
    glm::vec2 windowSize{0.f, 0.f};
};

extern AppState appState;
// Length of one fixed step, 1/60 s.
extern float FIXED_DT;
// Measured length of the previous frame, seconds.
extern float frameDelta;
// Index of the fixed step being run within the current frame.
extern std::int32_t stepIndex;

// Whole microseconds between two clock stamps, as seconds.
float MeasureFrameDelta(std::int64_t startNs, std::int64_t endNs);

// Adds `delta` to the accumulator, clamps it to 0.2 s and turns it into fixed steps;
// the remainder stays for the next frame. Returns the number of steps (at most 12).
std::int32_t AccumulateSteps(AppState& state, float delta);

// Recomputes the view half extents and the orthographic projection for a camera zoom.
void UpdateProjection(AppState& state, float zoom);

}  // namespace Vantor
