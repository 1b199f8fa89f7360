// The broad-phase collision step against the plain all-pairs step: randomized scenes run
// through both must give the same events in the same order and the same final bodies.
#include <random>

#include <gtest/gtest.h>

#include "engine/core/ControlledCharacter.h"
#include "engine/physics/Geometry.h"
#include "tests/physics/PhysicsTestSupport.h"

namespace Vantor::Testing {
namespace {

using PairSearch = BoxCollisionSystem::PairSearch;

// Describes one scene completely, so that two runs can be built from it and compared.
// ExpectSameOutcome gives the same recipe to a Scene with the all-pairs search and then to one
// with the broad phase. Scene fills the shared world from the seed, steps it and returns a
// SceneOutcome, whose events and bodies are compared one by one. Both runs must draw the same
// random numbers in the same order, or they would no longer be the same scene.
struct SceneRecipe {
    std::uint32_t seed;
    int boxes;
    int steps;
    float width;             // boxes start in [0, width] x [0, width / 2]
    bool listenersMeddle;    // listeners change states, bodies, bounds and components mid-step
};

// The defaulted comparison is exact, floats included, so the two searches have to resolve contacts
// in the same order and not just end up close.
struct BodyState {
    Entity entity;
    glm::vec2 position, velocity;
    bool collided;
    ColliderState state;
    bool operator==(const BodyState&) const = default;
};

struct SceneOutcome {
    std::vector<ContactRecord> events;
    std::vector<BodyState> bodies;
    std::size_t contactsLeft = 0;
    int meddles = 0;
};

// A Scene takes over the one shared world on construction, so one must finish its Run before the
// next is built. The event callback holds this, so a Scene must not be copied or moved while it
// listens.
class Scene {
public:
    Scene(const SceneRecipe& recipe, PairSearch search) : recipe(recipe), rng(recipe.seed), meddleRng(recipe.seed * 7919u) {
        ResetPhysicsWorld();
        recorder.Install();
        // Set after the reset and before any box exists, so the whole run uses one search.
        World().GetSystem<BoxCollisionSystem>()->pairSearch = search;
        if (recipe.listenersMeddle) recorder.onEvent = [this](const ContactRecord& r) { Meddle(r); };
    }

    SceneOutcome Run() {
        // A few wide static platforms, then a crowd of mixed boxes.
        for (int i = 0; i < 4; ++i)
            MakeBox({.position = {Uniform(0, recipe.width), Uniform(-50, recipe.width / 2)},
                     .scale = {Uniform(200, 600), 20},
                     .isStatic = true});
        for (int i = 0; i < recipe.boxes; ++i) AddRandomBox();
        // The pick is used directly as an entity id, so it relies on the ids of this scene
        // counting up from 0.
        ControlledCharacter::Instance().entity = static_cast<Entity>(Pick(recipe.boxes));

        for (int step = 0; step < recipe.steps; ++step) {
            Step();
            // Runs after steps 20, 40 and so on. With 200 or 240 steps the last change follows the
            // final step, so the outcome includes boxes that were never stepped.
            if (step % 20 == 19) ChangeBetweenSteps();
        }
        return Outcome();
    }

private:
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // The distribution includes both ends, hence count - 1; count must be at least 1.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng); }
    bool Chance(float p) { return Uniform(0, 1) < p; }

    void AddRandomBox() {
        const float roll = Uniform(0, 1);
        // About 70 percent are awake, 20 percent triggers and 10 percent asleep.
        const ColliderState state = roll < 0.7f ? AWAKE : roll < 0.9f ? TRIGGER : ASLEEP;
        // One box in ten is large, 60 to 200 units, so sizes differ widely within a scene. Either
        // branch draws one number, which keeps the draws that follow in step.
        const float size = Chance(0.1f) ? Uniform(60, 200) : Uniform(8, 50);
        // Values inside braces are evaluated from left to right, so the order of the random draws
        // is fixed by the language.
        const Entity e = MakeBox({.position = {Uniform(0, recipe.width), Uniform(0, recipe.width / 2)},
                                  .scale = {size * Uniform(0.5f, 1.5f), size},
                                  .isStatic = Chance(0.25f),
                                  .state = state,
                                  .velocity = {Uniform(-300, 300), Uniform(-300, 300)},
                                  .bounciness = Uniform(0, 0.6f)});
        BodyOf(e).damping = Uniform(0.3f, 1.f);
        BodyOf(e).gravityScale = Uniform(0.f, 1.f);
        BoxOf(e).aabb.centerOffset = {Uniform(-3, 3), Uniform(-3, 3)};
        ColliderComponent& collider = ColliderOf(e);
        collider.SetLayer(static_cast<std::uint32_t>(Pick(3)));
        for (std::uint32_t layer = 0; layer < 3; ++layer) collider.SetCollidesWith(layer, Chance(0.75f));
        // Comes last because collider refers to the component removed here.
        if (Chance(0.05f)) World().RemoveComponent<ColliderComponent>(e);
    }

    // What editing and gameplay do between steps: entities die, appear, fall asleep, wake up.
    void ChangeBetweenSteps() {
        auto& members = World().GetSystem<BoxCollisionSystem>()->entities;
        // A copy, because deleting and adding boxes changes the system's own set while the picks
        // below still index this list.
        std::vector<Entity> boxes(members.begin(), members.end());
        if (boxes.size() < 10) return;
        // The picks are independent, so the same box can be queued more than once.
        for (int i = 0; i < 3; ++i) World().QueueEntityDeletion(boxes[static_cast<std::size_t>(Pick(int(boxes.size())))]);
        World().ProcessEntityDeletions();
        for (int i = 0; i < 3; ++i) AddRandomBox();
        const Entity sleeper = boxes[static_cast<std::size_t>(Pick(int(boxes.size())))];
        // The pick comes from the list made before the deletions, so the entity may be gone by
        // now. A trigger put to sleep here wakes up as AWAKE, not as a trigger.
        if (World().HasComponent<BoxCollider2DComponent>(sleeper))
            BoxOf(sleeper).state = BoxOf(sleeper).state == ASLEEP ? AWAKE : ASLEEP;
        const Entity boxless = boxes[static_cast<std::size_t>(Pick(int(boxes.size())))];
        if (World().HasComponent<BoxCollider2DComponent>(boxless)) World().RemoveComponent<BoxCollider2DComponent>(boxless);
    }

    // Listener meddling, decided by its own random stream so both runs meddle alike as long
    // as they deliver the same events.
    void Meddle(const ContactRecord& r) {
        // Solid contacts also reach the player controller; skipping those records gives one roll
        // per side of a contact.
        if (r.listener != LOGIC_SYSTEM) return;
        // Drawn before the component checks, so each logic event uses exactly one number whatever
        // the entities still have. A branch whose component is missing passes its roll on to the
        // later ones, and rolls of 13 and up change nothing.
        const int roll = std::uniform_int_distribution<int>(0, 99)(meddleRng);
        EcsWorld& world = World();
        const bool selfIsBox = world.HasComponent<BoxCollider2DComponent>(r.self);
        const bool otherIsBox = world.HasComponent<BoxCollider2DComponent>(r.other);
        if (roll < 4 && otherIsBox) {
            BoxOf(r.other).state = BoxOf(r.other).state == TRIGGER ? AWAKE : TRIGGER;
        } else if (roll < 7 && selfIsBox) {
            // Checking for the box is enough here, since this scene never takes a body away from a
            // box.
            RigidbodyComponent& body = BodyOf(r.self);
            body.isStatic = !body.isStatic;
            // Kept in step with the flag, since a static body has inverse mass 0.
            body.invMass = body.isStatic ? 0.f : 1.f;
        } else if (roll < 9 && selfIsBox) {
            TransformOf(r.self).position += glm::vec2(40, 0);
            // Refreshes the bounds at once, so pairs tested later in the same step see the box in
            // its new place.
            UpdateBoxBounds(BoxOf(r.self), TransformOf(r.self));
        } else if (roll < 10 && otherIsBox) {
            world.RemoveComponent<BoxCollider2DComponent>(r.other);
        } else if (roll < 12 && world.HasComponent<ColliderComponent>(r.self)) {
            ColliderOf(r.self).SetLayer(static_cast<std::uint32_t>(roll % 3));
        } else if (roll < 13) {
            ControlledCharacter::Instance().entity = r.other;
        } else {
            return;
        }
        ++meddles;
    }

    SceneOutcome Outcome() {
        SceneOutcome outcome;
        outcome.events = recorder.records;
        for (Entity e : World().GetActiveEntities()) {
            // Entities without a body or box keep these neutral values, so they are still compared
            // by id and position.
            BodyState body{e, TransformOf(e).position, {0, 0}, false, AWAKE};
            if (World().HasComponent<RigidbodyComponent>(e)) body.velocity = BodyOf(e).velocity;
            if (World().HasComponent<BoxCollider2DComponent>(e)) {
                body.collided = BoxOf(e).collided;
                body.state = BoxOf(e).state;
            }
            outcome.bodies.push_back(body);
        }
        outcome.contactsLeft = CollisionManager::Instance().contactPairs.size();
        outcome.meddles = meddles;
        return outcome;
    }

    SceneRecipe recipe;
    std::mt19937 rng;
    std::mt19937 meddleRng;
    ContactRecorder recorder;
    int meddles = 0;
};

// Counts the records of both listeners, unlike a count per entity and side.
int CountEvents(const SceneOutcome& outcome, std::int32_t type, std::int32_t category) {
    int count = 0;
    for (const auto& r : outcome.events) count += r.type == type && r.category == category;
    return count;
}

void ExpectSameOutcome(const SceneRecipe& recipe) {
    // Each temporary Scene is built, run and destroyed within its own statement, so the two never
    // share the world.
    const SceneOutcome reference = Scene(recipe, PairSearch::AllPairs).Run();
    const SceneOutcome fast = Scene(recipe, PairSearch::BroadPhase).Run();

    // The scene must exercise every kind of event, or the comparison proves little.
    for (std::int32_t type : {EV_COLLISION_ENTER, EV_COLLISION_STAY, EV_COLLISION_EXIT})
        for (std::int32_t category : {CAT_COLLISION, CAT_TRIGGER})
            EXPECT_GT(CountEvents(reference, type, category), 0) << "type " << type << " category " << category;
    if (recipe.listenersMeddle) EXPECT_GT(reference.meddles, 20);

    // Sizes are checked first so the loop cannot index past the shorter list. The fatal checks
    // stop at the first difference, which is the useful one, since later events follow from it.
    ASSERT_EQ(fast.events.size(), reference.events.size());
    for (std::size_t i = 0; i < reference.events.size(); ++i)
        ASSERT_EQ(fast.events[i], reference.events[i]) << "event " << i;
    ASSERT_EQ(fast.bodies.size(), reference.bodies.size());
    for (std::size_t i = 0; i < reference.bodies.size(); ++i) {
        const BodyState& a = reference.bodies[i];
        const BodyState& b = fast.bodies[i];
        ASSERT_EQ(b, a) << "entity " << a.entity << " at (" << a.position.x << ", " << a.position.y << ") vs ("
                        << b.position.x << ", " << b.position.y << ")";
    }
    // Catches a stored contact that one search kept and the other dropped without any event
    // showing it.
    EXPECT_EQ(fast.contactsLeft, reference.contactsLeft);
}

// 260 boxes on 2400 x 1200 leave about 11000 square units per box; the crowded scene has about
// 2000.
TEST(PairSearchEquivalence, SparseSceneWithMixedStatesLayersAndBodies) {
    ExpectSameOutcome({.seed = 11, .boxes = 260, .steps = 200, .width = 2400, .listenersMeddle = false});
}

TEST(PairSearchEquivalence, CrowdedSceneWithListenersChangingThingsMidStep) {
    ExpectSameOutcome({.seed = 23, .boxes = 200, .steps = 240, .width = 900, .listenersMeddle = true});
}

}  // namespace
}  // namespace Vantor::Testing
