/*
 * Drives a frame and keeps the tables behind entity matching. Update takes one of three paths:
 * count down or carry out a waiting level change, run the physics steps asked for while paused, or
 * run the systems in their fixed order. The request methods only record a level change; the load
 * happens inside a later Update.
 */
#include "SystemManager.h"

#include <chrono>
#include <string>

#include "AppState.h"
#include "Assert.h"

namespace Vantor {

// Gives null for an id outside the registered range, which RunSystem relies on to skip systems
// that were not registered.
System* SystemManager::GetSystemById(int id) const {
    if (id < 0 || id >= static_cast<int>(systems.size())) return nullptr;
    return systems[static_cast<size_t>(id)].second.get();
}

void SystemManager::CheckPosition(int systemID, const char* typeName) const {
    // The system is not appended yet, so the size is the position it will take: after nine systems
    // the next must have id 9, PHYSICS_SYSTEM.
    const auto position = static_cast<int>(systems.size());
    if (systemID == position) return;
    VANTOR_ASSERT(systemID == position,
                  std::string("system ") + typeName + " has SystemID " + std::to_string(systemID) +
                      " but is registered at position " + std::to_string(position) +
                      ": register the systems in SystemID order");
}

// Starts from empty tables, since it runs again after each registration or new signature and would
// otherwise list systems twice. A signature with bits 2 and 5 puts its system in naming[2] and
// naming[5], so gaining either bit tests the whole signature.
void SystemManager::IndexInterests() {
    for (auto& members : naming) members.clear();
    takingAll.clear();
    for (std::size_t i = 0; i < requiredSignatures.size(); ++i) {
        if (!requiredSignatures[i]) continue;
        const Signature required = *requiredSignatures[i];
        if (required.none()) takingAll.push_back(entitySets[i]);
        for (std::size_t type = 0; type < MAX_COMPONENTS; ++type)
            if (required.test(type)) naming[type].push_back({required, entitySets[i]});
    }
}

void SystemManager::EntitySignatureChanged(Entity entity, Signature signature) {
    for (std::size_t i = 0; i < systems.size(); ++i) Match(i, entity, signature);
}

void SystemManager::InitAll() {
    for (auto& entry : systems) entry.second->Init();
}

void SystemManager::ShutdownAll() {
    for (auto& entry : systems) entry.second->Shutdown();
}

void SystemManager::RequestTransition(const std::string& levelName, float delay, bool repeat) {
    nextLevelName = levelName;
    transitionTimer = delay;
    transitionRepeat = repeat;
    transitionPending = true;
}

// Leaves transitionPending alone, so the frame loop carries on until StartNamedTransition is
// called.
void SystemManager::NameNextLevel(const std::string& levelName) {
    nextLevelName = levelName;
    transitionTimer = 0.f;
}

void SystemManager::StartNamedTransition() {
    transitionTimer = 0.f;
    transitionRepeat = true;
    transitionPending = true;
}

void SystemManager::CancelTransition() {
    transitionPending = false;
    transitionRepeat = false;
    transitionTimer = 0.f;
    nextLevelName.clear();
}

void SystemManager::RunSystem(int id) {
    System* system = GetSystemById(id);
    if (!system) return;
    const auto start = std::chrono::steady_clock::now();
    system->Update();
    const auto spent = std::chrono::steady_clock::now() - start;
    updateNanoseconds[static_cast<std::size_t>(id)] +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count();
}

void SystemManager::RunTransition() {
    // Read before the load, so the repeat gets this value back whatever the load does to the flag.
    const bool fadeIn = transitionHooks.getFadeInOnLoad ? transitionHooks.getFadeInOnLoad() : false;
    if (transitionHooks.dropTileMap) transitionHooks.dropTileMap();
    if (transitionHooks.loadLevel) transitionHooks.loadLevel(nextLevelName);
    if (transitionHooks.resetRunState) transitionHooks.resetRunState();

    // On a repeat transitionPending stays set and the timer has already run out, so the next
    // Update loads at once and then clears it.
    if (transitionRepeat) {
        // The same level loads once more on the next frame, with the same fade-in.
        transitionRepeat = false;
        if (fadeIn && transitionHooks.setFadeInOnLoad) transitionHooks.setFadeInOnLoad(true);
    } else {
        transitionPending = false;
    }
}

void SystemManager::Update() {
    updateNanoseconds.fill(0);
    if (transitionPending) {
        // Frame lengths are whole microseconds; anything left below one is float rounding
        // (0.5 s counted down in 0.1 s frames must run out after five frames).
        constexpr float TIMER_TOLERANCE = 1e-6f;
        // No system runs during the wait, not even the input manager. A 0.5 s delay at 0.1 s a
        // frame uses five calls to count down, and the sixth loads.
        if (transitionTimer > TIMER_TOLERANCE) {
            transitionTimer -= frameDelta;
            return;
        }
        RunTransition();
        return;
    }

    if (mode.Paused() && mode.StepRequested()) {
        // Each step asked for is a full frame's worth of physics: 3 steps with frameSteps at 2
        // make 6 passes.
        while (mode.TakeStep())
            for (int pass = 0; pass < appState.frameSteps; ++pass) RunSystem(PHYSICS_SYSTEM);
        mode.EndSteps();
        return;
    }

    // While stopped the scene is the level document being edited: the systems that change
    // what a save writes (the scripts, souls and the player) wait for play.
    RunSystem(INPUT_MANAGER);
    // Running() stays true during a pause, so these three still update then, unlike the
    // IsPlaying() blocks below.
    if (mode.Running())
        for (int id : {LOGIC_SYSTEM, SOUL_SYSTEM, PLAYER_CONTROLLER_SYSTEM}) RunSystem(id);
    for (int id : {CURSOR_SYSTEM, PICKING_SYSTEM, MENU_CONTROLLER_SYSTEM}) RunSystem(id);

    for (stepIndex = 0; stepIndex < appState.frameSteps; ++stepIndex) {
        RunSystem(PARENT_CHILD_SYSTEM);
        if (IsPlaying()) {
            RunSystem(PARTICLE_SYSTEM);
            RunSystem(PARTICLE_EMITTER_SYSTEM);
            RunSystem(FADE_SYSTEM);
        }
        RunSystem(ANIMATION_SYSTEM);
        // Asked afresh, so a pause set by an earlier system in this pass already holds back the UI
        // and physics.
        if (IsPlaying()) {
            RunSystem(UI_SYSTEM);
            RunSystem(PHYSICS_SYSTEM);
        }
        RunSystem(BOX_COLLISION_SYSTEM);
        RunSystem(CAMERA_SYSTEM);
    }

    for (int id : {GRAPHICS_SYSTEM, MASKING_SYSTEM, FONT_SYSTEM, AUDIO_SYSTEM, LIGHTING_SYSTEM}) RunSystem(id);
    if (editorEnabled) RunSystem(EDITOR_SYSTEM);
}

}  // namespace Vantor
