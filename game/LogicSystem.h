#pragma once
// Runs every scripted entity's behaviour. Each entity with a transform, a logic and a stats
// component gets one script object, made by AIType when the entity first meets the system
// and dropped when it leaves; every frame each script marks its active states and runs the
// first active one. Collision and trigger events reach the scripts of both entities.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/EntityHandle.h"
#include "engine/core/System.h"
#include "game/scripts/ScriptComponent.h"

namespace Vantor {

class LogicSystem : public ListeningSystem {
public:
    // Every script derives ScriptComponent, whose first base is ILogic.
    using ScriptList = std::vector<std::shared_ptr<ScriptComponent>>;
    // How long after a world switch the hitch images change their look, seconds.
    static constexpr float VFX_REFRESH_DELAY = 0.2f;
    inline static const std::string LIGHT_HITCH_TEXTURE = "Resources/Assets/KaviIdleHitch.png";
    inline static const std::string DARK_HITCH_TEXTURE = "Resources/Assets/SomiIdleHitch.png";

    LogicSystem() : ListeningSystem(LOGIC_SYSTEM) {}

    void Init() override;
    void Update() override;
    void Shutdown() override { ClearScripts(); }
    void Receive(Event& event) override;

    // Builds a script for every entity of the system that has none.
    void CreateScripts();
    // Drops the scripts of entities that left the system (or whose id now names a new entity).
    void RemoveStaleScripts();
    void AddScript(Entity entity, std::shared_ptr<ScriptComponent> script);
    // Releases the scripts of one entity (its deletion) or of all (a level cleared).
    void RemoveScripts(Entity entity);
    void ClearScripts();
    // Sets the first patroller or moving platform that is not yet patrolling going, in entity
    // order.
    void StartNextPatrol();

    // The scripts of an entity; null when it has none.
    const ScriptList* ScriptsOf(Entity entity) const;
    // The first script of an entity, as T; null when it has none of that class.
    template <typename T>
    T* ScriptOf(Entity entity) const {
        const ScriptList* scripts = ScriptsOf(entity);
        return scripts && !scripts->empty() ? dynamic_cast<T*>(scripts->front().get()) : nullptr;
    }
    std::size_t ScriptedEntityCount() const { return entityScripts.size(); }

    bool vfxRefreshPending = false;
    float vfxRefreshTimer = 0.f;

private:
    // An entity's scripts with the handle of the entity they were made for: an id that was
    // freed and reused between two updates gets new scripts.
    struct EntityScripts {
        EntityHandle owner;
        ScriptList scripts;
    };
    enum class Pass { ClearStates, SetStates, RunStates };

    // Every script in ascending entity order, each list walked over a snapshot so a script
    // may add or remove scripts (its own included) while it runs.
    void RunPass(Pass pass);
    void RefreshHitchImages();
    // Calls HandleCollision on the scripts of `target`; false when the event must stop.
    bool DeliverCollision(Entity target, Event& event);
    bool HasLiveScripts(Entity entity) const;

    std::map<Entity, EntityScripts> entityScripts;
    // Counts erasures from entityScripts, so a pass knows when its iterator may be stale.
    std::uint64_t erasures = 0;
};

}  // namespace Vantor
