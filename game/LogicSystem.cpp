#include "LogicSystem.h"

#include <algorithm>
#include <array>

#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextureManager.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/CollisionEvents.h"
#include "game/LogicComponent.h"
#include "game/PlayerStatus.h"
#include "game/StatsComponent.h"
#include "game/scripts/ScriptFactory.h"

namespace Vantor {

namespace {

// The scripts of one entity held for the length of a call, so the calls may change the list.
// Lists hold one script, so the copy lives in place and a frame allocates nothing.
class Snapshot {
public:
    explicit Snapshot(const LogicSystem::ScriptList& list) : count(list.size()) {
        if (count <= inPlace.size())
            std::copy(list.begin(), list.end(), inPlace.begin());
        else
            overflow = list;
    }
    std::size_t size() const { return count; }
    ScriptComponent& operator[](std::size_t index) const {
        return count <= inPlace.size() ? *inPlace[index] : *overflow[index];
    }

private:
    std::array<std::shared_ptr<ScriptComponent>, 4> inPlace;
    LogicSystem::ScriptList overflow;
    std::size_t count;
};

std::shared_ptr<ScriptComponent> MakeScript(Entity entity) {
    EcsWorld& world = World();
    const LogicComponent& logic = world.GetComponent<LogicComponent>(entity);
    const StatsComponent& stats = world.GetComponent<StatsComponent>(entity);
    if (auto script = CreateScript(entity, logic, stats)) return script;
    // A type this build has no class for behaves as a script without behaviour.
    return std::make_shared<ScriptComponent>(entity, logic, stats);
}

}  // namespace

void LogicSystem::Init() {
    ListenToEvents();
    World().SetSystemSignature<LogicSystem>(MakeSignature<TransformComponent, LogicComponent, StatsComponent>());
    ClearScripts();
}

void LogicSystem::Update() {
    RemoveStaleScripts();
    CreateScripts();
    if (vfxRefreshPending) {
        vfxRefreshTimer -= frameDelta * appState.timeScale;
        if (vfxRefreshTimer < 0.f) {
            vfxRefreshPending = false;
            RefreshHitchImages();
        }
    }
    RunPass(Pass::ClearStates);
    RunPass(Pass::SetStates);
    RunPass(Pass::RunStates);
}

void LogicSystem::CreateScripts() {
    const EcsWorld& world = World();
    // Both walks are in ascending entity order, so each entity's list is found by advancing.
    auto listed = entityScripts.begin();
    for (Entity entity : entities) {
        while (listed != entityScripts.end() && listed->first < entity) ++listed;
        if (listed == entityScripts.end() || listed->first != entity)
            listed = entityScripts.emplace_hint(listed, entity, EntityScripts{world.HandleOf(entity), {}});
        if (listed->second.scripts.empty()) {
            listed->second.owner = world.HandleOf(entity);
            AddScript(entity, MakeScript(entity));
        }
    }
}

void LogicSystem::RemoveStaleScripts() {
    const EcsWorld& world = World();
    for (auto listed = entityScripts.begin(); listed != entityScripts.end();) {
        const Entity entity = listed->first;
        if (entities.contains(entity) && world.Resolve(listed->second.owner) == entity) {
            ++listed;
            continue;
        }
        listed = entityScripts.erase(listed);
        ++erasures;
    }
}

void LogicSystem::AddScript(Entity entity, std::shared_ptr<ScriptComponent> script) {
    if (!script) return;
    auto [listed, created] = entityScripts.try_emplace(entity);
    if (created) listed->second.owner = World().HandleOf(entity);
    listed->second.scripts.push_back(std::move(script));
}

void LogicSystem::RemoveScripts(Entity entity) {
    // The list leaves the map before its scripts are released: a script's destructor then
    // sees the map without it.
    auto listed = entityScripts.find(entity);
    if (listed == entityScripts.end()) return;
    ScriptList released = std::move(listed->second.scripts);
    entityScripts.erase(listed);
    ++erasures;
}

void LogicSystem::ClearScripts() {
    std::map<Entity, EntityScripts> released;
    released.swap(entityScripts);
    ++erasures;
}

const LogicSystem::ScriptList* LogicSystem::ScriptsOf(Entity entity) const {
    auto listed = entityScripts.find(entity);
    return listed == entityScripts.end() ? nullptr : &listed->second.scripts;
}

bool LogicSystem::HasLiveScripts(Entity entity) const {
    auto listed = entityScripts.find(entity);
    return listed != entityScripts.end() && !listed->second.scripts.empty();
}

void LogicSystem::RunPass(Pass pass) {
    const EcsWorld& world = World();
    for (auto listed = entityScripts.begin(); listed != entityScripts.end();) {
        const Entity entity = listed->first;
        const EntityHandle owner = listed->second.owner;
        const std::uint64_t erasuresBefore = erasures;
        const Snapshot scripts(listed->second.scripts);
        for (std::size_t index = 0; index < scripts.size(); ++index) {
            // An entity destroyed by an earlier script this frame, or whose scripts were
            // dropped, runs nothing more.
            if (!entities.contains(entity) || world.Resolve(owner) != entity) break;
            if (erasures != erasuresBefore && !HasLiveScripts(entity)) break;
            ScriptComponent& script = scripts[index];
            switch (pass) {
                case Pass::ClearStates: script.logic->activeStates.reset(); break;
                case Pass::SetStates: script.AISetActiveStates(); break;
                case Pass::RunStates: script.AIActiveStateUpdate(); break;
            }
        }
        // Inserts keep the iterator; after an erase it is found again from the entity.
        listed = erasures == erasuresBefore ? std::next(listed) : entityScripts.upper_bound(entity);
    }
}

void LogicSystem::Receive(Event& event) {
    const std::int32_t category = event.GetEventCat();
    if (category == CAT_COLLISION || category == CAT_TRIGGER) {
        // Only boxes collide, so every collision or trigger event is a box-box one.
        using Box = BoxCollider2DComponent;
        const auto& pair = static_cast<const EntCollisionOrTrigger<Box, Box>&>(event);
        const Entity low = std::min(pair.first.entity, pair.second.entity);
        const Entity high = std::max(pair.first.entity, pair.second.entity);
        if (DeliverCollision(low, event) && high != low) DeliverCollision(high, event);
        return;
    }
    if (event.GetEventType() == EV_VFX_CHANGE) {
        vfxRefreshPending = true;
        vfxRefreshTimer = VFX_REFRESH_DELAY;
    }
}

bool LogicSystem::DeliverCollision(Entity target, Event& event) {
    if (!entities.contains(target) || !HasLiveScripts(target)) return true;
    const Snapshot scripts(entityScripts.find(target)->second.scripts);
    for (std::size_t index = 0; index < scripts.size(); ++index) {
        scripts[index].HandleCollision(event);
        // The callback cleared the level (or dropped this entity's scripts): the event ends.
        if (!HasLiveScripts(target)) return false;
        // The entity was destroyed by the callback: its remaining scripts are not called.
        if (!entities.contains(target)) return true;
    }
    return true;
}

void LogicSystem::RefreshHitchImages() {
    EcsWorld& world = World();
    const std::string& texture = PlayerStatus::Instance().isLight ? LIGHT_HITCH_TEXTURE : DARK_HITCH_TEXTURE;
    for (Entity entity : entities) {
        if (world.GetComponent<LogicComponent>(entity).aiType != AIType::TeleportVFXHandler) continue;
        const auto* handler = ScriptOf<ScriptComponent>(entity);
        if (!handler) continue;
        for (Entity image : handler->HitchImages()) {
            if (image == NO_ENTITY || !world.HasComponent<SpriteComponent>(image)) continue;
            SpriteComponent& sprite = world.GetComponent<SpriteComponent>(image);
            sprite.texturePath = texture;
            sprite.texture = TextureManager::Instance().GetTexture(texture);
        }
    }
}

// Only moving platforms and patrollers count: the menus are made before the level, and
// their buttons carry stats with `isPatrolling` clear too, so a plain walk over every logic
// entity would start a menu button instead of the lift the flower belongs to.
void LogicSystem::StartNextPatrol() {
    EcsWorld& world = World();
    for (Entity entity : entities) {
        const AIType type = world.GetComponent<LogicComponent>(entity).aiType;
        if (type != AIType::Patrol && type != AIType::Platform) continue;
        StatsComponent& stored = world.GetComponent<StatsComponent>(entity);
        if (stored.isPatrolling) continue;
        stored.isPatrolling = true;
        if (const ScriptList* scripts = ScriptsOf(entity); scripts && !scripts->empty())
            scripts->front()->stats->isPatrolling = true;
        if (world.HasComponent<BoxCollider2DComponent>(entity))
            world.GetComponent<BoxCollider2DComponent>(entity).state = TRIGGER;
        return;
    }
}

}  // namespace Vantor
