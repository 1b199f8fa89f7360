#pragma once
// Owns the systems, keeps their entity sets in step with the signatures, runs them in their
// fixed order every frame (which ones by the run mode), and carries the timed level transition.
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "RunMode.h"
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
    // Every system sits at the position of its SystemID: a system registered elsewhere is
    // reported (and asserts), since events and the update order reach systems by id.
    template <typename T>
    std::shared_ptr<T> RegisterSystem() {
        auto system = std::make_shared<T>();
        CheckPosition(system->systemID, typeid(T).name());
        systems.emplace_back(std::type_index(typeid(T)), system);
        auto known = signatures.find(std::type_index(typeid(T)));
        requiredSignatures.push_back(known == signatures.end() ? std::nullopt : std::optional(known->second));
        entitySets.push_back(&system->entities);
        IndexInterests();
        return system;
    }

    // The first signature set for a system stays; returns whether this one was stored.
    template <typename T>
    bool SetSystemSignature(Signature signature) {
        const auto [stored, added] = signatures.emplace(std::type_index(typeid(T)), signature);
        if (!added) return false;
        for (size_t i = 0; i < systems.size(); ++i)
            if (systems[i].first == stored->first) requiredSignatures[i] = signature;
        IndexInterests();
        return true;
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

    // Brings every system's set in line with the entity's new signature.
    void EntitySignatureChanged(Entity entity, Signature signature);
    // The same, when the entity's signature has just gained or lost the bit of `changed`.
    // A system's set holds exactly the entities whose signature contains the system's (an
    // empty signature: every entity whose signature changed since it was created), so a
    // gained bit can only let the systems naming that type take the entity and a lost bit
    // can only make them drop it.
    void EntityComponentAdded(Entity entity, Signature signature, ComponentType added) {
        for (const Member& member : naming[added])
            if ((signature & member.required) == member.required) member.set->insert(entity);
        for (EntitySet* set : takingAll) set->insert(entity);
    }
    void EntityComponentRemoved(Entity entity, ComponentType removed) {
        for (const Member& member : naming[removed]) member.set->erase(entity);
        for (EntitySet* set : takingAll) set->insert(entity);
    }
    // Drops a destroyed entity, whose signature was `signature`, from every set: only the
    // systems naming one of its types, or with an empty signature, can hold it.
    void EntityDestroyed(Entity entity, Signature signature) {
        for (std::uint32_t bits = static_cast<std::uint32_t>(signature.to_ulong()); bits != 0; bits &= bits - 1)
            for (const Member& member : naming[std::countr_zero(bits)]) member.set->erase(entity);
        for (EntitySet* set : takingAll) set->erase(entity);
    }

    void InitAll();
    void ShutdownAll();
    void Update();

    // Stopped, running or paused, and the editor's steps; the frame order follows it.
    RunMode& Mode() { return mode; }
    const RunMode& Mode() const { return mode; }
    bool IsPlaying() const { return mode.Playing(); }

    // ---- the level change: what the frame loop loads instead of running the systems ----
    // Loads `levelName` after `delay` seconds of real time; with `repeat` it loads once more
    // on the frame after (the second load settles what the first load's scripts started).
    void RequestTransition(const std::string& levelName, float delay, bool repeat);
    // Names the level a later StartNamedTransition loads, at once and once more (a fade that
    // ends in a level change names it when it starts).
    void NameNextLevel(const std::string& levelName);
    void StartNamedTransition();
    // Drops a waiting change and the named level (a new world, a test's fresh start).
    void CancelTransition();
    bool TransitionPending() const { return transitionPending; }
    bool TransitionRepeats() const { return transitionRepeat; }
    float TransitionDelay() const { return transitionTimer; }
    const std::string& NextLevelName() const { return nextLevelName; }

    TransitionHooks transitionHooks;

    bool editorEnabled = false;
    // Wall time each system's updates took in the last frame, in nanoseconds, by SystemID
    // (the editor's profiler shows them).
    std::array<std::int64_t, SYSTEM_COUNT> updateNanoseconds{};

private:
    RunMode mode;
    bool transitionPending = false;
    bool transitionRepeat = false;
    float transitionTimer = 0.f;
    std::string nextLevelName;

    void RunTransition();
    void RunSystem(int id);
    void CheckPosition(int systemID, const char* typeName) const;
    // Rebuilds `naming` and `takingAll` from the required signatures.
    void IndexInterests();

    // Puts the entity into system `index`'s set when its signature holds the system's, and
    // takes it out otherwise. A system without a signature holds nothing.
    void Match(std::size_t index, Entity entity, Signature signature) {
        if (!requiredSignatures[index]) return;
        const Signature required = *requiredSignatures[index];
        if ((signature & required) == required)
            entitySets[index]->insert(entity);
        else
            entitySets[index]->erase(entity);
    }

    std::unordered_map<std::type_index, Signature> signatures;
    // By registration position: each system's signature and entity set, so the change paths
    // walk small flat arrays.
    std::vector<std::optional<Signature>> requiredSignatures;
    std::vector<EntitySet*> entitySets;
    struct Member {
        Signature required;
        EntitySet* set;
    };
    // For each component type, the systems whose signature names it.
    std::array<std::vector<Member>, MAX_COMPONENTS> naming;
    // The systems with an empty signature.
    std::vector<EntitySet*> takingAll;
    std::vector<std::pair<std::type_index, std::shared_ptr<System>>> systems;
};

}  // namespace Vantor
