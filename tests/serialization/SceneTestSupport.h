#pragma once
// A registered world in a scratch folder: the test runs inside a temporary directory holding a
// copy of the Resources files the scene layer reads (prefabs, level list, fixture levels), so
// saves never touch the repository.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/CameraState.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"
#include "tests/support/TestWorld.h"

namespace Vantor::Testing {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Records every ParentSetEvent (parent, child) while still delivering each event to the
// systems as before: the listener table is rebuilt with a recording wrapper for id 23.
using ParentLog = std::vector<std::pair<Entity, Entity>>;
inline std::shared_ptr<ParentLog> RecordParentEvents() {
    auto log = std::make_shared<ParentLog>();
    EventDispatcher& dispatcher = EventDispatcher::Instance();
    dispatcher.ClearListeners();
    for (int id = 0; id < SYSTEM_COUNT; ++id) {
        auto* listener = dynamic_cast<EventListener*>(World().Systems().GetSystemById(id));
        if (!listener) continue;
        dispatcher.AddListener(id, [listener, id, log](Event& event) {
            if (id == PARENT_CHILD_SYSTEM && event.GetEventType() == EV_PARENT_SET) {
                const auto& set = static_cast<const ParentSetEvent&>(event);
                log->emplace_back(set.entity, set.child);
            }
            listener->Receive(event);
        });
    }
    return log;
}

class ScratchResources {
public:
    ScratchResources() {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "vantor-scene-XXXXXX").string();
        root = mkdtemp(pattern.data());
        const fs::path source = fs::path(VANTOR_SOURCE_DIR) / "Resources";
        fs::create_directories(root / "Resources/Levels");
        fs::copy(source / "Archetypes", root / "Resources/Archetypes");
        fs::copy(source / "Assets", root / "Resources/Assets");
        fs::copy(source / "Levels.json", root / "Resources/Levels.json");
        fs::copy(source / "LevelRoles.json", root / "Resources/LevelRoles.json");
        for (const auto& fixture : fs::directory_iterator(fs::path(VANTOR_SOURCE_DIR) / "tests/serialization/data"))
            fs::copy(fixture.path(), root / "Resources/Levels" / fixture.path().filename());
        // A one-level list of its own, so the game's level list can grow without changing
        // what these tests read.
        std::ofstream(root / "Resources/Levels.json") << "{\n    \"Files\": \"Level 1.json;\"\n}";
        previous = fs::current_path();
        fs::current_path(root);
    }
    ~ScratchResources() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
    }

    std::filesystem::path root;

private:
    std::filesystem::path previous;
};

// Every test starts from a clean scene, a fresh scene manager state and fresh player and
// camera records, inside its own scratch folder.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpTestWorld();
        SceneManager& scene = SceneManager::Instance();
        scene.objectFactory = ObjectFactory{};
        scene.levels.clear();
        scene.currentLevel = "Level 1.json";
        scene.objectCount = scene.levelCount = scene.cameraCount = 0;
        PlayerStatus::Instance() = PlayerStatus{};
        // A load shows only the level's own entities; the tests of the fade-in overlay ask for it.
        PlayerStatus::Instance().fadeInOnLoad = false;
        CameraState::Instance() = CameraState{};
    }

    ScratchResources scratch;
    EcsWorld& world = World();
    SceneManager& scene = SceneManager::Instance();
    ObjectFactory& factory = SceneManager::Instance().objectFactory;
};

}  // namespace Vantor::Testing
