#pragma once
// Shared set-up for the physics tests: a clean world, collision events recorded instead of
// handled, and a helper that builds a box body.
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ControlledCharacter.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/TransformComponent.h"
#include "engine/physics/BoxCollider2DComponent.h"
#include "engine/physics/BoxCollisionSystem.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/CollisionEvents.h"
#include "engine/physics/CollisionManager.h"
#include "engine/physics/ForceManager.h"
#include "engine/physics/LayerManager.h"
#include "engine/physics/ParentChildSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidbodyComponent.h"
#include "tests/support/TestWorld.h"

namespace Vantor::Testing {

// One delivery of a collision or trigger event: who heard it, what it was, whose side came first.
struct ContactRecord {
    int listener;
    std::int32_t type;
    std::int32_t category;
    Entity self;
    Entity other;
    bool operator==(const ContactRecord&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ContactRecord& r) {
    return out << "{listener " << r.listener << ", type " << r.type << ", cat " << r.category << ", " << r.self
               << " with " << r.other << "}";
}

using BoxEvent = EntCollisionOrTrigger<BoxCollider2DComponent, BoxCollider2DComponent>;

// Replaces every listener with recorders on the logic and player-controller ids, which are
// where collision and trigger events go. `onEvent` (optional) runs after each recording.
class ContactRecorder {
public:
    std::vector<ContactRecord> records;
    std::function<void(const ContactRecord&)> onEvent;

    void Install() {
        EventDispatcher::Instance().ClearListeners();
        for (int id : {LOGIC_SYSTEM, PLAYER_CONTROLLER_SYSTEM}) {
            EventDispatcher::Instance().AddListener(id, [this, id](Event& event) {
                auto* contact = dynamic_cast<BoxEvent*>(&event);
                if (!contact) return;
                records.push_back({id, event.GetEventType(), event.GetEventCat(), contact->first.entity,
                                   contact->second.entity});
                if (onEvent) onEvent(records.back());
            });
        }
    }

    // The records heard by the logic system (every contact event reaches it once).
    std::vector<ContactRecord> LogicRecords() const {
        std::vector<ContactRecord> logic;
        for (const auto& r : records)
            if (r.listener == LOGIC_SYSTEM) logic.push_back(r);
        return logic;
    }
    int Count(Entity self, std::int32_t type, std::int32_t category) const {
        int count = 0;
        for (const auto& r : LogicRecords()) count += r.self == self && r.type == type && r.category == category;
        return count;
    }
};

// A clean world with the physics singletons emptied and listeners cleared.
inline void ResetPhysicsWorld() {
    SetUpTestWorld();
    EventDispatcher::Instance().ClearListeners();
    CollisionManager::Instance().Clear();
    ForceManager::Instance().Clear();
    ForceManager::Instance().brakeFactor = 10.f;
    LayerManager::Instance().Reset();
    ControlledCharacter::Instance().entity = NO_ENTITY;
    auto physics = World().GetSystem<PhysicsSystem>();
    physics->gravity = {0.f, -1250.f};
    physics->gravityEnabled = true;
    World().GetSystem<BoxCollisionSystem>()->pairSearch = BoxCollisionSystem::PairSearch::BroadPhase;
}

struct BoxRecipe {
    glm::vec2 position{0.f, 0.f};
    glm::vec2 scale{1.f, 1.f};
    bool isStatic = false;
    ColliderState state = AWAKE;
    glm::vec2 velocity{0.f, 0.f};
    float bounciness = 0.1f;
};

// An entity with a transform, a rigid body, a box collider and a box-shaped collider.
inline Entity MakeBox(const BoxRecipe& recipe) {
    EcsWorld& world = World();
    const Entity entity = world.CreateEntity();
    TransformComponent transform;
    transform.position = recipe.position;
    transform.scale = recipe.scale;
    world.AddComponent(entity, transform);
    RigidbodyComponent body;
    body.isStatic = recipe.isStatic;
    body.invMass = recipe.isStatic ? 0.f : 1.f;
    body.velocity = recipe.velocity;
    body.bounciness = recipe.bounciness;
    world.AddComponent(entity, body);
    BoxCollider2DComponent box;
    box.state = recipe.state;
    world.AddComponent(entity, box);
    world.AddComponent(entity, ColliderComponent(std::make_shared<BoxShape>()));
    return entity;
}

inline TransformComponent& TransformOf(Entity e) { return World().GetComponent<TransformComponent>(e); }
inline RigidbodyComponent& BodyOf(Entity e) { return World().GetComponent<RigidbodyComponent>(e); }
inline BoxCollider2DComponent& BoxOf(Entity e) { return World().GetComponent<BoxCollider2DComponent>(e); }
inline ColliderComponent& ColliderOf(Entity e) { return World().GetComponent<ColliderComponent>(e); }

// One fixed step of the two systems, in frame-loop order.
inline void Step() {
    World().GetSystem<PhysicsSystem>()->Update();
    World().GetSystem<BoxCollisionSystem>()->Update();
}

}  // namespace Vantor::Testing
