#pragma once
// Scenes for the camera and soul tests: a registered world in a scratch folder whose level
// folder also holds the levels of tests/data/camera_souls, and a frame that runs the real
// systems in the frame loop's order.
#include <filesystem>
#include <memory>

#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/CollisionManager.h"
#include "engine/physics/ForceManager.h"
#include "game/CameraSystem.h"
#include "game/SoulSystem.h"
#include "tests/serialization/SceneTestSupport.h"

namespace Vantor::Testing {

// Level 3: a floor (entity 0), the character with the active camera (1) and five souls
// (2 to 6); camera bounds x -500..500, y -300..300; start (0, 50).
// Level 4: the floor and the character, no souls; bounds x -2000..2000, y -1000..1000;
// start (-300, 20).
constexpr Entity FLOOR = 0;
constexpr Entity CHARACTER = 1;
constexpr Entity FIRST_SOUL = 2;
constexpr int SOULS_IN_LEVEL_3 = 5;

class CameraSoulsTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        camera = world.GetSystem<CameraSystem>();
        souls = world.GetSystem<SoulSystem>();
        namespace fs = std::filesystem;
        for (const auto& level : fs::directory_iterator(fs::path(VANTOR_SOURCE_DIR) / "tests/data/camera_souls"))
            fs::copy(level.path(), scratch.root / "Resources/Levels" / level.path().filename(),
                     fs::copy_options::overwrite_existing);
        CollisionManager::Instance().Clear();
        ForceManager::Instance().Clear();
        ControlledCharacter::Instance() = ControlledCharacter{};
        camera->followEnabled = true;
        camera->editorCameraEnabled = false;
        camera->shakeMagnitude = 0.f;
        camera->shakeTimer = 0.f;
        camera->shakeOffset = {0.f, 0.f};
        appState.aspectRatio = 0.5625f;
    }

    // One frame of the loop with one fixed step: the systems, the deletions, the projection.
    void Frame() {
        appState.frameSteps = 1;
        world.Systems().Update();
        world.ProcessEntityDeletions();
        UpdateProjection(appState, CameraState::Instance().zoom);
    }

    glm::vec2& PositionOf(Entity entity) { return world.GetComponent<TransformComponent>(entity).position; }

    // Set once the systems are registered.
    std::shared_ptr<CameraSystem> camera;
    std::shared_ptr<SoulSystem> souls;
    CameraState& view = CameraState::Instance();
    PlayerStatus& player = PlayerStatus::Instance();
};

}  // namespace Vantor::Testing
