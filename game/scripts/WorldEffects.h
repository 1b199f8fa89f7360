#pragma once
// Effects tied to the character's world. Each comes in a light form (Kavi) and a dark form
// (Somi), told apart by the world they answer to:
// - AnimateOn*: an effect sprite attached to the character that plays once when the world
//   turns to its own, hiding the character's sprite until it ends;
// - ActivateOn*: a particle emitter on while the world is its own (and no teleport flash plays);
// - ActivateOnDeath*: a particle emitter on while the character is dead in its world.
#include "game/scripts/ScriptComponent.h"

namespace Vantor {

// The world an effect belongs to.
enum class EffectWorld : bool { Dark = false, Light = true };

class WorldEffect : public ScriptComponent {
public:
    WorldEffect(Entity owner, const LogicComponent& logic, const StatsComponent& stats, EffectWorld world)
        : ScriptComponent(owner, logic, stats), ownWorld(world == EffectWorld::Light) {}
    void AISetActiveStates() override;

protected:
    bool InOwnWorld(bool light) const { return light == ownWorld; }
    void SetEmitter(bool active) const;

    bool ownWorld;
    bool rememberedLight = true;
};

class AnimateOnWorld : public WorldEffect {
public:
    using WorldEffect::WorldEffect;
    void AIIdleUpdate() override;

private:
    void FollowParent() const;
    Entity Parent() const;
};

class ActivateOnWorld : public WorldEffect {
public:
    using WorldEffect::WorldEffect;
    void AIIdleUpdate() override;

private:
    bool rememberedAnimation = false;
};

class ActivateOnDeathWorld : public WorldEffect {
public:
    using WorldEffect::WorldEffect;
    void AIIdleUpdate() override;
};

#define VANTOR_WORLD_EFFECT(Name, Base, World)                                            \
    class Name : public Base {                                                            \
    public:                                                                               \
        Name(Entity owner, const LogicComponent& logic, const StatsComponent& stats)      \
            : Base(owner, logic, stats, World) {}                                         \
    };
VANTOR_WORLD_EFFECT(AnimateOnKavi, AnimateOnWorld, EffectWorld::Light)
VANTOR_WORLD_EFFECT(AnimateOnSomi, AnimateOnWorld, EffectWorld::Dark)
VANTOR_WORLD_EFFECT(ActivateOnKavi, ActivateOnWorld, EffectWorld::Light)
VANTOR_WORLD_EFFECT(ActivateOnSomi, ActivateOnWorld, EffectWorld::Dark)
VANTOR_WORLD_EFFECT(ActivateOnDeathKavi, ActivateOnDeathWorld, EffectWorld::Light)
VANTOR_WORLD_EFFECT(ActivateOnDeathSomi, ActivateOnDeathWorld, EffectWorld::Dark)
#undef VANTOR_WORLD_EFFECT

}  // namespace Vantor
