#include "Collectibles.h"

#include "engine/core/EcsWorld.h"
#include "game/PlayerStatus.h"
#include "game/SoulSystem.h"
#include "game/scripts/ScriptSupport.h"

namespace Vantor {

namespace {
const char* const PICKUP_SOUND = "Resources/Sounds/soul_pickup.ogg";

// The fade and the sound every pickup shows; false when `other` cannot pick anything up.
bool PickedUpBy(Entity self, Entity other) {
    if (!Scripts::GameRunning() || !Scripts::HasController(other)) return false;
    Scripts::Fade(self, false);
    Scripts::PlayScriptSound(PICKUP_SOUND);
    return true;
}
}  // namespace

void Checkpoint::OnTriggerEnter(Entity other) {
    if (!PickedUpBy(entity, other)) return;
    const glm::vec2 position = Scripts::Position(entity);
    PlayerStatus::Instance().AddCheckpoint(position.x, position.y);
    reached = true;
}

// A soul entity the soul system does not hold (no SoulComponent) is still marked in the
// record when it has one and still removed, so touching it behaves the same.
void SoulCollectible::OnTriggerEnter(Entity other) {
    if (!PickedUpBy(entity, other)) return;
    auto souls = World().GetSystem<SoulSystem>();
    if (souls && souls->CollectSoul(entity)) return;
    PlayerStatus::Instance().CollectSoul(entity);
    World().QueueEntityDeletion(entity);
}

}  // namespace Vantor
