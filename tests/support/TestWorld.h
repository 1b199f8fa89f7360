#pragma once
// A fully registered world for tests: the 26 component types, the 25 systems with their
// listeners, and a clean scene. Each test runs in its own process under ctest; running a
// test binary directly shares the world between tests, so SetUpTestWorld also clears the
// scene and the run flags.
#include "app/Hooks.h"
#include "app/Registry.h"
#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"

namespace Vantor::Testing {

inline void SetUpTestWorld() {
    static bool registered = false;
    EcsWorld& world = World();
    if (!registered) {
        registered = true;
        RegisterComponents(world);
        RegisterSystems(world);
        ConnectLayers(world);
        EventDispatcher::Instance().ClearListeners();
        world.Systems().InitAll();
    }
    world.DestroyAllEntities();
    world.ResetEntityIds();
    world.pendingDeletions.clear();
    SystemManager& systems = world.Systems();
    systems.Mode() = RunMode{};
    systems.Mode().Run();
    systems.CancelTransition();
    systems.editorEnabled = false;
    appState.timeScale = 1.f;
    appState.windowFocused = true;
    appState.frameSteps = 1;
    frameDelta = FIXED_DT;
}

}  // namespace Vantor::Testing
