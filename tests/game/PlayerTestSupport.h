#pragma once
// Plays the test levels of tests/data/player through the real systems: a registered world inside a
// scratch copy of the resources the player needs, input from a script, one fixed step per
// frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/InputManager.h"
#include "engine/core/SoundRequests.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/ViewArea.h"
#include "engine/physics/ForceManager.h"
#include "engine/physics/PlayerControllerComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "game/MenuControllerSystem.h"
#include "game/PlayerControllerSystem.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"
#include "platform/ScriptedInput.h"
#include "tests/support/TestWorld.h"

namespace Vantor::Testing {

// The test levels of tests/data/player go into the scratch resources under numbered names,
// so their souls are tallied under a level number.
inline const std::string ABILITIES = "Level 31.json";
inline const std::string COURSE = "Level 32.json";

// Every level load makes the menus first (the slots made at load); the level's own entities
// follow.
inline constexpr Entity FIRST_LEVEL_ENTITY = MenuControllerSystem::MADE_AT_LOAD;

// The entities of the abilities level, in file order.
enum AbilitiesEntity : Entity {
    CHARACTER = FIRST_LEVEL_ENTITY,
    FLOOR,
    STEP,
    WALL,
    TRIGGER_BOX,
    SOUL,
    CREATURE,
    LIGHT_PLATFORM,
    DARK_PLATFORM,
};

class PlayerScenario : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "vantor-player-XXXXXX").string();
        root = mkdtemp(pattern.data());
        const fs::path source = fs::path(VANTOR_SOURCE_DIR) / "Resources";
        fs::create_directories(root / "Resources/Levels");
        fs::copy(source / "Archetypes", root / "Resources/Archetypes");
        fs::copy(source / "Assets", root / "Resources/Assets");
        fs::copy(source / "LevelRoles.json", root / "Resources/LevelRoles.json");
        const fs::path levels = fs::path(VANTOR_SOURCE_DIR) / "tests/data/player";
        fs::copy(levels / "PlayerAbilities.json", root / "Resources/Levels" / ABILITIES);
        fs::copy(levels / "PlayerCourse.json", root / "Resources/Levels" / COURSE);
        previous = fs::current_path();
        fs::current_path(root);

        SetUpTestWorld();
        status() = PlayerStatus{};
        ControlledCharacter::Instance() = ControlledCharacter{};
        CameraState::Instance() = CameraState{};
        ViewArea::Instance().cursorWorld = {0.f, 0.f};
        ForceManager::Instance().Clear();
        SoundRequests::Instance().Clear();
        appState.windowSize = {0.f, 0.f};
        SceneManager::Instance().objectFactory.LoadArchetypes();
        player = World().GetSystem<PlayerControllerSystem>().get();
    }

    void TearDown() override {
        World().GetSystem<InputManager>()->SetDevice(nullptr);
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
    }

    static PlayerStatus& status() { return PlayerStatus::Instance(); }

    // Loads a test level with the abilities unlocked, lets the character settle on its
    // ground, and starts the input script's frame count at 0.
    void Load(const std::string& level, int settleFrames = 30) {
        ASSERT_TRUE(SceneManager::Instance().LoadLevel(level));
        status().abilitiesUnlocked = true;
        Script("");
        Frames(settleFrames);
        frame = 0;
    }

    // Input for the next frames, in the input file's form (frames counted from now).
    void Script(const std::string& text) {
        std::istringstream in(text);
        std::string error;
        script = ScriptedInput::Parse(in, "test script", error);
        ASSERT_TRUE(script) << error;
        World().GetSystem<InputManager>()->SetDevice(&*script);
        frame = 0;
    }

    // Runs whole frames as the application does: input, one fixed step, deletions.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            if (script) script->AdvanceTo(frame);
            frameDelta = FIXED_DT;
            appState.frameSteps = AccumulateSteps(appState, FIXED_DT);
            World().Systems().Update();
            World().ProcessEntityDeletions();
            ++frame;
        }
    }

    static TransformComponent& Transform(Entity entity) { return World().GetComponent<TransformComponent>(entity); }
    static PlayerControllerComponent& Controller() {
        return World().GetComponent<PlayerControllerComponent>(CHARACTER);
    }
    static RigidbodyComponent& Body(Entity entity) { return World().GetComponent<RigidbodyComponent>(entity); }
    static glm::vec2 Position(Entity entity) { return Transform(entity).position; }
    static std::string LastSound() { return SoundRequests::Instance().Last().path; }
    // Aims from the character towards a point `direction` away.
    static void AimAlong(glm::vec2 direction) { ViewArea::Instance().cursorWorld = Position(CHARACTER) + direction; }

    PlayerControllerSystem* player = nullptr;
    std::optional<ScriptedInput> script;
    std::int64_t frame = 0;

private:
    std::filesystem::path root;
    std::filesystem::path previous;
};

}  // namespace Vantor::Testing
