/*
 * Checks what emitters spawn and how their particles age and disappear. A test puts a
 * ParticleEmitterComponent on an entity, runs the emitter system's Update and reads the new
 * particles back as plain values. Ageing is the work of the particle system's Update, and deleted
 * entities leave the world's active list when ProcessEntityDeletions runs, so entity counts are
 * taken after it. Time scale enters twice, in the number spawned and in the speed of ageing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/TransformComponent.h"
#include "engine/graphics/ParticleComponent.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "engine/graphics/ParticleEmitterSystem.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/SpriteComponent.h"
#include "engine/physics/RigidbodyComponent.h"
#include "game/SceneManager.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;
using namespace Vantor::Testing;

namespace {

constexpr double PI = 3.141592653589793;

// A copy of one particle's values, so two moments or two runs can be compared after the entities
// have changed or gone.
struct Spawned {
    glm::vec2 position;
    glm::vec2 force;
    float lifetime;
    bool fading;
};

class ParticleTest : public testing::Test {
protected:
    void SetUp() override {
        SetUpTestWorld();
        // Particles are made from a prefab among these archetypes; with none loaded the emitters
        // spawn nothing, as the last test shows.
        SceneManager::Instance().objectFactory.LoadArchetypes();
        // These are plain pointers to systems that the world owns.
        emitters = World().GetSystem<ParticleEmitterSystem>().get();
        particles = World().GetSystem<ParticleSystem>().get();
    }

    Entity MakeEmitter(const ParticleEmitterComponent& settings, glm::vec2 position) {
        EcsWorld& world = World();
        const Entity entity = world.CreateEntity();
        TransformComponent transform;
        transform.position = position;
        world.AddComponent(entity, transform);
        world.AddComponent(entity, settings);
        return entity;
    }

    // Every live particle, in entity order.
    std::vector<Spawned> Particles() {
        EcsWorld& world = World();
        std::vector<Spawned> found;
        for (Entity entity : particles->entities) {
            const auto& life = world.GetComponent<ParticleComponent>(entity);
            found.push_back({world.GetComponent<TransformComponent>(entity).position,
                             world.GetComponent<RigidbodyComponent>(entity).force, life.lifetime, life.fading});
        }
        return found;
    }

    // The order matters: particles age before new ones are spawned, so a new particle is first
    // aged in the following step. Even one with lifetime 0 can therefore be seen after the step
    // that made it.
    void Step() {
        particles->Update();
        emitters->Update();
        World().ProcessEntityDeletions();
    }

    // The common settings. Angle 45 with arc 30 gives directions from 30 to 60 degrees, and the
    // spawn area starts at positionOffset from the emitter and is as large as spread. Tests change
    // only the fields they are about.
    static ParticleEmitterComponent Burst() {
        ParticleEmitterComponent settings;
        settings.magnitude = 2.5f;
        settings.angle = 45.f;
        settings.arc = 30.f;
        settings.velocityFactor = {1.f, 1.f};
        settings.positionOffset = {10.f, 20.f};
        settings.spread = {30.f, 40.f};
        settings.maxLifetime = 2.f;
        settings.particleScale = {5.f, 6.f};
        settings.particleZ = 7;
        settings.texturePath = "Resources/Assets/Crate.png";
        return settings;
    }

    ParticleEmitterSystem* emitters = nullptr;
    ParticleSystem* particles = nullptr;
};

}  // namespace

TEST_F(ParticleTest, BurstSpawnsRoundedUpCountInsideTheAreaWithPushesInsideTheArc) {
    MakeEmitter(Burst(), {100.f, 50.f});
    // Taken after the emitter is made, so the emitter is already counted and only the three
    // particles may be added.
    const std::size_t before = World().GetActiveEntities().size();
    emitters->Update();
    World().ProcessEntityDeletions();  // the template goes
    const std::vector<Spawned> spawned = Particles();
    ASSERT_EQ(spawned.size(), 3u);
    EXPECT_EQ(World().GetActiveEntities().size(), before + 3);
    // Between 30 and 60 degrees the cosine is greatest at 30 and the sine at 60, so these bound
    // the two axes at about 866 each.
    const float cos30 = static_cast<float>(std::cos(PI / 6)), sin60 = static_cast<float>(std::sin(PI / 3));
    for (const Spawned& particle : spawned) {
        // From the emitter at (100, 50), x runs from 100 + 10 to 110 + 30 and y from 50 + 20 to 70
        // + 40.
        EXPECT_GE(particle.position.x, 110.f);
        EXPECT_LE(particle.position.x, 140.f);
        EXPECT_GE(particle.position.y, 70.f);
        EXPECT_LE(particle.position.y, 110.f);
        // Directions from 30 to 60 degrees, each axis with its own strength up to 1000.
        EXPECT_GE(particle.force.x, 0.f);
        EXPECT_LE(particle.force.x, 1000.f * cos30 + 1e-3f);
        EXPECT_GE(particle.force.y, 0.f);
        EXPECT_LE(particle.force.y, 1000.f * sin60 + 1e-3f);
        EXPECT_GE(particle.lifetime, 0.f);
        EXPECT_LE(particle.lifetime, 2.f);
        EXPECT_FALSE(particle.fading);
    }
    EcsWorld& world = World();
    const Entity first = *particles->entities.begin();
    EXPECT_EQ(world.GetComponent<TransformComponent>(first).scale, glm::vec2(5.f, 6.f));
    EXPECT_EQ(world.GetComponent<TransformComponent>(first).z, 7);
    EXPECT_EQ(world.GetComponent<SpriteComponent>(first).texturePath, "Resources/Assets/Crate.png");
}

// The draws of one particle in their order: offset y, offset x, angle, push x, push y,
// lifetime, fading; taken from the same sequence a fresh engine with the seed gives.
TEST_F(ParticleTest, SeedFixesThePatternAndTheDrawOrder) {
    ParticleEmitterComponent settings = Burst();
    // With a single particle the sequence starts with its own draws, and nothing else uses up
    // numbers in between.
    settings.magnitude = 1.f;
    settings.fadingParticles = true;
    MakeEmitter(settings, {100.f, 50.f});
    emitters->Seed(42);
    emitters->Update();
    const std::vector<Spawned> first = Particles();
    ASSERT_EQ(first.size(), 1u);

    std::mt19937 reference(42);
    // The engine gives 32 bits; dropping 17 leaves 15, so a draw lies between 0 and 32767.
    auto draw = [&reference] { return static_cast<int>(reference() >> 17); };
    // Scales a draw to the range from 0 to range: with 40, a draw of 0 gives 0 and 32767 gives
    // about 40.
    auto uniform = [&draw](float range) { return static_cast<float>(draw()) / (32767.f / range); };
    // The vertical offset is drawn first. Each call uses up one number, so swapping any of these
    // lines changes all values after it.
    const float offsetY = uniform(40.f);
    const float offsetX = uniform(30.f);
    const double low = 30.0 * PI / 180.0, high = 60.0 * PI / 180.0;
    // Draw 0 gives 30 degrees and draw 32767 gives 60.
    const double angle = draw() / (32767 / (high - low)) + low;
    // Each axis draws its own strength, so the push need not point exactly along the angle.
    const float pushX = uniform(1.f) * 1000.f * static_cast<float>(std::cos(angle));
    const float pushY = uniform(1.f) * 1000.f * static_cast<float>(std::sin(angle));
    const float lifetime = uniform(2.f);
    // Only a draw of 0 gives false, so with fadingParticles set nearly all particles fade.
    const bool fading = draw() != 0;
    EXPECT_FLOAT_EQ(first[0].position.x, 110.f + offsetX);
    EXPECT_FLOAT_EQ(first[0].position.y, 70.f + offsetY);
    EXPECT_FLOAT_EQ(first[0].force.x, pushX);
    EXPECT_FLOAT_EQ(first[0].force.y, pushY);
    EXPECT_FLOAT_EQ(first[0].lifetime, lifetime);
    EXPECT_EQ(first[0].fading, fading);

    // The same seed again gives the same particle.
    World().ProcessEntityDeletions();
    // The loop walks a copy because destroying an entity takes it out of the system's own set.
    for (Entity entity : std::vector<Entity>(particles->entities.begin(), particles->entities.end()))
        World().DestroyEntity(entity);
    // Entity 0 is the emitter, the first entity made in this world. It switched itself off after
    // firing and has to be switched on to fire again.
    World().GetComponent<ParticleEmitterComponent>(0).emitterActive = true;
    emitters->Seed(42);
    emitters->Update();
    const std::vector<Spawned> again = Particles();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].position, first[0].position);
    EXPECT_EQ(again[0].force, first[0].force);
    EXPECT_EQ(again[0].lifetime, first[0].lifetime);
}

TEST_F(ParticleTest, ReversedSpawnStartsWhereThePushWouldCarryTheParticle) {
    ParticleEmitterComponent settings = Burst();
    settings.reversed = true;
    settings.magnitude = 4.f;
    MakeEmitter(settings, {100.f, 50.f});
    emitters->Update();
    const std::vector<Spawned> spawned = Particles();
    ASSERT_EQ(spawned.size(), 4u);
    for (const Spawned& particle : spawned) {
        // The start is the emitter's position plus lifetime times push; offset and spread play no
        // part. A lifetime of 0.5 and a push of 200 would give x = 100 + 100 = 200.
        EXPECT_FLOAT_EQ(particle.position.x, 100.f + particle.lifetime * particle.force.x);
        EXPECT_FLOAT_EQ(particle.position.y, 50.f + particle.lifetime * particle.force.y);
        EXPECT_FALSE(particle.fading);
    }
}

TEST_F(ParticleTest, CountFollowsTimeScaleAndStraightUpHasNoSidewaysPush) {
    struct Case {
        float magnitude;
        float timeScale;
        std::size_t count;
    };
    // The count is magnitude times time scale, rounded up and not below 0: 2.5 gives 3, 0 gives 0,
    // 0.5 gives 1, -3 gives 0 and 2 x 2 gives 4.
    for (const Case& c : {Case{2.5f, 1.f, 3}, Case{2.5f, 0.f, 0}, Case{1.f, 0.5f, 1}, Case{-3.f, 1.f, 0}, Case{2.f, 2.f, 4}}) {
        // A fresh world for each case keeps the particles of the case before out of the count.
        SetUpTestWorld();
        appState.timeScale = c.timeScale;
        ParticleEmitterComponent settings = Burst();
        settings.magnitude = c.magnitude;
        settings.angle = 90.f;
        settings.arc = 0.f;
        MakeEmitter(settings, {0.f, 0.f});
        emitters->Update();
        const std::vector<Spawned> spawned = Particles();
        EXPECT_EQ(spawned.size(), c.count) << c.magnitude << " x " << c.timeScale;
        // The cosine of 90 degrees comes out as a tiny number instead of 0, so the check allows a
        // small difference.
        for (const Spawned& particle : spawned) EXPECT_NEAR(particle.force.x, 0.f, 1e-3f);
        World().ProcessEntityDeletions();
        EXPECT_EQ(World().GetActiveEntities().size(), 1 + c.count);  // the template is gone
    }
    // A product too large for an integer is held at the entity limit, and one that is not a number
    // counts as 0.
    EXPECT_EQ(ParticleCount(1e30f, 1.f), MAX_ENTITIES);
    EXPECT_EQ(ParticleCount(std::nanf(""), 1.f), 0);
}

TEST_F(ParticleTest, LifetimesCountDownWithTimeScaleAndSpentParticlesAreDeleted) {
    ParticleEmitterComponent settings = Burst();
    settings.magnitude = 3.f;
    MakeEmitter(settings, {0.f, 0.f});
    emitters->Update();
    World().ProcessEntityDeletions();
    const std::vector<Spawned> born = Particles();
    appState.timeScale = 0.5f;
    // Only the particle system runs here, at half speed, so each lifetime drops by half a step.
    particles->Update();
    const std::vector<Spawned> older = Particles();
    ASSERT_EQ(older.size(), born.size());
    for (std::size_t i = 0; i < born.size(); ++i) EXPECT_FLOAT_EQ(older[i].lifetime, born[i].lifetime - 0.5f * FIXED_DT);

    appState.timeScale = 1.f;
    // The longest lifetime is 2 seconds, and the steps cover that with at least one to spare. The
    // emitter has already fired its one shot, so these steps add no particles.
    for (int step = 0; step < 2.f / FIXED_DT + 1; ++step) Step();
    EXPECT_TRUE(particles->entities.empty());
    // The emitter itself is what remains.
    EXPECT_EQ(World().GetActiveEntities().size(), 1u);
}

TEST_F(ParticleTest, OneShotEmitterFiresOnceContinuousEveryStepZeroLifetimeLastsOneStep) {
    ParticleEmitterComponent once = Burst();
    once.magnitude = 1.f;
    // With a maximum of 0 each lifetime is 0, whatever number is drawn.
    once.maxLifetime = 0.f;
    ParticleEmitterComponent always = once;
    always.continuous = true;
    const Entity first = MakeEmitter(once, {0.f, 0.f});
    MakeEmitter(always, {0.f, 0.f});
    emitters->Update();
    EXPECT_EQ(Particles().size(), 2u);
    EXPECT_FALSE(World().GetComponent<ParticleEmitterComponent>(first).emitterActive);
    Step();  // the first two are spent; only the continuous emitter fires again
    EXPECT_EQ(Particles().size(), 1u);
    // From here on the number holds steady: in each step the old particle goes and a new one
    // comes.
    Step();
    EXPECT_EQ(Particles().size(), 1u);
}

TEST_F(ParticleTest, MissingPrefabIsReportedOnceAndSpawnsNothing) {
    // SetUp has loaded the archetypes, so they are taken away again here.
    SceneManager::Instance().objectFactory.archetypes.clear();
    ParticleEmitterComponent settings = Burst();
    // A continuous emitter tries again on the second Update, which gives the message a chance to
    // appear twice.
    settings.continuous = true;
    MakeEmitter(settings, {0.f, 0.f});
    testing::internal::CaptureStderr();
    emitters->Update();
    emitters->Update();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(particles->entities.empty());
    EXPECT_NE(printed.find("Particles: the prefab \"Particle\" could not be made; emitters spawn nothing\n"), std::string::npos);
    // Equal first and last positions mean that two failed updates printed one message.
    EXPECT_EQ(printed.find("Particles:"), printed.rfind("Particles:"));
}
