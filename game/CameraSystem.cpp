/*
 * Moves the shared CameraState once per fixed step. Update advances the shake, then either eases
 * the camera towards the entity FindTarget picks or, with following off, places it at a remembered
 * base plus the shake offset. Events arrive apart from that step: a shake event only sets the
 * strength that later steps use up, while editor keys change the camera directly. Init must run
 * first, as it subscribes to events and sets the system's signature.
 */
#include "CameraSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Random.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/ViewArea.h"
#include "game/CameraComponent.h"

namespace Vantor {

namespace {
// Differences of this many units or less do not move the camera.
constexpr float FOLLOW_DEAD_ZONE = 2.5f;
// The camera catches up with a falling target four times faster than with a rising one.
constexpr float FALL_CATCH_UP = 3.f;
constexpr float RISE_CATCH_UP = 0.75f;
constexpr float SHAKE_DECAY = 0.9f;
constexpr float ROLL_SCALE = 0.005f;
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
constexpr std::int32_t FULL_TURN_DEGREES = 360;
constexpr std::int32_t RANDOM_WORD_MAX = 32767;
// Half of RANDOM_WORD_MAX: a random word divided by it, minus 1, lies in [-1, 1].
constexpr float RANDOM_WORD_HALF = 16383.5f;
constexpr float EDITOR_PAN_PER_STEP = 10.f;
constexpr float EDITOR_ZOOM_STEP = 0.01f;
// F1 stops here: a zoom of 0 or less gives an empty or mirrored projection.
constexpr float EDITOR_MIN_ZOOM = 0.01f;

// The target clamped to the bounds, first to the maximum, then to the minimum.
float Clamp(float value, float low, float high) { return std::max(std::min(value, high), low); }

bool Contains(const AABB& box, glm::vec2 point) {
    return point.x >= box.min.x && point.x <= box.max.x && point.y >= box.min.y && point.y <= box.max.y;
}
}  // namespace

void CameraSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<CameraSystem>(MakeSignature<CameraComponent, TransformComponent>());
    CameraState& camera = CameraState::Instance();
    // The camera's front must not be parallel to worldUp: their cross product would be zero and
    // could not be normalized.
    right = glm::normalize(glm::cross(camera.front, worldUp));
    camera.up = glm::normalize(glm::cross(right, camera.front));
    shakeAngle = RandomWord() % FULL_TURN_DEGREES;
}

std::int32_t CameraSystem::RandomWord() {
    static_assert(Random::RANDOM_MAX == RANDOM_WORD_MAX);
    return Random::Instance().Draw();
}

void CameraSystem::Update() {
    CameraState& camera = CameraState::Instance();
    // Copied before this step's movement, so shake mode starts from where the camera stood before
    // its last follow step.
    if (followEnabled) basePosition = camera.position;
    // Ticked ahead of the return below, so a shake keeps fading while the game is not playing or
    // the editor steers.
    TickShake(camera);
    if (editorCameraEnabled || !World().Systems().IsPlaying()) return;
    const Entity target = FindTarget();
    if (target == NO_ENTITY) return;
    if (followEnabled) {
        Follow(camera, target);
    } else {
        camera.position = basePosition + shakeOffset;
        camera.depth = 0;
    }
}

void CameraSystem::TickShake(CameraState& camera) {
    shakeTimer += FIXED_DT;
    // The timer also runs between shakes, so after a quiet spell a new shake acts on the next tick
    // instead of waiting out the interval.
    if (shakeTimer <= shakeInterval || shakeMagnitude <= 0.f) return;
    shakeTimer = 0.f;
    shakeMagnitude *= SHAKE_DECAY;
    // Adds 90 for a range of 180. Taken as radians, that turns the direction by about 117 degrees,
    // so successive offsets jump around the base.
    shakeAngle += shakeRange / 2;
    const float r = static_cast<float>(RandomWord()) / RANDOM_WORD_HALF - 1.f;
    // With a range of 180 and a strength of 10, just decayed to 9, the roll is at most 18 * 9 *
    // 0.005 = 0.81 degrees, about 0.014 radians.
    camera.shakeRoll = static_cast<float>(shakeRange / 10) * shakeMagnitude * r * ROLL_SCALE * DEGREES_TO_RADIANS;
    const float angle = static_cast<float>(shakeAngle);
    shakeOffset = {std::sin(angle) * shakeMagnitude, std::cos(angle) * shakeMagnitude};
}

Entity CameraSystem::FindTarget() const {
    EcsWorld& world = World();
    for (Entity entity : entities)
        if (world.GetComponent<CameraComponent>(entity).cameraActive) return entity;
    return NO_ENTITY;
}

void CameraSystem::Follow(CameraState& camera, Entity target) const {
    EcsWorld& world = World();
    const glm::vec2 p = world.GetComponent<TransformComponent>(target).position;
    const glm::vec2 offset = world.GetComponent<CameraComponent>(target).offset;
    // The offset is added after the clamp, so it can carry the camera past the bounds: target x
    // 2000, maximum 1600 and offset 100 aim at 1700.
    const float dx = Clamp(p.x, camera.minBounds.x, camera.maxBounds.x) - camera.position.x + offset.x;
    const float dy = Clamp(p.y, camera.minBounds.y, camera.maxBounds.y) - camera.position.y + offset.y;
    // The fraction is dropped: a dx of 10.7 counts as 10 and, at followSpeed 1.6, moves the camera
    // at 16 units per second.
    if (std::abs(dx) > FOLLOW_DEAD_ZONE) camera.position.x += std::trunc(dx) * followSpeed * FIXED_DT;
    if (std::abs(dy) > FOLLOW_DEAD_ZONE)
        camera.position.y += std::trunc(dy) * followSpeed * (dy < 0.f ? FALL_CATCH_UP : RISE_CATCH_UP) * FIXED_DT;
}

void CameraSystem::Receive(Event& event) {
    switch (event.GetEventType()) {
    case EV_KEY_PRESSED:
        SteerByKey(static_cast<KeyPressEvent&>(event).keyCode);
        break;
    case EV_CAMERA_SHAKE:
        // Replaces the strength of a shake still running; strengths do not add up.
        shakeMagnitude = static_cast<CameraShakeEvent&>(event).strength;
        break;
    default:  // key triggers are read and ignored
        break;
    }
}

// Each held key acts once per frame, by as many pan steps as the frame has fixed steps.
void CameraSystem::SteerByKey(std::int32_t key) {
    if (!appState.windowFocused || !World().Systems().editorEnabled) return;
    CameraState& camera = CameraState::Instance();
    const float pan = EDITOR_PAN_PER_STEP * static_cast<float>(appState.frameSteps);
    switch (key) {
    case KEY_LEFT: camera.position.x -= pan; break;
    case KEY_RIGHT: camera.position.x += pan; break;
    case KEY_UP: camera.position.y += pan; break;
    case KEY_DOWN: camera.position.y -= pan; break;
    case KEY_F1:
        if (camera.zoom - EDITOR_ZOOM_STEP >= EDITOR_MIN_ZOOM) camera.zoom -= EDITOR_ZOOM_STEP;
        break;
    case KEY_F2: camera.zoom += EDITOR_ZOOM_STEP; break;
    case KEY_MMB: {
        const ViewArea& view = ViewArea::Instance();
        if (!Contains(view.bounds, view.cursorWorld)) break;
        camera.position = view.cursorWorld;
        camera.depth = 0;
        break;
    }
    default: break;
    }
}

}  // namespace Vantor
