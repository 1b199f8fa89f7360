#pragma once
// Owns the systems, keeps their entity sets in step with the signatures, runs them in their
// fixed order every frame, and carries the run-mode flags and the timed level transition.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "System.h"

namespace Vantor {

// What the frame loop does when a level transition ends; the scene layer fills these in,
// so the core does not depend on it.
struct TransitionHooks {
    // Loads the level (the scene manager's load).
    std::function<void(const std::string&)> loadLevel;
    // Reads and writes the player's fade-in-on-load flag.
    std::function<bool()> getFadeInOnLoad;
    std::function<void(bool)> setFadeInOnLoad;
    // Lets the tile set editor drop the level's tile map before the load.
    std::function<void()> dropTileMap;
    // Resets the run state after the load (the menu controller's resume).
    std::function<void()> resetRunState;
};

class SystemManager {
public:
    template <typename T>
    std::shared_ptr<T> RegisterSystem() {
        auto system = std::make_shared<T>();
        systems.emplace_back(std::type_index(typeid(T)), system);
        auto known = signatures.find(std::type_index(typeid(T)));
        requiredSignatures.push_back(known == signatures.end() ? std::nullopt : std::optional(known->second));
        return system;
    }

    // The first signature set for a system stays.
    template <typename T>
    void SetSystemSignature(Signature signature) {
        const auto [stored, added] = signatures.emplace(std::type_index(typeid(T)), signature);
        if (!added) return;
        for (size_t i = 0; i < systems.size(); ++i)
            if (systems[i].first == stored->first) requiredSignatures[i] = signature;
    }

    template <typename T>
    std::shared_ptr<T> GetSystem() const {
        for (const auto& [type, system] : systems)
            if (type == std::type_index(typeid(T))) return std::dynamic_pointer_cast<T>(system);
        return nullptr;
    }

    // The system registered at `id` (its SystemID), or null.
    System* GetSystemById(int id) const;
    const std::vector<std::pair<std::type_index, std::shared_ptr<System>>>& Systems() const { return systems; }

    void EntitySignatureChanged(Entity entity, Signature signature);
    void EntityDestroyed(Entity entity);

    void InitAll();
    void ShutdownAll();
    void Update();

    bool IsPlaying() const { return gameIsRunning && !gameIsPaused; }

    // Requests a level switch after `delay` seconds of real time.
    void RequestTransition(const std::string& levelName, float delay, bool repeat);

    TransitionHooks transitionHooks;

    bool gameIsRunning = false;
    bool gameIsPaused = false;
    bool stepRequested = false;
    bool transitionRepeat = false;
    bool editorEnabled = false;
    bool transitionPending = false;
    float transitionTimer = 0.f;
    std::string nextLevelName;
    std::int32_t stepCount = 1;
    std::int32_t stepsRemaining = 0;

private:
    void RunTransition();
    void RunSystem(int id);

    std::unordered_map<std::type_index, Signature> signatures;
    // The signature of each registered system by position, so a signature change is one
    // pass over a small array.
    std::vector<std::optional<Signature>> requiredSignatures;
    std::vector<std::pair<std::type_index, std::shared_ptr<System>>> systems;
};

}  // namespace Vantor
