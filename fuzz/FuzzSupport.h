#pragma once
// What every fuzz target shares: a registered world, quiet diagnostics, a private scratch
// folder outside the repository, and a way to put the scene back between inputs.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/Hooks.h"
#include "app/Registry.h"
#include "engine/core/CameraState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/EventDispatcher.h"
#include "game/PlayerStatus.h"
#include "game/SceneManager.h"

namespace Vantor::Fuzzing {

inline void RegisterWorld() {
    EcsWorld& world = World();
    RegisterComponents(world);
    RegisterSystems(world);
    ConnectLayers(world);
    EventDispatcher::Instance().ClearListeners();
    world.Systems().InitAll();
}

// The readers report every bad input; the messages would drown the fuzzer's own output.
inline void SilenceDiagnostics() {
    static std::ostringstream sink;
    std::cout.rdbuf(sink.rdbuf());
    std::cerr.rdbuf(sink.rdbuf());
    sink.str("");
}

// A private temporary folder with the Resources folders the loaders read. It is the working
// directory only while an input runs: libFuzzer keeps relative corpus paths of its own.
class ScratchFolder {
public:
    ScratchFolder() {
        // Memory-backed when possible: every save flushes its file to disk.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "vantor-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
        std::filesystem::create_directories(path / "Resources/Archetypes");
        std::filesystem::create_directories(path / "Resources/Levels");
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    // Runs `work` inside the folder, then goes back.
    template <typename Work>
    void Run(Work&& work) {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(path);
        work();
        std::filesystem::current_path(previous);
    }

private:
    std::filesystem::path path;
};

inline void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
}

inline void ResetScene() {
    EcsWorld& world = World();
    // As a level load empties the scene: scripts, the tile map and the menus go with their
    // entities, so nothing keeps the id of an entity of the previous input.
    SceneManager::Instance().ClearScene();
    // Refilling all 65535 ids is slow under instrumentation; it is only needed before the
    // free-id queue wraps around, which would break the loader's consecutive ids.
    if (world.Entities().FreeIdAt(0) > 60000) world.ResetEntityIds();
    world.pendingDeletions.clear();
    SceneManager& scene = SceneManager::Instance();
    scene.objectFactory.archetypes.clear();
    scene.levels.clear();
    PlayerStatus::Instance() = PlayerStatus{};
    CameraState::Instance() = CameraState{};
}

}  // namespace Vantor::Fuzzing
